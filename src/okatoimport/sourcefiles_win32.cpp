// The system side of sourcefiles.h on Windows: the wide API, with names converted exactly
// from and to Windows-1251 (a name Windows-1251 cannot hold is left out).
#include "sourcefiles.h"

#include "datafiles/filenames.h"
#include "datafiles/winapi.h"
#include "datafiles/wintext.h"

#include <algorithm>

namespace okatoimport {

namespace {

constexpr DWORD kMaxTransfer = 1 << 20;

PathInfo InfoOf(HANDLE handle)
{
    PathInfo info;
    const DWORD type = ::GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION file {};
    if (type == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &file)) {
        info.identity = {file.dwVolumeSerialNumber, (std::uint64_t(file.nFileIndexHigh) << 32) | file.nFileIndexLow,
                         true};
        info.kind = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathInfo::Kind::Directory
                                                                       : PathInfo::Kind::Regular;
    } else if (type == FILE_TYPE_PIPE) {
        info.kind = PathInfo::Kind::Pipe;
    } else if (type == FILE_TYPE_CHAR) {
        info.kind = PathInfo::Kind::Device;
    } else {
        info.error = ::GetLastError();
    }
    return info;
}

class HandleStream final : public SourceStream
{
public:
    HandleStream(HANDLE handle, bool owned)
        : m_handle(handle)
        , m_owned(owned)
    {
    }
    ~HandleStream() override
    {
        if (m_owned)
            ::CloseHandle(m_handle);
    }
    long long read(char *buffer, size_t size) override
    {
        DWORD got = 0;
        if (::ReadFile(m_handle, buffer, static_cast<DWORD>(std::min<size_t>(size, kMaxTransfer)), &got, nullptr))
            return got;
        m_error = static_cast<int>(::GetLastError());
        // The writer of a pipe has closed it: the end of the input.
        return m_error == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    int lastError() const override { return m_error; }

private:
    HANDLE m_handle;
    bool m_owned;
    int m_error = 0;
};

} // namespace

PathInfo InspectPath(const std::string &path)
{
    PathInfo info;
    std::wstring wide;
    if (path.empty() || !datafiles::PathToWide(path, wide)) {
        info.error = ERROR_FILE_NOT_FOUND;
        return info;
    }
    // No access asked: the identity and type of anything, a directory too, without
    // keeping anyone out.
    const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        info.error = static_cast<int>(::GetLastError());
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            && (info.error == ERROR_FILE_NOT_FOUND || info.error == ERROR_PATH_NOT_FOUND))
            info.kind = PathInfo::Kind::DanglingLink;
        return info;
    }
    info = InfoOf(handle);
    ::CloseHandle(handle);
    return info;
}

PathInfo InspectStandardInput()
{
    const HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        PathInfo info;
        info.error = ERROR_INVALID_HANDLE;
        return info;
    }
    return InfoOf(handle);
}

bool IsDirectory(const std::string &path)
{
    std::wstring wide;
    if (path.empty() || !datafiles::PathToWide(path, wide))
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ListNames(const std::string &dir, std::vector<std::string> &names, int &error)
{
    std::wstring pattern;
    if (!datafiles::PathToWide(datafiles::JoinPath(dir, "*"), pattern)) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    names.clear();
    WIN32_FIND_DATAW found {};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(::GetLastError());
        return error == ERROR_FILE_NOT_FOUND;
    }
    do {
        std::string name;
        const std::wstring_view wideName = found.cFileName;
        if (wideName != L"." && wideName != L".." && datafiles::PathFromWide(wideName, name))
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return true;
}

std::unique_ptr<SourceStream> OpenSource(const std::string &path, bool regularOnly, int &error)
{
    if (path == kStandardInput) {
        const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
        if (input == nullptr || input == INVALID_HANDLE_VALUE) {
            error = ERROR_INVALID_HANDLE;
            return nullptr;
        }
        return std::make_unique<HandleStream>(input, false);
    }
    std::wstring wide;
    if (path.empty() || !datafiles::PathToWide(path, wide)) {
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // No one may write the file while it is read, as with the classifier file.
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(::GetLastError());
        return nullptr;
    }
    if (regularOnly && ::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    return std::make_unique<HandleStream>(file, true);
}

int LastSystemError()
{
    return static_cast<int>(::GetLastError());
}

std::string SystemReason(int error, Language language)
{
    const auto say = [&](const char *english, const char *russian) { return Say(language, english, russian); };
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return say("no such file or directory", "нет такого файла или каталога");
    case ERROR_PATH_NOT_FOUND:
        return say("no such directory", "нет такого каталога");
    case ERROR_DIRECTORY:
        return say("a part of the path is not a directory", "часть пути - не каталог");
    case ERROR_ACCESS_DENIED:
        return say("permission denied", "нет доступа");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return say("no space left on the device", "на устройстве не осталось места");
    case ERROR_WRITE_PROTECT:
        return say("the medium is write-protected", "носитель защищён от записи");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return say("another program is using the file", "файл занят другой программой");
    case ERROR_INVALID_NAME:
        return say("the name is not valid", "недопустимое имя");
    case ERROR_FILENAME_EXCED_RANGE:
        return say("the name is too long", "слишком длинное имя");
    case ERROR_CANT_RESOLVE_FILENAME:
        return say("too many levels of symbolic links (a loop)", "слишком много уровней символических ссылок (петля)");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return say("not enough memory", "недостаточно памяти");
    default:
        return say("system error ", "системная ошибка ") + std::to_string(error);
    }
}

} // namespace okatoimport
