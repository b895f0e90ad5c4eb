#include "resultfile.h"

#include "fileerror.h"
#include "filenames.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace datafiles {

void WriteResultFile(const std::string &fileName, const Lines &lines)
{
    std::string text;
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    const std::string path = ResolvePath(fileName);

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<size_t>(n);
    }
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok)
        throw FileError("Cannot create file " + fileName);
}

} // namespace datafiles
