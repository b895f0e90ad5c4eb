// Names and descriptions for assistive technology, told the standard Win32 way: Microsoft
// Active Accessibility's dynamic annotation (IAccPropServices), from which the system's
// accessible objects of the standard controls take their name and description. The service
// comes through COM (ole32), so the program still needs only Windows' own DLLs.
#pragma once

#include <string_view>
#include <vector>

#include "datafiles/winapi.h"
#include <oleacc.h>

namespace ui {

// UI Automation's LiveSetting property, which the annotation service takes for a window's
// client object; mingw-w64's headers do not name it.
inline constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
// Its values (UI Automation's LiveSetting enumeration).
inline constexpr long kLivePolite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers name from Windows 8 on; Windows 7 hands
// it to hooks like any other event.
inline constexpr DWORD kLiveRegionChanged = 0x8019;

// The annotations of one top-level window and its controls, all on their client objects
// (OBJID_CLIENT, CHILDID_SELF). COM is initialised on the thread (single-threaded apartment)
// for as long as this lives. Where the system offers no annotation service the windows work
// all the same, only without these texts.
class Annotations
{
public:
    Annotations();
    ~Annotations();
    Annotations(const Annotations &) = delete;
    Annotations &operator=(const Annotations &) = delete;

    // Whether the system's annotation service is there.
    bool available() const { return m_services != nullptr; }
    // The program's own texts, UTF-8.
    void setName(HWND hwnd, std::string_view utf8);
    void setDescription(HWND hwnd, std::string_view utf8);
    // Makes the control a polite live region: UI Automation clients, screen readers among
    // them, speak its text when it raises EVENT_OBJECT_LIVEREGIONCHANGED.
    void setLiveRegion(HWND hwnd);
    // Takes every annotation back. The service keeps them by handle, so this runs before
    // the annotated windows go.
    void clear();

private:
    void set(HWND hwnd, const MSAAPROPID &property, std::string_view utf8);
    void remember(HWND hwnd);

    IAccPropServices *m_services = nullptr;
    bool m_uninitialize = false;
    std::vector<HWND> m_annotated;
};

} // namespace ui
