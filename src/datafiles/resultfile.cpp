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
    // The calling program finds either the earlier file or the whole new one.
    if (!ReplaceFile(ResolvePath(fileName), text))
        throw FileError("Cannot create file " + fileName);
}

} // namespace datafiles
