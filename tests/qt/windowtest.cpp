#include "windowtest.h"

#include "ui/codepage.h"
#include "ui/qtwidgets.h"
#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace windowtest {

namespace {
constexpr int kPollMs = 10;
}

std::string Cp(const QString &text)
{
    return ui::FromUser(text);
}

std::string Line(const std::string &code, const QString &name, const QString &tail)
{
    return testsupport::ClassifierLine(code, name.toStdString(), tail.toStdString());
}

ModalAnswerer::ModalAnswerer(int boundMs)
    : m_boundMs(boundMs)
{
    QTimer::singleShot(kPollMs, this, &ModalAnswerer::poll);
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::poll()
{
    // A fresh timer each time, so that polling goes on inside nested modal loops.
    QTimer::singleShot(kPollMs, this, &ModalAnswerer::poll);
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        modal = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isModal() && qobject_cast<QDialog *>(w))
                modal = w;
        }
    }
    if (!modal || !modal->isVisible())
        return;
    // A dialog is answered as the user meets it: once its activation has begun.
    if (const ui::Dialog *dialog = ui::DialogOf(modal); dialog && !ui::IsActivated(*dialog))
        return;
    if (modal != m_current) {
        m_current = modal;
        m_waitedMs = 0;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        messages << box->windowTitle() + QLatin1Char('|') + box->text();
        if (box->isVisible() && box->defaultButton())
            box->defaultButton()->click();
        else if (box->isVisible())
            box->done(0);
        m_current = nullptr;
        return;
    }
    if (!m_handlers.empty()) {
        auto handler = std::move(m_handlers.front());
        m_handlers.erase(m_handlers.begin());
        if (handler) {
            handler(modal);
            m_current = nullptr;
            return;
        }
    }
    // A dialog that the test does not answer: closed by force after the bound.
    m_waitedMs += kPollMs;
    if (m_waitedMs > m_boundMs) {
        ++unanswered;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        m_current = nullptr;
    }
}

RunningWindow::RunningWindow(const std::optional<std::vector<std::string>> &classifier, const std::string &savedRegion,
                             const std::string &parameter1)
    : owned(std::make_unique<TfmMain>(parameter1))
    , window(*owned)
{
    if (classifier)
        dir.writeClassifier(*classifier);
    dir.writeSettings(dir.path(), savedRegion);
    ShowAndActivate(window);
}

void InSettings(RunningWindow &run, const std::function<void(TfmConf &)> &act, const std::function<void()> &open)
{
    bool ran = false;
    run.answerer.queue([&](QWidget *modal) {
        auto *dialog = dynamic_cast<TfmConf *>(ui::DialogOf(modal));
        QVERIFY2(dialog, "the settings dialog did not open");
        ran = true;
        act(*dialog);
        if (ui::QtWidget(dialog)->isVisible())
            dialog->reject();
    });
    if (open)
        open();
    else
        ui::QtWidget(run.window.Bconf)->click();
    QVERIFY(ran);
    QCOMPARE(run.window.fmConf, nullptr);
    QVERIFY(!ui::QtWidget(&run.window)->findChild<QDialog *>(QStringLiteral("fmConf")));
}

void AnswerFileDialog(ModalAnswerer &answerer, const QString &folder, const std::function<void(QFileDialog *)> &look)
{
    answerer.queue([=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, "no file dialog");
        if (look)
            look(dialog);
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        static_cast<QDialog *>(dialog)->accept(); // as the Open button does
    });
}

Shows::Shows()
{
    qApp->installEventFilter(this);
}

Shows::~Shows()
{
    qApp->removeEventFilter(this);
}

bool Shows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
        ++m_counts[watched->objectName()];
    return false;
}

QStringList MisplacedControls(const QWidget &window, const forms::WindowLayout &table,
                              std::initializer_list<const char *> names)
{
    QStringList misplaced;
    for (const char *name : names) {
        const forms::ControlLayout *design = forms::FindControl(table, name);
        const auto *control = window.findChild<QWidget *>(QLatin1String(name));
        if (!design || !control) {
            misplaced << QLatin1String(name);
            continue;
        }
        const QRect place = control->geometry();
        if (place != QRect(design->place.left, design->place.top, design->place.width, design->place.height))
            misplaced << QStringLiteral("%1 at %2,%3 %4x%5")
                             .arg(QLatin1String(name))
                             .arg(place.left())
                             .arg(place.top())
                             .arg(place.width())
                             .arg(place.height());
    }
    return misplaced;
}

QStringList ShownItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList ShownItems(const ui::ComboBox *box)
{
    return ShownItems(ui::QtWidget(box));
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void ShowAndActivate(TfmMain &window)
{
    ui::QtWidget(&window)->show();
    Settle();
}

void TypeText(QWidget *widget, const QString &text)
{
    // keyClicks cannot send Cyrillic: key events carry the text instead.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QList<QWidget *> TabChain(QWidget *from, int count)
{
    QList<QWidget *> chain;
    QWidget *w = from;
    while (chain.size() < count) {
        w = w->nextInFocusChain();
        if (w == from)
            break;
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_")))
            chain << w;
    }
    return chain;
}

bool NoTopLevelWindowsLeft()
{
    Settle();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            return false;
    }
    return true;
}

} // namespace windowtest
