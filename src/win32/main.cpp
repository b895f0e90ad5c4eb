// The program: the lookup window as the main window, until it closes.
#include "console.h"
#include "datafiles/largebuffer.h"
#include "forms/fMain.h"

#include <optional>

#include "datafiles/winapi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    console::Console console;
    // Everything but the window is answered before any window is made; --print without a
    // standard output shows none.
    const cli::Command command = console::ReadCommandLine();
    if (const std::optional<int> status = cli::AnswerWithoutWindow(command, console))
        return *status;

    datafiles::KeepFreedMemory();
    TfmMain fmMain(command.region);
    if (command.kind == cli::Command::Kind::Print)
        fmMain.setResultDestination(ResultDestination::Kept);
    fmMain.show();
    ui::RunMessageLoop();
    return cli::EndOfRun(command, fmMain.outcome(), fmMain.WorkList, console);
}
