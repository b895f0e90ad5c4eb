#include "resultfile.h"

#include "fileerror.h"
#include "filenames.h"
#include "safefile.h"

namespace datafiles {

void WriteResultFile(const std::string &fileName, const Lines &lines)
{
    std::string text;
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    // The calling program finds either the earlier file or the whole new one; another
    // instance saving in this directory meanwhile waits its turn.
    const std::string path = ResolvePath(fileName);
    const DirectoryLock lock(path);
    if (!lock.held() || !SaveFile(path, text, lock))
        throw FileError("Cannot create file " + fileName);
}

} // namespace datafiles
