// What the windows' behaviour asks of every toolkit besides its controls, windows and
// collator (ui/widgets.h, ui/form.h, ui/collator.h): the command keys, the message boxes,
// the guard around event handlers, and the file-open dialog. Each toolkit's ui/dialogs.cpp and
// ui/filedialog.cpp define them; its ui/dialogs.h adds what only that toolkit uses.
#pragma once

#include "toolkit/placement.h"
#include "textutil/texttypes.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The keys that give a window's command whatever control has the focus, each pressed alone
// (no Shift, Ctrl or Alt). A window's onKeyDown meets such a key while the window is active
// and no modal window is over it, unless the focused control uses the key itself (F4 drops
// a combo box's list down; an open list keeps every key); the handler sets the key to None
// when it has taken it.
enum class Key {
    None,
    F2,
    F4,
};

// A modal "Information" box with the trimmed text and one OK button, centred on the screen.
// text is the program's own.
bool InfoMessage(textutil::Utf8View text);

// Shows the error being handled in the error box (the words of CurrentErrorWords). Call it
// only inside a catch block; it raises nothing itself.
void ShowCurrentError();

// The words of the error box, the same for every toolkit: the program's own file errors
// with their message, anything else in the program's words, and a full stop appended when
// the last character is above ".".
struct ErrorWords
{
    std::string text;
    // text is a file error's message, in the bytes it names paths in (Windows-1251 on
    // Windows, as the paths are; the system's on Linux); otherwise it is ASCII.
    bool fileMessage = false;
};
// The words for the error being handled; call it only inside a catch block (toolkit
// library, errorwords.cpp).
ErrorWords CurrentErrorWords();

// Runs an event handler; an error it raises ends it and is shown in the error box. The
// toolkit's event loop never sees an exception unwind through it.
template<typename Handler>
void RunHandler(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentError();
    }
}

// Runs work, which must not touch the windows, and returns when it has ended, raising what
// it raised. Input from the user waits in the queue until then. Where the toolkit can, the
// windows go on being painted meanwhile (in the Qt program: work runs on a thread of its
// own), so that a repaint the window system asks for is not held up by work.
void RunBesideTheWindows(const std::function<void()> &work);

class Form;

// What work reports as it goes: done of total units (bytes read of the file's size); gives
// false once work should stop, because the window it works for was closed.
using WorkProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Runs work, which must not touch the windows, while window stays a window: it is painted,
// moved and closed through its frame as ever, and shows how far work has come in a progress
// bar at place (client coordinates; an empty place shows none), which goes when work ends. The user's keys and clicks
// wait until work has ended, then act in order. Raises what work raised; work itself may be
// called on a thread of its own, progress from there.
void RunShowingProgress(Form &window, forms::Rect place, const std::function<void(const WorkProgress &)> &work);

// The progress bar is shown once work has run this long: a read from a local disk ends
// before the bar would be painted.
inline constexpr int kProgressShownAfterMs = 150;

// The progress bar's text: "Чтение справочника: 3,1 из 12,5 МБ".
inline textutil::Utf8Text ProgressText(std::uint64_t done, std::uint64_t total)
{
    const auto megabytes = [](std::uint64_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%llu,%llu", static_cast<unsigned long long>(bytes / 1000000),
                      static_cast<unsigned long long>(bytes / 100000 % 10));
        return std::string(text);
    };
    return textutil::Utf8Text("Чтение справочника: " + megabytes(done) + " из " + megabytes(total) + " МБ");
}

struct OpenDialogSetup
{
    std::vector<textutil::Utf8Text> filters; // "description (pattern pattern ...)"
    int selectedFilter = 0;                  // preselected entry of filters
    textutil::Utf8Text fileName;             // preset in the file name box
    textutil::PathBytes startFolder;         // empty: the current directory
};

// Shows the toolkit's modal file-open dialog; gives the folder of the confirmed file, or
// nothing when cancelled. The named file need not exist.
std::optional<textutil::PathBytes> RunOpenDialog(const OpenDialogSetup &setup);

// ---- Next answers, for tests only ----------------------------------------------------------
// A test says what the next modal answer is, so that the handlers run without real boxes or
// dialogs on either toolkit. The program never calls these: with nothing queued every box
// and dialog is shown as usual, at the cost of one look at an empty queue. Each toolkit's
// ui/dialogs.cpp defines them.

enum class BoxKind {
    Info,  // InfoMessage
    Error, // the error box (ShowCurrentError)
};

struct AnsweredBox
{
    BoxKind kind;
    textutil::Utf8Text text; // as the box would have shown it
};

// Each call queues one answer: the next message box is not shown but recorded and answered
// with OK, its only button.
void SetNextBoxAnswer();
// The boxes answered so far, oldest first; taking them empties the record.
std::vector<AnsweredBox> TakeAnsweredBoxes();

// Each call queues one answer: the next RunOpenDialog shows nothing and gives folder (as a
// confirmed dialog does), or with nullopt a cancel. Its set-up is recorded.
void SetNextOpenDialogAnswer(std::optional<textutil::PathBytes> folder);
// The set-ups of the dialogs answered so far, oldest first; taking them empties the record.
std::vector<OpenDialogSetup> TakeAnsweredOpenDialogs();

// Drops the answers still queued and the records; gives how many answers were left unused.
int ClearNextAnswers();

} // namespace ui
