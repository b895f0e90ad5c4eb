// The system side of sourcefiles.h on Linux and other POSIX systems.
#include "sourcefiles.h"

#include "datafiles/filenames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace okatoimport {

namespace {

PathInfo InfoOf(const struct stat &st)
{
    PathInfo info;
    info.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true};
    info.kind = S_ISREG(st.st_mode) ? PathInfo::Kind::Regular
        : S_ISDIR(st.st_mode)       ? PathInfo::Kind::Directory
        : S_ISFIFO(st.st_mode)      ? PathInfo::Kind::Pipe
        : S_ISSOCK(st.st_mode)      ? PathInfo::Kind::Socket
                                    : PathInfo::Kind::Device;
    return info;
}

class DescriptorStream final : public SourceStream
{
public:
    DescriptorStream(int fd, bool owned)
        : m_fd(fd)
        , m_owned(owned)
    {
    }
    ~DescriptorStream() override
    {
        if (m_owned)
            ::close(m_fd);
    }
    long long read(char *buffer, size_t size) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                m_error = errno;
            return n;
        }
    }
    int lastError() const override { return m_error; }

private:
    int m_fd;
    bool m_owned;
    int m_error = 0;
};

} // namespace

PathInfo InspectPath(const std::string &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) == 0)
        return InfoOf(st);
    PathInfo info;
    info.error = errno;
    struct stat link = {};
    if (info.error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        info.kind = PathInfo::Kind::DanglingLink;
    return info;
}

PathInfo InspectStandardInput()
{
    struct stat st = {};
    if (::fstat(0, &st) == 0)
        return InfoOf(st);
    PathInfo info;
    info.error = errno;
    return info;
}

bool IsDirectory(const std::string &path)
{
    struct stat st = {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListNames(const std::string &dir, std::vector<std::string> &names, int &error)
{
    DIR *d = ::opendir(dir.c_str());
    if (!d) {
        error = errno;
        return false;
    }
    names.clear();
    while (const dirent *entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(d);
    return true;
}

std::unique_ptr<SourceStream> OpenSource(const std::string &path, bool regularOnly, int &error)
{
    if (path == kStandardInput)
        return std::make_unique<DescriptorStream>(0, false);
    // A pipe or device is opened as it is (a FIFO waits here for its writer, as it does
    // for any reader); a regular file with a shared lock, which keeps out the writers that
    // take one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    struct stat st = {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error = errno;
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    const bool refused = S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode));
    if (refused || (S_ISREG(st.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : refused ? ENXIO : errno;
        ::close(fd);
        return nullptr;
    }
    if (regularOnly)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<DescriptorStream>(fd, true);
}

int LastSystemError()
{
    return errno;
}

std::string SystemReason(int error, Language language)
{
    const auto say = [&](const char *english, const char *russian) { return Say(language, english, russian); };
    switch (error) {
    case ENOENT:
        return say("no such file or directory", "нет такого файла или каталога");
    case ENOTDIR:
        return say("a part of the path is not a directory", "часть пути - не каталог");
    case EISDIR:
        return say("it is a directory", "это каталог");
    case EACCES:
    case EPERM:
        return say("permission denied", "нет доступа");
    case ENOSPC:
        return say("no space left on the device", "на устройстве не осталось места");
    case EDQUOT:
        return say("the disk quota is exceeded", "превышена дисковая квота");
    case EROFS:
        return say("a read-only file system", "файловая система только для чтения");
    case EFBIG:
        return say("the file would be too large", "файл был бы слишком большим");
    case ELOOP:
        return say("too many levels of symbolic links (a loop)", "слишком много уровней символических ссылок (петля)");
    case ENAMETOOLONG:
        return say("the name is too long", "слишком длинное имя");
    case EWOULDBLOCK:
        return say("another program holds it locked for writing", "другая программа заблокировала его для записи");
    case EBUSY:
    case ETXTBSY:
        return say("the file is busy", "файл занят");
    case EIO:
        return say("an input/output error", "ошибка ввода-вывода");
    case ENXIO:
    case ENODEV:
        return say("no such device", "нет такого устройства");
    case EMFILE:
    case ENFILE:
        return say("too many open files", "слишком много открытых файлов");
    case ENOMEM:
        return say("not enough memory", "недостаточно памяти");
    default:
        return say("system error ", "системная ошибка ") + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

} // namespace okatoimport
