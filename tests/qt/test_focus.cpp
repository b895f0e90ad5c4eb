// A focus people can see: the focused list and the settings dialog's first control, from
// the dialog's first paint on, are marked by pixels that differ from the unfocused look by a
// contrast of at least 3:1 along the whole edge, two pixels wide (WCAG 2.2 asks that of
// focus indicators). Measured on the controls' own pixels, rendered focused and unfocused.
#include "windowtest.h"

#include "support/contrast.h"

#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

using namespace windowtest;

namespace {

double Contrast(QRgb a, QRgb b)
{
    using testsupport::RelativeLuminance;
    return testsupport::ContrastRatio(RelativeLuminance(qRed(a), qGreen(a), qBlue(a)),
                                      RelativeLuminance(qRed(b), qGreen(b), qBlue(b)));
}

// The share of the pixels along the edge, two wide, whose focused and unfocused colours
// differ by at least 3:1.
double EdgeShareAtThreeToOne(const QImage &focused, const QImage &unfocused)
{
    int edge = 0, marked = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (x >= 2 && y >= 2 && x < focused.width() - 2 && y < focused.height() - 2)
                continue;
            ++edge;
            if (Contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 3.0)
                ++marked;
        }
    }
    return edge ? double(marked) / edge : 0;
}

QImage Look(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::vector<std::string> Classifier()
{
    return testsupport::Classifier({"46000000000000", "46202000000000"});
}

} // namespace

class FocusTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void focusedListIsMarkedAlongItsEdge()
    {
        RunningWindow run(Classifier(), "46");
        TfmMain &window = run.window;
        QWidget *list = QtWidget(window.LB);
        QVERIFY(list->hasFocus());
        const QImage focused = Look(list);
        window.EP->setFocus();
        QVERIFY(!list->hasFocus());
        const QImage unfocused = Look(list);
        QCOMPARE(focused.size(), unfocused.size());
        const double share = EdgeShareAtThreeToOne(focused, unfocused);
        QVERIFY2(share >= 0.98, qPrintable(QString::number(share)));
    }

    void settingsDialogShowsItsFocusFromTheStart()
    {
        RunningWindow run(Classifier(), "46");
        bool ran = false;
        run.answerer.queue([&](QWidget *modal) {
            auto *dialog = dynamic_cast<TfmConf *>(ui::DialogOf(modal));
            QVERIFY(dialog);
            ran = true;
            // No Tab pressed: the focus is where the dialog opened it, and drawn.
            QWidget *save = QtWidget(dialog->Bzap);
            QVERIFY(save->hasFocus());
            QVERIFY(modal->testAttribute(Qt::WA_KeyboardFocusChange)); // the style's marks too
            const QImage focused = Look(save);
            dialog->Bexit->setFocus();
            QVERIFY(!save->hasFocus());
            const QImage unfocused = Look(save);
            const double share = EdgeShareAtThreeToOne(focused, unfocused);
            dialog->reject();
            QVERIFY2(share >= 0.98, qPrintable(QString::number(share)));
        });
        QtWidget(run.window.Bconf)->click();
        QVERIFY(ran);
    }
};

QTEST_MAIN(FocusTest)
#include "test_focus.moc"
