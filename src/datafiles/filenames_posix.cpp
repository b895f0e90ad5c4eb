// The file-system side of filenames.h on Linux and other POSIX systems.
#include "filenames.h"

#include "cachefile.h"
#include "safefile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace datafiles {

namespace {

bool EqualIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

bool Exists(const std::string &path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool IsRegularFile(const std::string &path)
{
    struct stat st = {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ResolveFileName(const std::string &dir, const std::string &name)
{
    const std::string exact = JoinPath(dir, name);
    if (Exists(exact))
        return exact;
    DIR *d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return exact;
    std::vector<std::string> matches;
    while (const dirent *entry = ::readdir(d)) {
        if (EqualIgnoringAsciiCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(d);
    if (matches.empty())
        return exact;
    return JoinPath(dir, *std::min_element(matches.begin(), matches.end()));
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool ChangeDirectory(const std::string &dir)
{
    return ::chdir(dir.c_str()) == 0;
}

std::string UserCacheDirectory()
{
    const char *xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/ter_pick";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/ter_pick";
    return {};
}

bool MakePrivateDirectory(const std::string &path)
{
    struct stat st = {};
    return ::mkdir(path.c_str(), 0700) == 0 || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

namespace {

std::string IdentityText(const struct stat &st)
{
    char text[192];
    std::snprintf(text, sizeof text, "dev=%llx;ino=%llx;size=%lld;mtime=%lld.%09ld;ctime=%lld.%09ld",
                  static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ctim.tv_sec),
                  static_cast<long>(st.st_ctim.tv_nsec));
    return text;
}

} // namespace

std::string FileIdentity(const std::string &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return IdentityText(st);
}

std::string InputFile::identity() const
{
    struct stat st = {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return IdentityText(st);
}

std::optional<double> SecondsSinceWritten(const std::string &path)
{
    struct stat st = {};
    struct timespec now = {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return std::nullopt;
    return double(now.tv_sec - st.st_mtim.tv_sec) + double(now.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
}

} // namespace datafiles
