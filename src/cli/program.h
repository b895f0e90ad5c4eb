// What both programs do with their command line, written once: the commands answered without
// a window, and the exit status of the window's run. Each platform gives only its console.
#pragma once

#include "commandline.h"

#include "datafiles/classifierfile.h"
#include "datafiles/resultfile.h"

#include <optional>
#include <string>

namespace cli {

// A platform's standard streams.
class Console
{
public:
    virtual ~Console() = default;
    // Write a console text (UTF-8, LF line ends) to the standard output or error, in the line
    // ends the platform wants.
    virtual void Output(const std::string &text) = 0;
    virtual void Error(const std::string &text) = 0;
    // Writes the printed result as it is: false when it did not go out whole.
    virtual bool PrintResult(const std::string &text) = 0;
    // Whether there is a standard output to print the result on.
    virtual bool HasOutput() = 0;
};

// Answers --version, --help, --import, a bad argument and --print without a standard output:
// the exit status. Nothing when the window is to run.
std::optional<int> AnswerWithoutWindow(const Command &command, Console &console);

// The exit status of the window's run that ended with outcome. In the print mode the result,
// the three lines the window kept in lines, is printed first; a result the caller cannot read
// is no result, so the failure is said and the status is kExitCannotStart.
int EndOfRun(const Command &command, datafiles::RunOutcome outcome, const datafiles::Lines &lines, Console &console);

} // namespace cli
