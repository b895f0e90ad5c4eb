// The program: the lookup window as the main window, until it closes.
#include "datafiles/largebuffer.h"
#include "datafiles/wintext.h"
#include "forms/fMain.h"
#include "okatoimport/importcommand.h"
#include "ui/text.h"

#include <string>
#include <vector>

#include "datafiles/winapi.h"
#include <commctrl.h>
#include <shellapi.h>

namespace {

constexpr const char *kHelp =
    "Usage: ter_pick [REGION]\r\n"
    "       ter_pick --import SOURCE... [--output FILE]\r\n"
    "       ter_pick --version | --help\r\n"
    "\r\n"
    "Shows the entries of the OKATO classifier for the user to choose one, writes the\r\n"
    "choice to Sel_ok.prm in the current directory and ends. The exit status is always 0.\r\n"
    "\r\n"
    "  REGION     the two-digit region code to show (otherwise the saved region)\r\n"
    "  --import   convert the official OKATO data into okato.spr and exit. A SOURCE\r\n"
    "             is the statistics office's CSV (Windows-1251 or UTF-8), a JSON\r\n"
    "             file of {\"code\", \"name\"} rows, or a directory: its .csv and\r\n"
    "             .json files. FILE (default: okato.spr in the current directory)\r\n"
    "             is written all or nothing; a summary tells what was read and\r\n"
    "             what changed. Exit status 0, or 2 after an error (nothing written).\r\n"
    "  --version  print the version and exit\r\n"
    "  --help     print this text and exit\r\n"
    "\r\n"
    "Sel_ok.prm holds three lines in Windows-1251, each ending in CR LF: the 14-digit\r\n"
    "code, the name and the district's name (with its trailing blanks). Leaving with the\r\n"
    "exit button writes three empty lines; closing the window through its frame writes\r\n"
    "nothing, so a caller deletes an earlier Sel_ok.prm before it starts ter_pick.\r\n"
    "\r\n"
    "ter_pick.ini in the current directory names the classifier's directory (key SP in\r\n"
    "section [PATH]); it is created on the first start, naming the current directory,\r\n"
    "or, when that holds no okato.spr, the directory of ter_pick.exe if the national\r\n"
    "classifier okato.spr lies there.\r\n";

// A program without a console of its own writes UTF-8 text to the console or pipe it was
// started from, if any: a console takes it as UTF-16, whatever its code page.
void Print(const std::string &text, DWORD stream = STD_OUTPUT_HANDLE)
{
    HANDLE out = GetStdHandle(stream);
    if (!out || out == INVALID_HANDLE_VALUE) {
        AttachConsole(ATTACH_PARENT_PROCESS);
        out = GetStdHandle(stream);
    }
    if (!out || out == INVALID_HANDLE_VALUE || text.empty())
        return;
    DWORD written = 0, mode = 0;
    if (GetConsoleMode(out, &mode)) {
        std::wstring wide(text.size(), L'\0');
        wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size())));
        WriteConsoleW(out, wide.data(), DWORD(wide.size()), &written, nullptr);
    } else {
        WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr);
    }
}

// The import's texts with Windows' line ends.
std::string WithCrLf(const std::string &text)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring first = argc > 1 && argv ? argv[1] : L"";
    // The import's arguments as the core's paths, Windows-1251 exactly, or the first that
    // is not.
    std::vector<std::string> importArgs;
    int unconvertible = 0;
    for (int i = 2; argv && i < argc && !unconvertible; ++i) {
        importArgs.emplace_back();
        if (!datafiles::PathFromWide(argv[i], importArgs.back()))
            unconvertible = i;
    }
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
    if (first == L"--import") {
        std::string out, err;
        int status = 2;
        if (unconvertible)
            err = "ter_pick --import: argument " + std::to_string(unconvertible)
                + " holds a character that Windows-1251 cannot hold\n";
        else
            status = okatoimport::RunImportCommand(importArgs, out, err);
        Print(WithCrLf(out));
        Print(WithCrLf(err), STD_ERROR_HANDLE);
        return status;
    }

    datafiles::KeepFreedMemory();
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    TfmMain fmMain(datafiles::FromWide(first));
    fmMain.show();
    ui::RunMessageLoop();
    return 0;
}
