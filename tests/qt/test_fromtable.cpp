// Both windows as their layout tables say: every control of a row with its place, caption,
// weight, picture, state, names for assistive technology, buddy and list size; the focus
// chain in tab order; the window's own title, size, font and description; and the lookup of
// a control by name, which refuses a name or a type the table does not give.
#include "windowtest.h"

#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace windowtest;

namespace {

QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The family a font is drawn in: a family the system lacks is asked for by a substitute it
// has, which draws the same.
QString DrawnFamily(const QFont &font)
{
    return QFontInfo(font).family();
}

// What of control differs from its row, one line each.
QStringList Differences(const QWidget &control, const forms::ControlLayout &design)
{
    QStringList problems;
    const auto differ = [&](const char *what, const QString &built, const QString &table) {
        if (built != table)
            problems << QStringLiteral("%1 %2: built \"%3\", the table \"%4\"")
                            .arg(Text(design.name), QLatin1String(what), built, table);
    };
    const auto number = [](int value) { return QString::number(value); };
    const auto yes = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    const QRect place(design.place.left, design.place.top, design.place.width, design.place.height);
    const auto rect = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };

    differ("place", rect(control.geometry()), rect(place));
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        differ("caption", label->text(), Text(design.caption));
        differ("buddy", label->buddy() ? label->buddy()->objectName() : QString(), Text(design.buddy));
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
        differ("caption", button->text(), Text(design.caption));
        differ("picture", yes(!button->icon().isNull()), yes(design.picture != forms::Picture::None));
    }
    differ("bold", yes(control.font().bold()), yes(design.weight == forms::Weight::Bold));
    if (!design.font.family.empty()) {
        differ("font", DrawnFamily(control.font()), DrawnFamily(QFont(Text(design.font.family))));
        differ("points", number(control.font().pointSize()), number(design.font.points));
    }
    differ("takes the focus", yes(control.focusPolicy() != Qt::NoFocus),
           yes(design.tabOrder != forms::ControlLayout::kNoFocus));
    differ("accessible name", control.accessibleName(), Text(design.accessibleName));
    differ("tooltip", control.toolTip(), Text(design.toolTip));
    differ("accessible description", control.accessibleDescription(), Text(design.toolTip));
    // A label sized to its text is hidden while it has none.
    const bool shown = design.visible && (design.kind != forms::ControlKind::AutoSizeLabel || !design.caption.empty());
    differ("visible", yes(!control.isHidden()), yes(shown));
    differ("enabled", yes(control.isEnabled()), yes(design.enabled));
    if (const auto *edit = qobject_cast<const QLineEdit *>(&control))
        differ("read-only", yes(edit->isReadOnly()), yes(design.readOnly));
    if (const auto *box = qobject_cast<const QComboBox *>(&control))
        differ("rows dropped down", number(box->maxVisibleItems()),
               number(design.visibleItems > 0 ? design.visibleItems : 8));
    if (const auto *tool = qobject_cast<const QToolButton *>(&control))
        differ("flat", yes(tool->autoRaise()), yes(true));
    differ("red text", yes(control.palette().color(control.foregroundRole()) == QColor(Qt::red)), yes(design.redText));
    return problems;
}

// What of window differs from its table: the window itself, every control, and the focus
// chain, which runs through the focus-taking controls in tab order.
QStringList Differences(QWidget &window, const forms::WindowLayout &design)
{
    QStringList problems;
    if (window.objectName() != Text(design.name))
        problems << QStringLiteral("the window is named %1").arg(window.objectName());
    if (window.windowTitle() != Text(design.title))
        problems << QStringLiteral("the title is %1").arg(window.windowTitle());
    if (window.size() != QSize(design.client.width, design.client.height))
        problems << QStringLiteral("the client area is %1x%2").arg(window.width()).arg(window.height());
    if (DrawnFamily(window.font()) != DrawnFamily(QFont(Text(design.font.family)))
        || window.font().pointSize() != design.font.points)
        problems << QStringLiteral("the font is %1 %2").arg(window.font().family()).arg(window.font().pointSize());
    if (window.accessibleDescription() != Text(design.accessibleDescription))
        problems << QStringLiteral("the description is %1").arg(window.accessibleDescription());

    const bool isDialog = qobject_cast<QDialog *>(&window) != nullptr;
    QList<QWidget *> chain;
    for (const forms::ControlLayout &control : design.controls) {
        auto *built = window.findChild<QWidget *>(Text(control.name), Qt::FindDirectChildrenOnly);
        if (!built) {
            problems << Text(control.name) + QStringLiteral(" was not built");
            continue;
        }
        problems << Differences(*built, control);
        // Enter presses the focused push button in the main window; in a dialog Qt would
        // make every button press on Enter, so there none does.
        if (const auto *push = qobject_cast<const QPushButton *>(built); push && push->autoDefault() == isDialog)
            problems << Text(control.name) + QStringLiteral(": autoDefault is %1").arg(push->autoDefault());
        if (control.tabOrder != forms::ControlLayout::kNoFocus)
            chain << built;
    }
    if (chain.size() > 1 && TabChain(chain.first(), int(chain.size()) - 1) != chain.mid(1)) {
        QStringList names;
        for (QWidget *w : TabChain(chain.first(), int(chain.size()) - 1))
            names << w->objectName();
        problems << QStringLiteral("the focus chain after %1 is %2")
                        .arg(chain.first()->objectName(), names.join(QStringLiteral(", ")));
    }
    return problems;
}

} // namespace

class FromTableTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void bothWindowsAreBuiltAsTheirTablesSay()
    {
        TfmMain window;
        TfmConf dialog(window);
        const QStringList problems = Differences(*QtWidget(&window), forms::layout::kMainWindow)
            + Differences(*QtWidget(&dialog), forms::layout::kConfWindow);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The lookup window's top left pixel is its own: after the activation it asks for
        // that pixel to be painted, and its paint says when the changed controls are.
        QVERIFY(!QtWidget(&window)->childAt(0, 0));
    }

    void controlsAreFoundByNameAndType()
    {
        TfmMain window;
        // The handlers' controls are the table's, each once.
        QCOMPARE(window.control<ui::ListBox>("LB"), window.LB);
        QCOMPARE(window.control<ui::Label>("Label2"), window.Label2); // a clickable label is a label
        QCOMPARE(QtWidget(window.LB)->objectName(), QStringLiteral("LB"));
        QCOMPARE(ui::NameOf(window.LB), std::string("LB"));
        QCOMPARE(ui::NameOf(&window), std::string("fmMain"));
        QCOMPARE(ui::NameOf(nullptr), std::string());
        // A name the table lacks, or another type than the table's, is a programming error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, window.control<ui::Button>("Lb"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, window.control<ui::Button>("LB"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, window.control<ui::Button>("Bconf"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, window.control<ui::ClickLabel>("Label1"));
    }
};

QTEST_MAIN(FromTableTest)
#include "test_fromtable.moc"
