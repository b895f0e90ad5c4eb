// What both Windows programs do at the console: ter_pick.exe, the window program, and
// ter_pick.com, its console companion, read the same command line and answer the commands
// that need no window the same way.
#pragma once

#include "cli/commandline.h"
#include "textutil/texttypes.h"

#include <optional>
#include <string>
#include <vector>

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

struct Arguments
{
    cli::Command command;
    // Parameter 1 in Windows-1251, as the window takes it.
    std::string region;
    // The import's arguments as the core's paths, Windows-1251 exactly; unconvertible is the
    // number of the first argument that is not, or 0.
    std::vector<textutil::PathBytes> importArguments;
    int unconvertible = 0;
};

// The process's command line, read as cli::ParseCommandLine reads it.
Arguments ReadCommandLine();

// Answers --version, --help, --import and a bad argument on the standard streams: the exit
// status. Nothing for the window's commands.
std::optional<int> AnswerWithoutWindow(const Arguments &arguments);

// --print needs a standard output: false, with the reason said, when there is none.
bool CanPrint(const Arguments &arguments);

} // namespace console
