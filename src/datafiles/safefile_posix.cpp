// The POSIX side of safefile.h.
#include "safefile.h"

#include "filenames.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace datafiles {

namespace {

// How long a writer waits for another one to finish with the directory.
constexpr long kLockWaitMs = 2000;
constexpr long kLockPollMs = 10;

// Closes a descriptor however the scope is left.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string DirectoryOf(const std::string &path)
{
    std::string dir, name;
    SplitPath(path, dir, name);
    return dir.empty() ? std::string(".") : dir;
}

// A name beside path that no one else uses: hidden, with a random tail.
std::string TemporaryPath(const std::string &path)
{
    static std::uint64_t counter = 0;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t seed = (std::uint64_t(::getpid()) << 32) ^ std::uint64_t(now.tv_nsec)
        ^ (std::uint64_t(now.tv_sec) << 20) ^ (++counter * 0x9E3779B97F4A7C15ull);
    return TemporaryPathFrom(path, seed);
}

// Creates the file that is to replace path. Where the system allows it (Linux O_TMPFILE)
// the file has no name while it is written, so that a process killed meanwhile leaves
// nothing behind; otherwise it is created under a hidden temporary name, set in temporary.
int CreateReplacement(const std::string &path, std::string &temporary)
{
    temporary.clear();
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int unnamed = ::open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return unnamed;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = TemporaryPath(path);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return -1;
}

// Gives the unnamed file fd a hidden temporary name beside path, from which it is renamed.
bool NameReplacement(int fd, const std::string &path, std::string &temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = TemporaryPath(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return false;
}

bool WriteAll(int fd, std::string_view content)
{
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename in dir durable; the file is already in place, so a failure here is not one of the write.
void SyncDirectory(const std::string &dir)
{
    const Descriptor d {::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0)
        ::fsync(d.fd);
}

void SleepMs(long ms)
{
    timespec pause {0, ms * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) { }
}

} // namespace

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenOutcome InputFile::open(const std::string &path, Sharing sharing)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return OpenOutcome::Missing;
    // Non-blocking, so that a FIFO put there since the check cannot hold the open.
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return errno == ENOENT ? OpenOutcome::Missing : OpenOutcome::Failed;
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(opened);
        return OpenOutcome::Missing;
    }
    if (sharing == Sharing::ReadOnly && ::flock(opened, LOCK_SH | LOCK_NB) != 0) {
        ::close(opened);
        return OpenOutcome::Failed;
    }
    m_fd = opened;
    return OpenOutcome::Opened;
}

std::uint64_t InputFile::sizeHint() const
{
    struct stat st = {};
    return ::fstat(m_fd, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

long long InputFile::read(char *buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

long long InputFile::readAt(std::uint64_t offset, char *buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

ReplaceOutcome ReplaceWhole(const std::string &path, std::string_view content, Flush flush)
{
    constexpr ReplaceOutcome failed = ReplaceOutcome::Failed;
    struct stat old = {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failed;
    const bool regular = exists && S_ISREG(old.st_mode);
    if (exists && !regular && !S_ISLNK(old.st_mode))
        return failed;
    // A file we may not write stays as it is, although the directory would let us replace it.
    if (regular && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return failed;

    std::string temporary;
    const int fd = CreateReplacement(path, temporary);
    if (fd < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? ReplaceOutcome::Refused : failed;
    bool ok = true;
    if (regular) {
        // The owner where we may set it (as root), then the permission bits.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, content) && (flush == Flush::None || ::fsync(fd) == 0);
    if (ok && temporary.empty())
        ok = NameReplacement(fd, path, temporary);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        return failed;
    }
    if (flush == Flush::ToDisk)
        SyncDirectory(DirectoryOf(path));
    return ReplaceOutcome::Replaced;
}

bool WriteInPlace(const std::string &path, std::string_view content)
{
    // The name must be a regular file, and the file opened the same one: never a link
    // (O_NOFOLLOW), and without blocking on a FIFO put there meanwhile.
    struct stat named
    {
    }, opened {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    const Descriptor file {::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino)
        return false;
    return ::ftruncate(file.fd, 0) == 0 && WriteAll(file.fd, content) && ::fsync(file.fd) == 0;
}

int RemoveLeftoverTemporaries(const std::string &path, const DirectoryLock &)
{
    // The names are read first and removed afterwards, each looked at where it is (relative to
    // the directory opened once) and never followed.
    DIR *dir = ::opendir(DirectoryOf(path).c_str());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (IsLeftoverTemporaryName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    for (const std::string &name : names) {
        struct stat st = {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const std::time_t age = now - st.st_mtime;
        if (age < kLeftoverQuietSeconds && age > -kLeftoverQuietSeconds)
            continue;
        if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

DirectoryLock::DirectoryLock(const std::string &path)
{
    m_fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (long waited = 0; m_fd >= 0;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            // This file system does not lock directories.
            ::close(m_fd);
            m_fd = -1;
            break;
        }
        if (waited >= kLockWaitMs)
            return;
        SleepMs(kLockPollMs);
        waited += kLockPollMs;
    }
    m_held = true;
}

DirectoryLock::~DirectoryLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace datafiles
