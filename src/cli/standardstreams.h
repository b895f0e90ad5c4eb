// The standard streams of a POSIX process, made safe before anything opens a file.
#pragma once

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

} // namespace cli
