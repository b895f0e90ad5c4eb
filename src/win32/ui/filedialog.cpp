// The modal file-open dialog: the system's own. Like that dialog everywhere, it may leave
// the current directory where the user browsed to.
#include "dialogs.h"

#include "toolkit/nextanswers.h"

#include "datafiles/fileerror.h"
#include "form.h"
#include "text.h"

#include "datafiles/winapi.h"

#include <stdexcept>

namespace ui {

namespace {

// The dialog's function, from comdlg32 loaded when the dialog first opens. Imported with the
// program, that library and the printing ones it brings in made every start under Wine 9 ms
// slower, for a dialog few starts open. Loaded by its full name in the system folder, never
// from the program's folder or the current one.
decltype(&GetOpenFileNameW) OpenDialogFunction()
{
    static const auto function = [] {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return decltype(&GetOpenFileNameW)(nullptr);
        const HMODULE library = LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
        // Through the type every function pointer converts to and from.
        const auto found = library ? reinterpret_cast<void (*)()>(GetProcAddress(library, "GetOpenFileNameW"))
                                   : nullptr;
        return reinterpret_cast<decltype(&GetOpenFileNameW)>(found);
    }();
    if (!function)
        throw std::runtime_error("comdlg32.dll: the system's file dialog could not be loaded");
    return function;
}

} // namespace

std::optional<textutil::PathBytes> RunOpenDialog(const OpenDialogSetup &setup)
{
    if (std::optional<textutil::PathBytes> answer; TakeOpenDialogAnswer(setup, answer))
        return answer;
    // "Dbase (*.DBF *.DBT *.MDX)" becomes the description "Dbase" and "*.DBF;*.DBT;*.MDX".
    std::wstring filter;
    for (const textutil::Utf8Text &entry : setup.filters) {
        const std::wstring wide = WideUtf8(entry.bytes());
        const size_t open = wide.rfind(L" (");
        std::wstring description = open == std::wstring::npos ? wide : wide.substr(0, open);
        std::wstring patterns = open == std::wstring::npos ? L"*.*" : wide.substr(open + 2);
        if (!patterns.empty() && patterns.back() == L')')
            patterns.pop_back();
        for (wchar_t &c : patterns)
            if (c == L' ')
                c = L';';
        filter += description + L'\0' + patterns + L'\0';
    }
    filter += L'\0';

    std::wstring file = WideUtf8(setup.fileName.bytes());
    file.resize(32768, L'\0');
    const std::wstring startFolder = datafiles::ToWide(setup.startFolder.bytes());

    OPENFILENAMEW ofn {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = DWORD(setup.selectedFilter + 1);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    RememberFocus();
    if (!OpenDialogFunction()(&ofn))
        return std::nullopt;
    std::wstring chosen(file.c_str());
    const size_t slash = chosen.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return textutil::PathBytes();
    // The folder without its delimiter, except for a drive root ("C:\").
    chosen.resize(slash == 2 && chosen[1] == L':' ? slash + 1 : slash);
    // A folder whose name Windows-1251 cannot hold could not be found again under the name
    // saved for it.
    std::string folder;
    if (!datafiles::PathFromWide(chosen, folder))
        throw datafiles::FileError("Cannot open file " + datafiles::FromWide(chosen));
    return textutil::PathBytes(std::move(folder));
}

} // namespace ui
