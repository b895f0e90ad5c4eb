// Text at the Win32 boundary: every call takes and gives UTF-16; the program's data is
// Windows-1251 whatever the system's ANSI code page, and its own texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Windows-1251 bytes as UTF-16.
std::wstring Wide(std::string_view cp1251);
// UTF-16 as Windows-1251; characters the code page lacks become '?'.
std::string Narrow(std::wstring_view text);
// The program's own UTF-8 texts as UTF-16.
std::wstring WideUtf8(std::string_view utf8);

} // namespace ui
