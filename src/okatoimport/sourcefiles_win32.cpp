// The system side of sourcefiles.h on Windows: the wide API, with names converted exactly
// from and to Windows-1251 (a name Windows-1251 cannot hold is left out).
#include "sourcefiles.h"

#include "datafiles/filenames.h"
#include "datafiles/winapi.h"
#include "datafiles/wintext.h"

namespace okatoimport {

bool IsDirectory(const std::string &path)
{
    std::wstring wide;
    if (path.empty() || !datafiles::PathToWide(path, wide))
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ListRegularFiles(const std::string &dir, std::vector<std::string> &names)
{
    std::wstring pattern;
    if (!datafiles::PathToWide(datafiles::JoinPath(dir, "*"), pattern))
        return false;
    WIN32_FIND_DATAW found {};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    names.clear();
    do {
        std::string name;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && datafiles::PathFromWide(found.cFileName, name)
            && datafiles::IsRegularFile(datafiles::JoinPath(dir, name)))
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return true;
}

} // namespace okatoimport
