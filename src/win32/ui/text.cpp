#include "text.h"

#include <windows.h>

namespace ui {

namespace {

constexpr UINT kCodePage = 1251;

std::wstring ToWide(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

} // namespace

std::wstring Wide(std::string_view cp1251)
{
    return ToWide(kCodePage, cp1251);
}

std::wstring WideUtf8(std::string_view utf8)
{
    return ToWide(CP_UTF8, utf8);
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(kCodePage, 0, text.data(), int(text.size()), nullptr, 0, "?", nullptr);
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(kCodePage, 0, text.data(), int(text.size()), bytes.data(), length, "?", nullptr);
    return bytes;
}

} // namespace ui
