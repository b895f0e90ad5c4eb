#include "dialogs.h"

#include "toolkit/nextanswers.h"

#include "form.h"
#include "text.h"

#include <utility>

#include "datafiles/winapi.h"

namespace ui {

void RunBesideTheWindows(const std::function<void()> &work)
{
    // Here work runs in place: the window, painted through RedrawWindow with
    // RDW_UPDATENOW, is on the screen already, and a thread measured no sooner under Wine.
    work();
}

std::wstring ApplicationTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    std::wstring name = path.substr(path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1)
        CharLowerBuffW(name.data() + 1, DWORD(name.size() - 1));
    return name;
}

void ShowErrorBox(const std::wstring &text)
{
    if (AnswerBox(BoxKind::Error, textutil::Utf8Text(Utf8Wide(text))))
        return;
    RememberFocus();
    MessageBoxW(GetActiveWindow(), text.c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

void ShowCurrentError()
{
    try {
        // The program's own messages name paths in Windows-1251, as the paths are; its other
        // words are ASCII, the same in Windows-1251.
        ShowErrorBox(datafiles::ToWide(CurrentErrorWords().text));
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

bool InfoMessage(textutil::Utf8View utf8)
{
    // Trimmed as the text primitives trim: every character up to the space goes.
    std::wstring text = WideUtf8(utf8.bytes());
    size_t first = 0, last = text.size();
    while (first < last && text[first] <= 32)
        ++first;
    while (last > first && text[last - 1] <= 32)
        --last;
    text = text.substr(first, last - first);
    if (AnswerBox(BoxKind::Info, textutil::Utf8Text(Utf8Wide(text))))
        return true;
    // Task-modal without an owner: the box is centred on the screen and the program's
    // windows wait for it.
    RememberFocus();
    MessageBoxW(nullptr, text.c_str(), L"Information", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return true;
}

} // namespace ui
