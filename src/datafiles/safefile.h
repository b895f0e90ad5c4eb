// Opening the program's files without blocking on special files, replacing them all or
// nothing, and serialising the writers of one directory. The system calls behind these
// live in safefile_posix.cpp (Linux) and safefile_win32.cpp (Windows) alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datafiles {

enum class OpenOutcome { Opened, Missing, Failed };

// A file open for reading, closed with the object. All I/O is binary: bytes come as the
// file holds them, a 0x1A or a CR LF included.
class InputFile
{
public:
    // What other processes may do with the file while it is open.
    enum class Sharing {
        // Anything: read it, write it, replace it.
        Any,
        // Read it only. On Linux a shared flock keeps out the writers that take the lock, and
        // an exclusive one held elsewhere makes the open fail; on Windows no one may open the
        // file for writing meanwhile, and one that holds it open for writing makes the open fail.
        ReadOnly,
    };

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // Opens path for reading, following a link, only when it is a regular file: a FIFO,
    // device or directory counts as Missing and is never opened for blocking I/O.
    OpenOutcome open(const std::string &path, Sharing sharing = Sharing::Any);

    // The size the system reports for the open file: a hint for a buffer, never trusted.
    std::uint64_t sizeHint() const;

    // Reads at most size bytes into buffer: how many it read, 0 at the end of the file, -1
    // on a failure.
    long long read(char *buffer, size_t size);

private:
#ifdef _WIN32
    void *m_handle = nullptr; // a HANDLE
#else
    int m_fd = -1;
#endif
};

// Reads the whole regular file at path into data.
OpenOutcome ReadWholeFile(const std::string &path, std::string &data);

// Replaces the file at path with content: a new file in the same directory, flushed to
// disk and renamed over the old name, so that a reader sees either the old file or the
// whole new one; a process killed meanwhile leaves the old file as it was. An existing file
// keeps its permission bits (on Windows its attributes); a link at path is replaced by a
// regular file and what it points to is never written. Returns false, with the old file
// untouched and no temporary file left, when path is a directory, FIFO or device, an
// existing file we may not write (on Windows also a read-only one, or one another program
// holds open without letting it be written or replaced), or when any step fails.
bool ReplaceFile(const std::string &path, std::string_view content);

// An exclusive lock on the directory of path among the processes that take it, waiting a
// short bounded time for it. Where the system cannot lock that directory, nothing is
// locked and held() is still true: only a lock that another process holds past the wait
// makes held() false. On Linux it is a flock on the directory itself; Windows cannot lock
// a directory, so there it is a hidden lock file in it, opened with no sharing and deleted
// when closed (also when the process dies).
class DirectoryLock
{
public:
    explicit DirectoryLock(const std::string &path);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;

    bool held() const { return m_held; }

private:
#ifdef _WIN32
    void *m_handle = nullptr; // the lock file's HANDLE
#else
    int m_fd = -1;
#endif
    bool m_held = false;
};

// A hidden name beside path, "." + name + "." and ten letters or digits drawn from seed; the
// seed is mixed first, so that neighbouring seeds give unrelated names. Each system's
// replacement gives it a seed of its own (process, clock, counter).
std::string TemporaryPathFrom(const std::string &path, std::uint64_t seed);

} // namespace datafiles
