// The shipped classifier on Windows: beside ter_pick.exe, as the zip lays it out.
#include "shippedclassifier.h"

#include "classifierfile.h"
#include "filenames.h"
#include "winapi.h"
#include "wintext.h"

#include <vector>

namespace datafiles {

std::string ShippedClassifierDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    DWORD n;
    while ((n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) == buffer.size()) {
        if (buffer.size() > 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    std::string program;
    // A program under a name Windows-1251 cannot hold has no directory the core can name.
    if (n == 0 || !PathFromWide(std::wstring_view(buffer.data(), n), program))
        return {};
    const std::string dir = DirectoryPart(program);
    return IsRegularFile(ResolveFileName(dir, kClassifierFileName)) ? dir : std::string();
}

} // namespace datafiles
