// Helpers the Win32 window tests share.
#pragma once

#include "ui/text.h"
#include "ui/widgets.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace wintest {

// Registers the common controls the windows use.
inline void InitCommonControls()
{
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
}

// The text of a window.
inline std::wstring Text(HWND hwnd)
{
    std::wstring text(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

// The text a control shows, UTF-8.
inline std::string TextOf(const ui::Object *control)
{
    return ui::Utf8Wide(Text(control->handle()));
}

} // namespace wintest
