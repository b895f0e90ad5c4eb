#include "wintext.h"

#include "winapi.h"

#include <climits>

namespace datafiles {

namespace {

// The conversions work on whole strings; a string past INT_MAX is not a text of ours.
bool Fits(size_t size)
{
    return size <= static_cast<size_t>(INT_MAX);
}

} // namespace

std::wstring ToWide(std::string_view cp1251)
{
    if (cp1251.empty() || !Fits(cp1251.size()))
        return {};
    // A single-byte code page: one character per byte.
    std::wstring wide(cp1251.size(), L'\0');
    const int n = ::MultiByteToWideChar(kTextCodePage, 0, cp1251.data(), static_cast<int>(cp1251.size()), wide.data(),
                                        static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return wide;
}

std::string FromWide(std::wstring_view wide)
{
    if (wide.empty() || !Fits(wide.size()))
        return {};
    // At most one byte for each UTF-16 unit.
    std::string text(wide.size(), '\0');
    const int n = ::WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                        text.data(), static_cast<int>(text.size()), "?", nullptr);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

bool PathToWide(std::string_view path, std::wstring &wide)
{
    wide.clear();
    if (path.find('\0') != std::string_view::npos || !Fits(path.size()))
        return false;
    wide = ToWide(path);
    return wide.size() == path.size();
}

bool PathFromWide(std::wstring_view wide, std::string &path)
{
    path.clear();
    if (wide.find(L'\0') != std::wstring_view::npos || !Fits(wide.size()))
        return false;
    if (wide.empty())
        return true;
    std::string text(wide.size(), '\0');
    BOOL lossy = FALSE;
    const int n = ::WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                        text.data(), static_cast<int>(text.size()), nullptr, &lossy);
    if (n <= 0 || lossy)
        return false;
    text.resize(static_cast<size_t>(n));
    path = std::move(text);
    return true;
}

} // namespace datafiles
