// The program: the lookup window as the main window, until it closes.
#include "console.h"
#include "datafiles/largebuffer.h"
#include "forms/fMain.h"
#include "cli/commandline.h"
#include "cli/consoletexts.h"

#include <string>
#include <vector>

#include "datafiles/winapi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const console::Arguments arguments = console::ReadCommandLine();
    // Everything but the window is answered before any window is made; --print without a
    // standard output shows none.
    if (const std::optional<int> status = console::AnswerWithoutWindow(arguments))
        return *status;
    if (!console::CanPrint(arguments))
        return cli::kExitCannotStart;

    datafiles::KeepFreedMemory();
    TfmMain fmMain(arguments.region);
    const bool print = arguments.command.kind == cli::Command::Kind::Print;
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
        if (!console::Print(cli::PrintedResult(fmMain.WorkList.toStrings()))) {
            console::Print(console::WithCrLf(cli::NotPrintedLine(cli::UserLanguage())), STD_ERROR_HANDLE);
            return cli::kExitCannotStart;
        }
        return fmMain.outcome() == RunOutcome::Chosen ? cli::kExitChosen : cli::kExitCancelled;
    case RunOutcome::None:
        break;
    }
    return cli::kExitClosed;
}
