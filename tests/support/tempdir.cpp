#include "tempdir.h"

#include "datafiles/filenames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include "datafiles/winapi.h"
#include "datafiles/wintext.h"

#include <atomic>
#else
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testsupport {

namespace {

// A path of the core as std::filesystem takes it: the bytes themselves on Linux, the
// Windows-1251 text as UTF-16 on Windows (never the system's ANSI code page).
std::filesystem::path FsPath(const std::string &path)
{
#ifdef _WIN32
    std::wstring wide;
    if (!datafiles::PathToWide(path, wide))
        throw std::runtime_error("not a Windows-1251 path: " + path);
    return std::filesystem::path(wide);
#else
    return std::filesystem::path(path);
#endif
}

#ifdef _WIN32
std::string CorePath(const std::filesystem::path &path)
{
    std::string bytes;
    if (!datafiles::PathFromWide(path.wstring(), bytes))
        throw std::runtime_error("not a Windows-1251 path");
    return bytes;
}
#endif

} // namespace

TempDir::TempDir()
{
#ifdef _WIN32
    // A fresh name under the temporary directory, made by us alone.
    static std::atomic<unsigned> counter {0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        const std::wstring name = L"ter_pick_test_" + std::to_wstring(::GetCurrentProcessId()) + L"_"
            + std::to_wstring(::GetTickCount64() % 100000) + L"_" + std::to_wstring(++counter);
        if (::CreateDirectoryW((base / name).c_str(), nullptr))
            m_path = CorePath(base / name);
    }
    if (m_path.empty())
        throw std::runtime_error("cannot create a temporary directory");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "ter_pick_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
#endif
}

TempDir::~TempDir()
{
    std::error_code ignored;
#ifdef _WIN32
    // Read-only files would stop remove_all.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(FsPath(m_path), ignored))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    std::filesystem::remove_all(FsPath(m_path), ignored);
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string &path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(FsPath(path), ignored));
}

bool MakeDirectory(const std::string &path)
{
#ifdef _WIN32
    return ::CreateDirectoryW(FsPath(path).c_str(), nullptr);
#else
    return ::mkdir(path.c_str(), 0755) == 0;
#endif
}

bool RemoveEmptyDirectory(const std::string &path)
{
#ifdef _WIN32
    return ::RemoveDirectoryW(FsPath(path).c_str());
#else
    return ::rmdir(path.c_str()) == 0;
#endif
}

bool RemoveFile(const std::string &path)
{
    std::error_code error;
    return !std::filesystem::is_directory(FsPath(path), error) && std::filesystem::remove(FsPath(path), error);
}

bool MakeSparse(const std::string &path, long long size)
{
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(FsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    LARGE_INTEGER end {};
    end.QuadPart = size;
    const bool ok = ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr)
        && ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    return ok;
#else
    return ::truncate(path.c_str(), off_t(size)) == 0;
#endif
}

long long SizeOf(const std::string &path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(FsPath(path), error);
    return error ? -1 : static_cast<long long>(size);
}

bool SetModifiedSecondsAgo(const std::string &path, long long seconds)
{
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(FsPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t {};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= static_cast<unsigned long long>(seconds) * 10000000ull;
    FILETIME then {t.LowPart, t.HighPart};
    const bool ok = ::SetFileTime(file, nullptr, nullptr, &then);
    ::CloseHandle(file);
    return ok;
#else
    const timespec then {std::time(nullptr) - static_cast<time_t>(seconds), 0};
    const timespec times[2] = {then, then};
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
#endif
}

std::vector<std::string> Listing(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(FsPath(dir))) {
#ifdef _WIN32
        // A name that Windows-1251 cannot hold shows with '?' in it.
        names.push_back(datafiles::FromWide(entry.path().filename().wstring()));
#else
        names.push_back(entry.path().filename().string());
#endif
    }
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef _WIN32
HeldOpen::HeldOpen(const std::string &path, unsigned long access, unsigned long sharing)
{
    const HANDLE file = ::CreateFileW(FsPath(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        m_error = ::GetLastError();
    else
        m_handle = file;
}

HeldOpen::~HeldOpen()
{
    if (m_handle)
        ::CloseHandle(m_handle);
}

unsigned long AttributesOf(const std::string &path)
{
    return ::GetFileAttributesW(FsPath(path).c_str());
}

bool SetAttributes(const std::string &path, unsigned long attributes)
{
    return ::SetFileAttributesW(FsPath(path).c_str(), attributes);
}
#else
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Without this the first write past the limit would end the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}
#endif

ChangeDir::ChangeDir(const std::string &dir)
    : m_previous(datafiles::CurrentDirectory())
{
    if (!datafiles::ChangeDirectory(dir))
        throw std::runtime_error("chdir failed: " + dir);
}

ChangeDir::~ChangeDir()
{
    datafiles::ChangeDirectory(m_previous);
}

StartDirectory::StartDirectory()
    : m_cd(m_dir.path())
{
}

void StartDirectory::writeClassifier(const std::vector<std::string> &lines, const std::string &subdir)
{
    std::string data;
    for (const std::string &line : lines)
        data += line + "\r\n";
    WriteFile(subdir.empty() ? file("okato.spr") : datafiles::JoinPath(file(subdir), "okato.spr"), data);
}

void StartDirectory::writeSettings(const std::string &referenceDir, const std::string &region)
{
    WriteFile(file("ter_pick.ini"), "[PATH]\r\nSP=" + referenceDir + "\r\n[SAVE]\r\nREGION=" + region + "\r\n");
}

} // namespace testsupport

namespace datafiles {

void PrintTo(const LineList &lines, std::ostream *out)
{
    *out << "{";
    for (size_t i = 0; i < lines.size(); ++i)
        *out << (i ? ", \"" : "\"") << lines[i] << "\"";
    *out << "}";
}

} // namespace datafiles
