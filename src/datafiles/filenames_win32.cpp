// The file-system side of filenames.h on Windows: the wide API, with names converted
// exactly from and to Windows-1251 (wintext.h).
#include "filenames.h"

#include "cachefile.h"
#include "safefile.h"

#include "winapi.h"
#include "wintext.h"

#include <cstdio>
#include <vector>

namespace datafiles {

bool IsRegularFile(const std::string &path)
{
    std::wstring wide;
    if (path.empty() || !PathToWide(path, wide))
        return false;
    // Opened for its attributes only, which no sharing mode of another process refuses; a
    // device name ("NUL", "CON") has the attributes of a file, so its type decides.
    const HANDLE file = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool regular = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(file);
    return regular;
}

std::string ResolveFileName(const std::string &dir, const std::string &name)
{
    const std::string exact = JoinPath(dir, name);
    // The file system matches regardless of case already; the lookup only learns the name as
    // the directory holds it, so that a replaced file keeps its letters. A wildcard is no
    // part of a Windows file name and would match other names.
    std::wstring wide;
    if (name.empty() || name.find_first_of("*?") != std::string::npos || !PathToWide(exact, wide))
        return exact;
    WIN32_FIND_DATAW found {};
    const HANDLE search = ::FindFirstFileW(wide.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return exact;
    ::FindClose(search);
    std::string stored;
    if (!PathFromWide(found.cFileName, stored))
        return exact;
    return JoinPath(dir, stored);
}

std::string CurrentDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            std::string path;
            PathFromWide(std::wstring_view(buffer.data(), n), path);
            return path;
        }
        // Too small: n is the size needed, with the terminating NUL.
        buffer.resize(n);
    }
}

bool ChangeDirectory(const std::string &dir)
{
    std::wstring wide;
    return !dir.empty() && PathToWide(dir, wide) && ::SetCurrentDirectoryW(wide.c_str());
}

std::string UserCacheDirectory()
{
    // %LOCALAPPDATA%, when it is set and every character of it is one of Windows-1251.
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            std::string path;
            if (!PathFromWide(std::wstring_view(buffer.data(), n), path) || path.empty())
                return {};
            return JoinPath(path, "ter_pick");
        }
        buffer.resize(n);
    }
}

bool MakePrivateDirectory(const std::string &path)
{
    // The folder inherits the rights of the user's own folder it is made in.
    std::wstring wide;
    if (!PathToWide(path, wide))
        return false;
    if (::CreateDirectoryW(wide.c_str(), nullptr))
        return true;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The identity of an open file: its volume and file index, size and the times of its last
// write and last change; empty for anything but a file on a disk.
std::string IdentityOfHandle(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info {};
    FILE_BASIC_INFO basic {};
    const bool known = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info)
        && ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!known)
        return {};
    char text[192];
    std::snprintf(text, sizeof text, "volume=%lx;index=%lx%08lx;size=%lx%08lx;written=%llx;changed=%llx",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow),
                  static_cast<unsigned long>(info.nFileSizeHigh), static_cast<unsigned long>(info.nFileSizeLow),
                  static_cast<unsigned long long>(basic.LastWriteTime.QuadPart),
                  static_cast<unsigned long long>(basic.ChangeTime.QuadPart));
    return text;
}

} // namespace

std::string FileIdentity(const std::string &path)
{
    std::wstring wide;
    if (!PathToWide(path, wide))
        return {};
    // Opened for its attributes only: another program may hold the file in any way.
    const HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string identity = IdentityOfHandle(file);
    ::CloseHandle(file);
    return identity;
}

std::string InputFile::identity() const
{
    return m_handle ? IdentityOfHandle(static_cast<HANDLE>(m_handle)) : std::string();
}

std::optional<double> SecondsSinceWritten(const std::string &path)
{
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!PathToWide(path, wide) || !::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) {
        return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return double(ticks(now) - ticks(data.ftLastWriteTime)) / 1e7; // 100 ns ticks
}

} // namespace datafiles
