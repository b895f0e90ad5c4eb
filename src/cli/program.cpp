#include "program.h"

#include "consoletexts.h"

#include "okatoimport/importcommand.h"

namespace cli {

std::optional<int> AnswerWithoutWindow(const Command &command, Console &console)
{
    switch (command.kind) {
    case Command::Kind::Version:
        console.Output("ter_pick " TER_PICK_VERSION "\n");
        return kExitDone;
    case Command::Kind::Help:
        console.Output(HelpText(UserLanguage()));
        return kExitDone;
    case Command::Kind::Error:
        console.Error(ArgumentErrorLine(command, UserLanguage()));
        return kExitCannotStart;
    case Command::Kind::Import: {
        textutil::Utf8Text out, err;
        int status = kExitCannotStart;
        if (command.unconvertible) {
            err = textutil::Utf8Text(UnconvertibleArgumentLine(command.unconvertible));
        } else {
            status = okatoimport::RunImportCommand(command.importArguments, UserLanguage(), out, err);
        }
        console.Output(out.bytes());
        console.Error(err.bytes());
        return status;
    }
    case Command::Kind::Print:
        if (!console.HasOutput()) {
            console.Error(NoStandardOutputLine(UserLanguage()));
            return kExitCannotStart;
        }
        break;
    case Command::Kind::Window:
        break;
    }
    return std::nullopt;
}

int EndOfRun(const Command &command, datafiles::RunOutcome outcome, const datafiles::Lines &lines, Console &console)
{
    if (command.kind != Command::Kind::Print)
        return kExitDone;
    switch (outcome) {
    case datafiles::RunOutcome::Chosen:
    case datafiles::RunOutcome::Cancelled:
        if (!console.PrintResult(PrintedResult(lines.toStrings()))) {
            console.Error(NotPrintedLine(UserLanguage()));
            return kExitCannotStart;
        }
        return outcome == datafiles::RunOutcome::Chosen ? kExitChosen : kExitCancelled;
    case datafiles::RunOutcome::None:
        break;
    }
    return kExitClosed;
}

} // namespace cli
