// The shipped classifier on Linux: the installed data directory, relative to the program.
#include "shippedclassifier.h"

#include "classifierfile.h"
#include "filenames.h"

#include <unistd.h>
#include <vector>

namespace datafiles {

std::string ShippedClassifierDirectory()
{
    // The program's own file, links resolved, whatever the current directory and argv[0].
    std::vector<char> buffer(4096);
    ssize_t n;
    while ((n = ::readlink("/proc/self/exe", buffer.data(), buffer.size())) == static_cast<ssize_t>(buffer.size())) {
        if (buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    if (n <= 0)
        return {};
    const std::string program(buffer.data(), static_cast<size_t>(n));
    const std::string prefix = DirectoryPart(DirectoryPart(program));
    const std::string dir = JoinPath(JoinPath(prefix, "share"), "ter-pick");
    return IsRegularFile(ResolveFileName(dir, kClassifierFileName)) ? dir : std::string();
}

} // namespace datafiles
