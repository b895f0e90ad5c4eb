// The program: the lookup window as the main window, until it closes.
#include "datafiles/largebuffer.h"
#include "forms/fMain.h"
#include "ui/text.h"

#include <string>

#include "datafiles/winapi.h"
#include <commctrl.h>
#include <shellapi.h>

namespace {

constexpr const char *kHelp =
    "Usage: ter_pick [REGION]\r\n"
    "       ter_pick --version | --help\r\n"
    "\r\n"
    "Shows the entries of the OKATO classifier for the user to choose one, writes the\r\n"
    "choice to Sel_ok.prm in the current directory and ends. The exit status is always 0.\r\n"
    "\r\n"
    "  REGION     the two-digit region code to show (otherwise the saved region)\r\n"
    "  --version  print the version and exit\r\n"
    "  --help     print this text and exit\r\n"
    "\r\n"
    "Sel_ok.prm holds three lines in Windows-1251, each ending in CR LF: the 14-digit\r\n"
    "code, the name and the district's name (with its trailing blanks). Leaving with the\r\n"
    "exit button writes three empty lines; closing the window through its frame writes\r\n"
    "nothing, so a caller deletes an earlier Sel_ok.prm before it starts ter_pick.\r\n"
    "\r\n"
    "ter_pick.ini in the current directory names the classifier's directory (key SP in\r\n"
    "section [PATH]); it is created on the first start.\r\n";

// A program without a console of its own writes to the console or pipe it was started
// from, if any.
void Print(const char *text)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) {
        AttachConsole(ATTACH_PARENT_PROCESS);
        out = GetStdHandle(STD_OUTPUT_HANDLE);
    }
    if (!out || out == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(out, text, DWORD(std::char_traits<char>::length(text)), &written, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring first = argc > 1 && argv ? argv[1] : L"";
    LocalFree(argv);
    // Answered before any window is made.
    if (first == L"--version") {
        Print("ter_pick " TER_PICK_VERSION "\r\n");
        return 0;
    }
    if (first == L"--help") {
        Print(kHelp);
        return 0;
    }

    datafiles::KeepFreedMemory();
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    TfmMain fmMain(datafiles::FromWide(first));
    fmMain.show();
    ui::RunMessageLoop();
    return 0;
}
