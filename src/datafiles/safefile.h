// Opening the program's files without blocking on special files, replacing them all or
// nothing, and serialising the writers of one directory. The system calls behind these
// live in safefile_posix.cpp (Linux) and safefile_win32.cpp (Windows) alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datafiles {

// TooLarge: the file holds more than the reader would take (ReadWholeFile's limit).
enum class OpenOutcome { Opened, Missing, Failed, TooLarge };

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
    // The same from the byte at offset on.
    long long readAt(std::uint64_t offset, char *buffer, size_t size);
    // The identity of the open file, as FileIdentity (cachefile.h) gives it for a path.
    std::string identity() const;

private:
#ifdef _WIN32
    void *m_handle = nullptr; // a HANDLE
#else
    int m_fd = -1;
#endif
};

// Reads the whole regular file at path into data, when it holds at most limit bytes;
// otherwise TooLarge, with data cleared. The size the system reports refuses a larger file
// at once, and the bytes are counted as they come, so that a file that grows while it is
// read, or holds more than its size said, stops at limit + 1 bytes all the same.
OpenOutcome ReadWholeFile(const std::string &path, std::string &data, std::uint64_t limit);

// Replaces the file at path with content: a new file in the same directory, flushed to
// disk and renamed over the old name, so that a reader sees either the old file or the
// whole new one; a process killed meanwhile leaves the old file as it was. An existing file
// keeps its permission bits (on Windows its attributes); a link at path is replaced by a
// regular file and what it points to is never written. Returns false, with the old file
// untouched and no temporary file left, when path is a directory, FIFO or device, an
// existing file we may not write (on Windows also a read-only one, or one another program
// holds open without letting it be written or replaced), or when any step fails.
// Flush::None leaves the writing to disk to the system: for a cache file, which is checked
// when read and made anew when a crash has left it damaged, so that no one waits for the disk.
enum class Flush { ToDisk, None };
bool ReplaceFile(const std::string &path, std::string_view content, Flush flush = Flush::ToDisk);

// What ReplaceWhole did. Refused: the directory would not take a new file (no right to
// create one in it, or a read-only file system), and nothing was changed.
enum class ReplaceOutcome { Replaced, Failed, Refused };
// ReplaceFile, telling a refusing directory apart from the other failures.
ReplaceOutcome ReplaceWhole(const std::string &path, std::string_view content, Flush flush = Flush::ToDisk);

// Writes content into the existing regular file at path itself: cut to nothing, written and
// flushed to disk. Never through a link, nor into a FIFO, device or directory, nor into a
// file we may not write (on Windows a read-only one): false then, or when any step fails.
// Not all or nothing: a failure or a kill part-way leaves the file cut.
bool WriteInPlace(const std::string &path, std::string_view content);

class DirectoryLock;

// How the program saves its own files (the settings file and the result file), with the
// directory's lock held: first the leftovers of earlier saves are removed
// (RemoveLeftoverTemporaries), then path is replaced as ReplaceFile does. Where the
// directory refuses the new file but path is a regular file we may write, it is written in
// place (WriteInPlace): the one case in which the save is not all or nothing.
bool SaveFile(const std::string &path, std::string_view content, const DirectoryLock &lock);

// Removes from the directory of path the hidden temporaries that saves of the program's own
// files (ter_pick.ini and Sel_ok.prm, their names in any letter case) leave when they are
// killed between creating the new file and renaming it: exactly "." + name + "." and ten
// of [a-z0-9], as TemporaryPathFrom makes them. Only regular files go, never a link (nor
// what it points to) or a directory, and none written to in the last
// kLeftoverQuietSeconds (or dated that far ahead), in case a writer that the lock does not
// keep out (a file system that cannot lock) is still at it. The caller holds the
// directory's lock, which our writers take before they create a temporary. Returns how many
// it removed.
inline constexpr int kLeftoverQuietSeconds = 10;
int RemoveLeftoverTemporaries(const std::string &path, const DirectoryLock &lock);
// Whether name is one of those temporaries' names.
bool IsLeftoverTemporaryName(std::string_view name);

// Makes a write beyond the process's file size limit (ulimit -f) fail, as a full disk
// would, instead of ending the process (SIGXFSZ), so that the save reports its error and
// the program goes on. Does nothing on Windows, which has no such limit. Called once, at
// the program's start.
void IgnoreFileSizeSignal();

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
