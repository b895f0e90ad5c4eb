// The standard streams of a POSIX process, made safe before anything opens a file.
#pragma once

#include "program.h"

#include <string>

namespace cli {

struct StandardStreams
{
    bool outputWasOpen = true;
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is not open, so that no file or
// connection the program opens later takes its place (the X connection on descriptor 1 would
// receive the printed choice). Tells whether the standard output was open.
StandardStreams OpenMissingStandardStreams();

// A write to a pipe whose reader has gone fails with EPIPE instead of ending the process.
void IgnoreBrokenPipe();

// The console of a POSIX process: stdout and stderr as they are, once the missing standard
// streams are open.
class PosixConsole : public Console
{
public:
    PosixConsole()
        : m_streams(OpenMissingStandardStreams())
    {
    }
    void Output(const std::string &text) override;
    void Error(const std::string &text) override;
    // Also when the reader of a pipe has gone: the write fails, the process goes on.
    bool PrintResult(const std::string &text) override;
    bool HasOutput() override { return m_streams.outputWasOpen; }

private:
    StandardStreams m_streams;
};

} // namespace cli
