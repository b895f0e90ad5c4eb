// Support for window tests: classifier fixtures in a temporary start directory, and a
// bounded answerer for modal boxes so that no test can hang on one. The tests reach the
// Qt widgets behind the windows and controls with ui::QtWidget (ui/qtwidgets.h).
#pragma once

#include "toolkit/layout.h"
#include "support/classifier.h"
#include "support/tempdir.h"
#include "ui/qtwidgets.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class TfmConf;
class TfmMain;

namespace windowtest {

// A classifier line: the 14-character code, the name filled to 40 columns, then tail.
std::string Line(const std::string &code, const QString &name, const QString &tail = {});
std::string Cp(const QString &text); // Windows-1251 bytes of text

using testsupport::StartDirectory;

// Records and closes every message box that opens while it lives (with its default button).
// Other modal dialogs go to the queued handlers in turn; one that no handler takes is
// closed by force after the bound.
class ModalAnswerer : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;
    explicit ModalAnswerer(int boundMs = 5000);
    ~ModalAnswerer() override;

    void queue(Handler handler) { m_handlers.push_back(std::move(handler)); }
    // "caption|text" of each message box answered, in order.
    QStringList messages;
    int unanswered = 0; // boxes closed by force after the bound

private:
    void poll();
    std::vector<Handler> m_handlers;
    QWidget *m_current = nullptr;
    int m_waitedMs = 0;
    int m_boundMs;
};

// A lookup window started in a fresh start directory on classifier (none when absent)
// with the saved region, and an answerer for the boxes it shows.
struct RunningWindow
{
    RunningWindow(const std::optional<std::vector<std::string>> &classifier, const std::string &savedRegion,
                  const std::string &parameter1 = {});
    StartDirectory dir;
    ModalAnswerer answerer;
    std::unique_ptr<TfmMain> owned;
    TfmMain &window;
};

// Runs act while the settings dialog, opened by open (by default a click on the lookup
// window's Bconf), is open; closes it afterwards if act did not. Checks that act ran and that
// the window let go of the dialog.
void InSettings(RunningWindow &run, const std::function<void(TfmConf &)> &act, const std::function<void()> &open = {});

// Queues the answer to the next file dialog: look sees it first; then it is confirmed in
// folder, or cancelled when folder is empty.
void AnswerFileDialog(ModalAnswerer &answerer, const QString &folder,
                      const std::function<void(QFileDialog *)> &look = {});

// Counts, application-wide, how often a window of each object name is shown while it lives
// (the settings dialog is "fmConf", the file dialog "OpenDialog").
class Shows : public QObject
{
public:
    Shows();
    ~Shows() override;
    int of(const char *name) const { return m_counts.value(QLatin1String(name)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QString, int> m_counts;
};

// The named controls of window that it lacks or that stand elsewhere than table says, each
// as "name" or "name at x,y wxh".
QStringList MisplacedControls(const QWidget &window, const forms::WindowLayout &table,
                              std::initializer_list<const char *> names);

// The texts a combo box shows, in its order.
QStringList ShownItems(const QComboBox *box);
QStringList ShownItems(const ui::ComboBox *box);

// Shows the window and lets its activation sequence run.
void ShowAndActivate(TfmMain &window);
// Lets queued events run.
void Settle();

// Types text into the focused widget of window, as key events with text.
void TypeText(QWidget *widget, const QString &text);

// The next count named controls after from that Tab reaches, in order.
QList<QWidget *> TabChain(QWidget *from, int count);

// No window left over after a test.
bool NoTopLevelWindowsLeft();

} // namespace windowtest
