// What both Windows programs do at the console: ter_pick.exe, the window program, and
// ter_pick.com, its console companion, read the same command line and answer the commands
// that need no window the same way.
#pragma once

#include "cli/program.h"

#include <string>

#include "datafiles/winapi.h"

namespace console {

// The standard handle of a stream, or that of the console of the program that started this
// one, if any; null when there is neither.
HANDLE StandardHandle(DWORD stream);

// Writes UTF-8 text to a standard stream: to a console as UTF-16, whatever its code page, to
// a pipe or a file as it is. False when there is no stream or the text did not go out whole.
bool Print(const std::string &text, DWORD stream = STD_OUTPUT_HANDLE);

// The console texts with Windows' line ends.
std::string WithCrLf(const std::string &text);

// The process's command line, read once: each argument as UTF-8 for the options, in
// Windows-1251 for the region and as the core's path for the import.
cli::Command ReadCommandLine();

// The standard streams of both programs: the console texts with Windows' line ends.
class Console : public cli::Console
{
public:
    void Output(const std::string &text) override { Print(WithCrLf(text)); }
    void Error(const std::string &text) override { Print(WithCrLf(text), STD_ERROR_HANDLE); }
    // UTF-8 with LF line ends, as on Linux.
    bool PrintResult(const std::string &text) override { return Print(text); }
    bool HasOutput() override { return StandardHandle(STD_OUTPUT_HANDLE) != nullptr; }
};

} // namespace console
