// The window scenarios that both toolkits' tests run, written once over a driver that each
// test program gives for its toolkit: the handlers with the next answers queued in place of
// the message boxes and the file dialog (toolkit/toolkit.h), so that none is shown and each
// answer is used once.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

class TfmConf;
class TfmMain;

namespace ui {
class Object;
}

namespace scenarios {

// A step run in the open settings dialog.
using Step = std::function<void(TfmConf &)>;

// What a scenario asks of the toolkit's test program.
class Driver
{
public:
    virtual ~Driver() = default;

    // Starts the lookup window in a fresh start directory, current from then on, whose
    // ter_pick.ini names it as the classifier's directory with region 46 saved; with the
    // classifier's lines in okato.spr, or without the file. Lets its activation run.
    virtual TfmMain &start(const std::optional<std::vector<std::string>> &classifier) = 0;
    // The start directory.
    virtual std::string startDirectory() const = 0;

    // Clicks the button (a push or tool button).
    virtual void click(ui::Object *button) = 0;
    // Presses F4 alone on control, as the focused control; handled before the next step.
    virtual void pressF4(ui::Object *control) = 0;
    // The text control shows, UTF-8.
    virtual std::string textOf(const ui::Object *control) = 0;
    virtual bool isShown(const TfmConf &dialog) = 0;

    // Opens the settings dialog with the lookup window's button and runs the steps in it,
    // each once what the one before posted has been handled; closes the dialog after the last
    // unless a step closed it. Checks that every step ran and that the window let go of the
    // dialog.
    virtual void inSettings(std::vector<Step> steps) = 0;
    // Checks that no box or dialog was shown that no answer took.
    virtual void expectNothingShown() = 0;

    // Reports a failed check to the test framework, at where.
    virtual void fail(const std::string &message, const std::source_location &where) = 0;
};

// Checks that report to driver.fail; what says what was checked.
void Expect(Driver &driver, bool ok, const std::string &what,
            const std::source_location &where = std::source_location::current());
void ExpectEqual(Driver &driver, long long actual, long long expected, const std::string &what,
                 const std::source_location &where = std::source_location::current());
void ExpectEqual(Driver &driver, const std::string &actual, const std::string &expected, const std::string &what,
                 const std::source_location &where = std::source_location::current());
void ExpectEqual(Driver &driver, const std::vector<std::string> &actual, const std::vector<std::string> &expected,
                 const std::string &what, const std::source_location &where = std::source_location::current());

// The boxes answered since the last call, as "Info|text" or "Error|text".
std::vector<std::string> AnsweredBoxes();

// Bosn and F4 in the settings dialog browse with the file dialog's answer, confirmed and
// cancelled, from the field's folder; the dialog gets the handler's set-up; nothing is saved.
void BrowseWithBosnAndF4ConfirmedAndCancelled(Driver &driver);
// Without okato.spr the lookup window tells it while it activates, the settings dialog again.
void MissingClassifierIsToldInBothWindows(Driver &driver);
// A save that cannot write ter_pick.ini shows the error box and leaves the dialog open.
void FailingSaveShowsTheErrorBoxAndKeepsTheDialogOpen(Driver &driver);
// Each queued answer serves one box or file dialog, in order; answers left over are counted
// and dropped.
void EachAnswerServesOneBoxOrDialog(Driver &driver);

// The scenarios, each run by both test programs under its name.
struct Scenario
{
    const char *name;
    void (*run)(Driver &driver);
};
inline constexpr Scenario kScenarios[] = {
    {"BrowseWithBosnAndF4ConfirmedAndCancelled", &BrowseWithBosnAndF4ConfirmedAndCancelled},
    {"MissingClassifierIsToldInBothWindows", &MissingClassifierIsToldInBothWindows},
    {"FailingSaveShowsTheErrorBoxAndKeepsTheDialogOpen", &FailingSaveShowsTheErrorBoxAndKeepsTheDialogOpen},
    {"EachAnswerServesOneBoxOrDialog", &EachAnswerServesOneBoxOrDialog},
};

} // namespace scenarios
