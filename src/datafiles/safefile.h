// Opening the program's files without blocking on special files, replacing them all or
// nothing, and serialising the writers of one directory. The system calls behind these
// live in safefile.cpp alone.
#pragma once

#include <string>
#include <string_view>

namespace datafiles {

enum class OpenOutcome { Opened, Missing, Failed };

// Opens path for reading, following a link, only when it is a regular file: a FIFO, device
// or directory counts as Missing and is never opened for blocking I/O. fd is set when Opened;
// the caller closes it.
OpenOutcome OpenForReading(const std::string &path, int &fd);

// Reads the whole regular file at path into data.
OpenOutcome ReadWholeFile(const std::string &path, std::string &data);

// Replaces the file at path with content: a new file in the same directory, flushed to
// disk and renamed over the old name, so that a reader sees either the old file or the
// whole new one; a process killed meanwhile leaves the old file as it was. An existing file keeps its permission bits; a link at path is replaced
// by a regular file and what it points to is never written. Returns false, with the old
// file untouched and no temporary file left, when path is a directory, FIFO or device, an
// existing file we may not write, or when any step fails.
bool ReplaceFile(const std::string &path, std::string_view content);

// An exclusive lock on the directory of path among the processes that take it, waiting a
// short bounded time for it. Where the system cannot lock that directory, nothing is
// locked and held() is still true: only a lock that another process holds past the wait
// makes held() false.
class DirectoryLock
{
public:
    explicit DirectoryLock(const std::string &path);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace datafiles
