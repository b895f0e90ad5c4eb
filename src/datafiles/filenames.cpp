// The forms of paths, on bytes alone; what asks the file system is in filenames_posix.cpp
// and filenames_win32.cpp.
#include "filenames.h"

namespace datafiles {

namespace {

// The position of the last delimiter in path, npos when there is none.
size_t LastDelimiter(const std::string &path)
{
#ifdef _WIN32
    return path.find_last_of("\\/");
#else
    return path.rfind(kPathDelimiter);
#endif
}

// Whether the delimiter at position k of path is that of a root: "/", "\\" or "C:\\".
bool IsRootDelimiter(const std::string &path, size_t k)
{
#ifdef _WIN32
    return k == 0 || (k == 2 && path[1] == ':');
#else
    (void)path;
    return k == 0;
#endif
}

} // namespace

void SplitPath(const std::string &path, std::string &dir, std::string &name)
{
    const auto slash = LastDelimiter(path);
    if (slash == std::string::npos) {
        dir.clear();
        name = path;
    } else {
        dir = path.substr(0, IsRootDelimiter(path, slash) ? slash + 1 : slash);
        name = path.substr(slash + 1);
    }
}

std::string ResolvePath(const std::string &path)
{
    std::string dir, name;
    SplitPath(path, dir, name);
    return ResolveFileName(dir, name);
}

std::string WithoutTrailingDelimiter(const std::string &path)
{
    if (path.size() > 1 && IsPathDelimiter(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string WithTrailingDelimiter(const std::string &path)
{
    if (path.empty() || IsPathDelimiter(path.back()))
        return path;
    return path + kPathDelimiter;
}

std::string JoinPath(const std::string &dir, const std::string &name)
{
    if (dir.empty())
        return name;
    if (IsPathDelimiter(dir.back()))
        return dir + name;
    return dir + kPathDelimiter + name;
}

std::string DirectoryPart(const std::string &t)
{
#ifdef _WIN32
    // The colon of a drive ends the folder part as a delimiter does, and keeps what follows it.
    const auto k = t.find_last_of("\\/:");
    const auto keeps = [](char c) { return IsPathDelimiter(c) || c == ':'; };
#else
    const auto k = t.rfind(kPathDelimiter);
    const auto keeps = [](char c) { return IsPathDelimiter(c); };
#endif
    if (k == std::string::npos)
        return {};
    // The root keeps its delimiter, and so does a doubled one.
    if (k > 0 && IsPathDelimiter(t[k]) && !keeps(t[k - 1]))
        return t.substr(0, k);
    return t.substr(0, k + 1);
}

} // namespace datafiles
