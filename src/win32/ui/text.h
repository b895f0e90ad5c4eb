// The program's own texts at the Win32 boundary. Classifier text and paths are
// Windows-1251 and go through datafiles::ToWide and FromWide; the program's captions and
// messages are UTF-8 in the source.
#pragma once

#include "datafiles/wintext.h"

#include <string>
#include <string_view>

namespace ui {

std::wstring WideUtf8(std::string_view utf8);
// The inverse: UTF-16 text as UTF-8, for what goes to a pipe.
std::string Utf8Wide(std::wstring_view wide);

} // namespace ui
