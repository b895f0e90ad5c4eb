// The fixed layout with the fonts it is made for: the windows' fonts are drawn in Liberation
// (the package depends on it), and with them no caption of a label, button or check box is
// cut off, and the labels that size themselves to their text stay clear of their neighbours.
#include "windowtest.h"

#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStringList>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <iterator>

using namespace windowtest;

namespace {

// The text a caption shows: a single & marks the underlined letter and takes no room.
QString Shown(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// The room a control's caption needs and the room the control gives it, in pixels.
struct Room
{
    int needed;
    int given;
};

Room CaptionRoom(QWidget *control)
{
    control->ensurePolished();
    const QFontMetrics metrics = control->fontMetrics();
    QStyle *style = control->style();
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // The box and the gap before the text, then the text.
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check)
            + metrics.horizontalAdvance(Shown(check->text()));
        return {needed, check->width()};
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        // The text and the picture, centred in what the frame and its margins leave.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int needed = metrics.horizontalAdvance(Shown(button->text()));
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4; // Qt's spacing between picture and text
        return {needed, contents.width()};
    }
    auto *label = qobject_cast<QLabel *>(control);
    return {metrics.horizontalAdvance(Shown(label->text())), label->contentsRect().width()};
}

QString Caption(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return {};
}

// What is wrong with the captions of window: every shown label, button and check box with
// a caption must fit it, in width and in the letters' height.
QStringList ClippedCaptions(QWidget &window)
{
    QStringList problems;
    int checked = 0;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (!qobject_cast<QLabel *>(control) && !qobject_cast<QAbstractButton *>(control))
            continue;
        if (control->isHidden() || Caption(control).isEmpty())
            continue;
        ++checked;
        const Room room = CaptionRoom(control);
        if (room.needed > room.given)
            problems << QStringLiteral("%1 \"%2\" in %3 %4 pt: the caption needs %5 px, the control gives %6")
                            .arg(control->objectName(), Caption(control), QFontInfo(control->font()).family())
                            .arg(control->font().pointSizeF())
                            .arg(room.needed)
                            .arg(room.given);
        if (control->fontMetrics().height() > control->height())
            problems << QStringLiteral("%1 \"%2\": the font is %3 px high, the control %4")
                            .arg(control->objectName(), Caption(control))
                            .arg(control->fontMetrics().height())
                            .arg(control->height());
    }
    if (checked == 0)
        problems << QStringLiteral("%1: no caption found").arg(window.objectName());
    return problems;
}

// What is wrong with the families the controls of window draw in: each font of the layout
// is drawn in its Liberation substitute, whose metrics the layout is made for, and asked for
// by that name, which the system has (asked for by its Windows name, which the system lacks,
// Qt searches every font for it first).
QStringList WrongFamilies(QWidget &window)
{
    const struct
    {
        const char *windowsName;
        const char *drawn;
    } substitutes[] = {{"MS Sans Serif", "Liberation Sans"}, {"Courier New", "Liberation Mono"}};
    QList<QWidget *> controls = window.findChildren<QWidget *>();
    controls.prepend(&window);
    QStringList problems;
    for (QWidget *control : controls) {
        // The controls of the layout; Qt's own parts of them (qt_...) go with them.
        if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString asked = control->font().family();
        const QString drawn = QFontInfo(control->font()).family();
        const auto *s = std::find_if(std::begin(substitutes), std::end(substitutes), [&](const auto &s) {
            return asked == QLatin1String(s.windowsName) || asked == QLatin1String(s.drawn);
        });
        if (s == std::end(substitutes))
            problems << QStringLiteral("%1: a font the layout has not, \"%2\"").arg(control->objectName(), asked);
        else if (drawn != QLatin1String(s->drawn))
            problems << QStringLiteral("%1: \"%2\" is drawn in \"%3\", not in %4, whose metrics the layout is made "
                                       "for (is fonts-liberation installed?)")
                            .arg(control->objectName(), QLatin1String(s->windowsName), drawn, QLatin1String(s->drawn));
        else if (asked != drawn)
            problems << QStringLiteral("%1: asks for \"%2\", which the system has not, instead of \"%3\"")
                            .arg(control->objectName(), asked, drawn);
    }
    return problems;
}

// What is wrong with a label that sizes itself: it must show each of its texts whole and
// end before the control to its right on the same row.
QStringList AutoSizedProblems(ui::AutoSizeLabel *label, const QWidget *rightNeighbour,
                              std::initializer_list<const char *> texts)
{
    QStringList problems;
    const QLabel *shown = QtWidget(label);
    for (const char *text : texts) {
        label->setAutoText(textutil::Utf8View(text));
        const Room room = CaptionRoom(QtWidget(label));
        if (room.needed > room.given)
            problems << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                            .arg(shown->objectName(), QString::fromUtf8(text))
                            .arg(room.needed)
                            .arg(room.given);
        if (shown->geometry().right() >= rightNeighbour->geometry().left())
            problems << QStringLiteral("%1 \"%2\" ends at %3, %4 begins at %5")
                            .arg(shown->objectName(), QString::fromUtf8(text))
                            .arg(shown->geometry().right())
                            .arg(rightNeighbour->objectName())
                            .arg(rightNeighbour->geometry().left());
    }
    label->setAutoText({});
    return problems;
}

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    // The fonts first: with another family every later figure would mean nothing.
    void lookupWindow()
    {
        TfmMain window;
        const QStringList families = WrongFamilies(*QtWidget(&window));
        QVERIFY2(families.isEmpty(), qPrintable(families.join(QLatin1Char('\n'))));
        const QStringList problems = ClippedCaptions(*QtWidget(&window))
            + AutoSizedProblems(window.Linf, QtWidget(window.BitBtn2),
                                {"Строка не найдена!", "Достигнут конец списка!"});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void settingsDialog()
    {
        TfmMain window;
        TfmConf dialog(window);
        const QStringList families = WrongFamilies(*QtWidget(&dialog));
        QVERIFY2(families.isEmpty(), qPrintable(families.join(QLatin1Char('\n'))));
        const QStringList problems = ClippedCaptions(*QtWidget(&dialog))
            + AutoSizedProblems(dialog.Ltest, QtWidget(dialog.Bzap),
                                {"Проверка соединения...", "Соединение установлено.", "Ошибка соединения !!!"});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
