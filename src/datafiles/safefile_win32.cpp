// The Windows side of safefile.h: the wide API, with names converted exactly from
// Windows-1251 (wintext.h), and handles that never translate line ends or stop at 0x1A.
#include "safefile.h"

#include "filenames.h"
#include "winapi.h"
#include "wintext.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace datafiles {

namespace {

// How long a writer waits for another one to finish with the directory.
constexpr DWORD kLockWaitMs = 2000;
constexpr DWORD kLockPollMs = 10;

// The lock file that stands for the directory, created and deleted by DirectoryLock.
constexpr const char *kLockFileName = ".ter_pick.lock";

// The attributes a replaced file passes on to its successor (not read-only: such a file is
// never replaced).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
    | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// One ReadFile or WriteFile moves at most this much.
constexpr size_t kMaxTransfer = size_t(1) << 30;

std::string DirectoryOf(const std::string &path)
{
    std::string dir, name;
    SplitPath(path, dir, name);
    return dir.empty() ? std::string(".") : dir;
}

// A name beside path that no one else uses: starting with a dot, with a random tail.
std::string TemporaryPath(const std::string &path)
{
    static std::atomic<std::uint64_t> counter {0};
    LARGE_INTEGER ticks {};
    ::QueryPerformanceCounter(&ticks);
    const std::uint64_t seed = (std::uint64_t(::GetCurrentProcessId()) << 32) ^ std::uint64_t(ticks.QuadPart)
        ^ (std::uint64_t(::GetCurrentThreadId()) << 16) ^ (++counter * 0x9E3779B97F4A7C15ull);
    return TemporaryPathFrom(path, seed);
}

// Creates the file that is to replace path under a hidden temporary name, set in temporary.
// Its data go to the disk as they are written. A process killed meanwhile leaves it behind,
// hidden, as the systems without unnamed files do on Linux.
HANDLE CreateReplacement(const std::string &path, std::wstring &temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (!PathToWide(TemporaryPath(path), temporary))
            break;
        const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    temporary.clear();
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view content)
{
    while (!content.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(content.size(), kMaxTransfer));
        if (!::WriteFile(file, content.data(), size, &written, nullptr) || written == 0)
            return false;
        content.remove_prefix(written);
    }
    return true;
}

// Whether we may write the existing file at target (as Linux asks faccessat): neither its
// read-only attribute nor its security refuses it, and no other program holds it open
// without letting it be written. A device name ("NUL") is no file of ours.
bool MayWrite(const std::wstring &target)
{
    const HANDLE file = ::CreateFileW(target.c_str(), FILE_WRITE_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
    ::CloseHandle(file);
    return disk;
}

} // namespace

InputFile::~InputFile()
{
    if (m_handle)
        ::CloseHandle(m_handle);
}

OpenOutcome InputFile::open(const std::string &path, Sharing sharing)
{
    std::wstring wide;
    if (path.empty() || !PathToWide(path, wide))
        return OpenOutcome::Missing;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return OpenOutcome::Missing;
    const DWORD share = sharing == Sharing::ReadOnly ? FILE_SHARE_READ
                                                     : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? OpenOutcome::Missing
                                                                              : OpenOutcome::Failed;
    }
    // A device ("NUL", "CON") or a pipe is never read.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return OpenOutcome::Missing;
    }
    m_handle = file;
    return OpenOutcome::Opened;
}

std::uint64_t InputFile::sizeHint() const
{
    LARGE_INTEGER size {};
    return ::GetFileSizeEx(m_handle, &size) && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

long long InputFile::read(char *buffer, size_t size)
{
    DWORD got = 0;
    if (!::ReadFile(m_handle, buffer, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, nullptr))
        return -1;
    return got;
}

long long InputFile::readAt(std::uint64_t offset, char *buffer, size_t size)
{
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(m_handle, buffer, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

ReplaceOutcome ReplaceWhole(const std::string &path, std::string_view content, Flush flush)
{
    constexpr ReplaceOutcome failed = ReplaceOutcome::Failed;
    std::wstring target;
    if (path.empty() || !PathToWide(path, target))
        return failed;
    const DWORD old = ::GetFileAttributesW(target.c_str());
    const bool exists = old != INVALID_FILE_ATTRIBUTES;
    if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return failed;
    // A link (a reparse point) is replaced by the file itself, as on Linux; a directory, or a
    // link to one, is refused.
    if (exists && (old & FILE_ATTRIBUTE_DIRECTORY))
        return failed;
    const bool regular = exists && !(old & FILE_ATTRIBUTE_REPARSE_POINT);
    // A file we may not write stays as it is, although the directory would let us replace it.
    if (regular && ((old & FILE_ATTRIBUTE_READONLY) || !MayWrite(target)))
        return failed;

    std::wstring temporary;
    const HANDLE file = CreateReplacement(path, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        // Only a refused new file counts; a refused rename below may be another program
        // holding the old file open, which writing in place would not respect.
        const DWORD error = ::GetLastError();
        return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ? ReplaceOutcome::Refused : failed;
    }
    bool ok = WriteAll(file, content) && (flush == Flush::None || ::FlushFileBuffers(file));
    ok = ::CloseHandle(file) && ok;
    // The new file shows as the old one did (hidden, archive ...) or as a plain file.
    const DWORD attributes = regular && (old & kKeptAttributes) ? old & kKeptAttributes : FILE_ATTRIBUTE_NORMAL;
    ok = ok && ::SetFileAttributesW(temporary.c_str(), attributes);
    // A rename over the old name, in one step, as rename() is on Linux. (ReplaceFileW would
    // also carry over the old file's security and creation time, but it is not one step
    // everywhere and some of its failures leave the old file renamed or gone.)
    const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | (flush == Flush::ToDisk ? MOVEFILE_WRITE_THROUGH : 0);
    ok = ok && ::MoveFileExW(temporary.c_str(), target.c_str(), moveFlags);
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        return failed;
    }
    return ReplaceOutcome::Replaced;
}

bool WriteInPlace(const std::string &path, std::string_view content)
{
    std::wstring target;
    if (path.empty() || !PathToWide(path, target))
        return false;
    // The reparse point itself if it is one, which is then refused, never what it points to;
    // opened without sharing, as the replacement is; a read-only file refuses the open.
    const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
    LARGE_INTEGER start {};
    bool ok = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & notRegular) && ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)
        && ::SetEndOfFile(file) && WriteAll(file, content) && ::FlushFileBuffers(file);
    ok = ::CloseHandle(file) && ok;
    return ok;
}

int RemoveLeftoverTemporaries(const std::string &path, const DirectoryLock &)
{
    const std::string dir = DirectoryOf(path);
    std::wstring pattern;
    if (!PathToWide(JoinPath(dir, ".*"), pattern))
        return 0;
    // Every name first, then the removals, so that the search never sees its own deletions.
    std::vector<std::string> names;
    WIN32_FIND_DATAW found {};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                             0);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) {
        return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    constexpr long long kQuietTicks = kLeftoverQuietSeconds * 10000000LL; // FILETIME counts 100 ns
    do {
        std::string name;
        if (!PathFromWide(found.cFileName, name) || !IsLeftoverTemporaryName(name))
            continue;
        // Plain files only: no directory, no link or other reparse point.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY))
            continue;
        const long long age = ticks(now) - ticks(found.ftLastWriteTime);
        if (age < kQuietTicks && age > -kQuietTicks)
            continue;
        names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    int removed = 0;
    for (const std::string &name : names) {
        std::wstring wide;
        // One that a writer holds open refuses the deletion.
        if (PathToWide(JoinPath(dir, name), wide) && ::DeleteFileW(wide.c_str()))
            ++removed;
    }
    return removed;
}

void IgnoreFileSizeSignal()
{
}

DirectoryLock::DirectoryLock(const std::string &path)
{
    std::wstring lock;
    for (DWORD waited = 0; PathToWide(JoinPath(DirectoryOf(path), kLockFileName), lock);) {
        const HANDLE file = ::CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_handle = file;
            break;
        }
        // Another writer holds the file, or has just closed it and it is being deleted. Any
        // other failure (a directory we may not write, a missing one) means that this
        // directory cannot be locked.
        const DWORD error = ::GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION
            || (error == ERROR_ACCESS_DENIED && ::GetFileAttributesW(lock.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!busy)
            break;
        if (waited >= kLockWaitMs)
            return;
        ::Sleep(kLockPollMs);
        waited += kLockPollMs;
    }
    m_held = true;
}

DirectoryLock::~DirectoryLock()
{
    if (m_handle)
        ::CloseHandle(m_handle);
}

} // namespace datafiles
