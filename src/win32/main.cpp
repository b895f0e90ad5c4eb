// The program: the lookup window as the main window, until it closes.
#include "datafiles/largebuffer.h"
#include "datafiles/wintext.h"
#include "forms/fMain.h"
#include "cli/commandline.h"
#include "cli/consoletexts.h"
#include "okatoimport/importcommand.h"
#include "ui/text.h"

#include <string>
#include <vector>

#include "datafiles/winapi.h"
#include <shellapi.h>

namespace {

// A program without a console of its own writes UTF-8 text to the console or pipe it was
// started from, if any: a console takes it as UTF-16, whatever its code page. False when
// there is none or the text did not go out whole.
bool Print(const std::string &text, DWORD stream = STD_OUTPUT_HANDLE)
{
    HANDLE out = GetStdHandle(stream);
    if (!out || out == INVALID_HANDLE_VALUE) {
        AttachConsole(ATTACH_PARENT_PROCESS);
        out = GetStdHandle(stream);
    }
    if (!out || out == INVALID_HANDLE_VALUE)
        return false;
    if (text.empty())
        return true;
    DWORD written = 0, mode = 0;
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = ui::WideUtf8(text);
        return WriteConsoleW(out, wide.data(), DWORD(wide.size()), &written, nullptr) && written == wide.size();
    }
    return WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
}

// The console texts with Windows' line ends.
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
    std::vector<std::string> arguments;
    for (int i = 1; argv && i < argc; ++i)
        arguments.push_back(ui::Utf8Wide(argv[i]));
    const cli::Command command = cli::ParseCommandLine(arguments);
    // Parameter 1 in Windows-1251, as the window takes it.
    const int regionAt = command.kind == cli::Command::Kind::Print ? 2 : 1;
    const std::string region = argv && regionAt < argc ? datafiles::FromWide(argv[regionAt]) : std::string();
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
    // Everything but the window is answered before any window is made.
    switch (command.kind) {
    case cli::Command::Kind::Version:
        Print("ter_pick " TER_PICK_VERSION "\r\n");
        return cli::kExitDone;
    case cli::Command::Kind::Help:
        Print(WithCrLf(cli::HelpText(cli::UserLanguage())));
        return cli::kExitDone;
    case cli::Command::Kind::Error:
        Print(WithCrLf(cli::ArgumentErrorLine(command, cli::UserLanguage())), STD_ERROR_HANDLE);
        return cli::kExitCannotStart;
    case cli::Command::Kind::Import: {
        std::string out, err;
        int status = cli::kExitCannotStart;
        if (unconvertible)
            err = "ter_pick --import: argument " + std::to_string(unconvertible)
                + " holds a character that Windows-1251 cannot hold\n";
        else
            status = okatoimport::RunImportCommand(importArgs, cli::UserLanguage(), out, err);
        Print(WithCrLf(out));
        Print(WithCrLf(err), STD_ERROR_HANDLE);
        return status;
    }
    case cli::Command::Kind::Window:
    case cli::Command::Kind::Print:
        break;
    }

    datafiles::KeepFreedMemory();
    TfmMain fmMain(region);
    const bool print = command.kind == cli::Command::Kind::Print;
    if (print)
        fmMain.setResultDestination(ResultDestination::Kept);
    fmMain.show();
    ui::RunMessageLoop();
    if (!print)
        return cli::kExitDone;

    // The print mode: the three lines on the standard output (UTF-8, LF, as on Linux), and
    // the outcome as the status.
    switch (fmMain.outcome()) {
    case RunOutcome::Chosen:
    case RunOutcome::Cancelled:
        // A result the caller cannot read is no result: the failure is said and the status 2.
        if (!Print(cli::PrintedResult(fmMain.WorkList.toStrings()))) {
            Print(WithCrLf(cli::NotPrintedLine(cli::UserLanguage())), STD_ERROR_HANDLE);
            return cli::kExitCannotStart;
        }
        return fmMain.outcome() == RunOutcome::Chosen ? cli::kExitChosen : cli::kExitCancelled;
    case RunOutcome::None:
        break;
    }
    return cli::kExitClosed;
}
