#include "standardstreams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

StandardStreams OpenMissingStandardStreams()
{
    StandardStreams streams;
    // open() takes the lowest free descriptor: the missing ones are filled in order.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            streams.outputWasOpen = false;
        const int opened = open("/dev/null", O_RDWR);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    return streams;
}

void IgnoreBrokenPipe()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void PosixConsole::Output(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
}

void PosixConsole::Error(const std::string &text)
{
    std::fputs(text.c_str(), stderr);
}

bool PosixConsole::PrintResult(const std::string &text)
{
    IgnoreBrokenPipe();
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

} // namespace cli
