// Preloaded into the kill benchmark to stand for a file system without unnamed files (SMB,
// FAT, many FUSE mounts): an open with O_TMPFILE fails as it does there, so that saves take
// the named temporary. Everything else goes to the C library's own open.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

int Forward(const char *name, int dirfd, const char *path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (dirfd == -1) {
        const auto real = reinterpret_cast<int (*)(const char *, int, ...)>(::dlsym(RTLD_NEXT, name));
        return real(path, flags, mode);
    }
    const auto real = reinterpret_cast<int (*)(int, const char *, int, ...)>(::dlsym(RTLD_NEXT, name));
    return real(dirfd, path, flags, mode);
}

} // namespace

#define MODE_ARG(flags)                                                                                                \
    mode_t mode = 0;                                                                                                   \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                           \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = va_arg(args, mode_t);                                                                                   \
        va_end(args);                                                                                                  \
    }

extern "C" int open(const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return Forward("open", -1, path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return Forward("open64", -1, path, flags, mode);
}

extern "C" int openat(int dirfd, const char *path, int flags, ...)
{
    MODE_ARG(flags)
    return Forward("openat", dirfd, path, flags, mode);
}
