// Choosing and cancelling: the result file's bytes, and its failures.
#include "windowtest.h"

#include "forms/fMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace windowtest;
using testsupport::Exists;
using testsupport::ReadFile;

namespace {

std::vector<std::string> Classifier()
{
    return testsupport::Classifier(
        {"46000000000000", "46202000000000", "46202804004000", "46241000000000", "46241501000000", "46000501000000"});
}

// A name field as the classifier holds it: 40 columns, blanks included.
std::string Name40(const QString &name)
{
    return Line("", name + QString(40, ' ')).substr(0, 40);
}

int RowOf(const TfmMain &window, const std::string &code)
{
    for (int i = 0; i < window.LB->count(); ++i) {
        if (window.LB->row(i).bytes().compare(0, 14, code) == 0)
            return i;
    }
    return -1;
}

struct Running : RunningWindow
{
    explicit Running(const std::string &region = "46")
        : RunningWindow(Classifier(), "", region)
    {
    }
    std::string result() const { return ReadFile(dir.file("Sel_ok.prm")); }
};

} // namespace

class ChoosingTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void chosenFormByEveryWayOfChoosing()
    {
        const std::string district = Name40("Волоколамский район"); // untrimmed: blanks up to column 54
        struct Case
        {
            std::string code;
            std::string expected;
        };
        const Case cases[] = {
            {"46202804004000", "46202804004000\r\n" + Cp("д Александровка") + "\r\n" + district + "\r\n"},
            {"46202000000000", "46202000000000\r\n" + Cp("Волоколамский район") + "\r\n\r\n"},
            {"46000000000000", "46000000000000\r\n" + Cp("Московская область") + "\r\n\r\n"},
            {"46241501000000", "46241501000000\r\n" + Cp("ул Берёзовая (часть)") + "\r\n" + Name40("Дубна") + "\r\n"},
            // "000" in characters 3-5: the region's header line is the district line.
            {"46000501000000", "46000501000000\r\n" + Cp("г Окружной") + "\r\n" + Name40("Московская область") + "\r\n"},
        };
        enum Way { Button, DoubleClick, Enter };
        int way = 0;
        for (const auto &c : cases) {
            Running run;
            run.window.LB->setItemIndex(RowOf(run.window, c.code));
            switch (way++ % 3) {
            case Button:
                QtWidget(run.window.BitBtn2)->click();
                break;
            case DoubleClick: {
                ui::qt::ListBox *list = QtWidget(run.window.LB);
                const QRect rect = list->visualRect(list->model()->index(run.window.LB->itemIndex(), 0));
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                break;
            }
            case Enter:
                run.window.LB->setFocus();
                QTest::keyClick(QtWidget(run.window.LB), Qt::Key_Return);
                break;
            }
            QCOMPARE(run.result(), c.expected);
            QVERIFY(!QtWidget(&run.window)->isVisible());
        }
    }

    void onlyTheLeftButtonAndPlainEnterSelectAndChoose()
    {
        // Each way leaves the window open, nothing written and the selection where it was.
        struct Case
        {
            const char *name;
            Qt::MouseButton button; // on the third row, or Qt::NoButton for a key
            bool twice;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        const Case cases[] = {
            {"right click", Qt::RightButton, false, {}, {}},
            {"middle click", Qt::MiddleButton, false, {}, {}},
            {"right double click", Qt::RightButton, true, {}, {}},
            {"middle double click", Qt::MiddleButton, true, {}, {}},
            {"Ctrl+Enter", Qt::NoButton, false, Qt::Key_Return, Qt::ControlModifier},
            {"Alt+Enter", Qt::NoButton, false, Qt::Key_Return, Qt::AltModifier},
            {"Shift+Enter", Qt::NoButton, false, Qt::Key_Return, Qt::ShiftModifier},
            {"Ctrl+keypad Enter", Qt::NoButton, false, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
            {"Ctrl+M", Qt::NoButton, false, Qt::Key_M, Qt::ControlModifier}, // a carriage return too
        };
        for (const auto &c : cases) {
            Running run;
            ui::qt::ListBox *list = QtWidget(run.window.LB);
            list->setFocus();
            list->setItemIndex(0);
            const QPoint third = list->visualRect(list->model()->index(2, 0)).center();
            if (c.button != Qt::NoButton && c.twice) {
                QTest::mouseDClick(list->viewport(), c.button, {}, third);
            } else if (c.button != Qt::NoButton) {
                QTest::mouseClick(list->viewport(), c.button, {}, third);
            } else {
                // Sent as the window system does, with the character the key types.
                QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"));
                QApplication::sendEvent(list, &press);
                QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QStringLiteral("\r"));
                QApplication::sendEvent(list, &release);
            }
            Settle();
            QVERIFY2(QtWidget(&run.window)->isVisible(), c.name);
            QVERIFY2(!Exists(run.dir.file("Sel_ok.prm")), c.name);
            QVERIFY2(list->itemIndex() == 0, c.name);
            QVERIFY2(list->currentIndex().row() == 0, c.name);
            run.window.close();
        }

        // The left button selects; Enter of the keypad chooses as the main one does.
        Running run;
        ui::qt::ListBox *list = QtWidget(run.window.LB);
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(list->itemIndex(), 2);
        QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!QtWidget(&run.window)->isVisible());
        QCOMPARE(run.result().substr(0, 16), std::string(list->row(2).bytes().substr(0, 14)) + "\r\n");
    }

    void cancelWritesThreeEmptyLinesOverAnEarlierResult()
    {
        Running run;
        testsupport::WriteFile(run.dir.file("SEL_OK.PRM"), "46202804004000\r\nold\r\nresult\r\n");
        run.window.LB->setItemIndex(2);
        QtWidget(run.window.Bexit)->click();
        QCOMPARE(ReadFile(run.dir.file("SEL_OK.PRM")), std::string("\r\n\r\n\r\n"));
        QVERIFY(!Exists(run.dir.file("Sel_ok.prm")) && !Exists(run.dir.file("Sel_OK.prm")));
        QVERIFY(!QtWidget(&run.window)->isVisible());
    }

    // With the result kept for printing, no file is written: the outcome and WorkList
    // tell the program what to print.
    void keptResultWritesNoFile()
    {
        enum Action { Choose, Cancel, ChooseNothing, Frame };
        struct Case
        {
            Action action;
            RunOutcome outcome;
            std::vector<std::string> lines;
        };
        const Case cases[] = {
            {Choose, RunOutcome::Chosen, {"46202804004000", Cp("д Александровка"), Name40("Волоколамский район")}},
            {Cancel, RunOutcome::Cancelled, {"", "", ""}},
            {ChooseNothing, RunOutcome::None, {}},
            {Frame, RunOutcome::None, {}},
        };
        for (const auto &c : cases) {
            Running run;
            run.window.setResultDestination(ResultDestination::Kept);
            switch (c.action) {
            case Choose:
                run.window.LB->setItemIndex(RowOf(run.window, "46202804004000"));
                QtWidget(run.window.BitBtn2)->click();
                break;
            case Cancel:
                QtWidget(run.window.Bexit)->click();
                break;
            case ChooseNothing:
                QtWidget(run.window.EP)->setText("нет такого");
                QtWidget(run.window.CBfil)->click();
                QtWidget(run.window.BitBtn2)->click();
                break;
            case Frame:
                run.window.close();
                break;
            }
            QVERIFY(!QtWidget(&run.window)->isVisible());
            QCOMPARE(run.window.outcome(), c.outcome);
            if (c.outcome != RunOutcome::None)
                QCOMPARE(run.window.WorkList.toStrings(), c.lines);
            QVERIFY(!Exists(run.dir.file("Sel_ok.prm")));
        }
    }

    void choosingNothingClosesWithoutWriting()
    {
        Running run("77"); // no such region: the first region shows; empty it with a filter
        testsupport::WriteFile(run.dir.file("Sel_ok.prm"), "earlier");
        QtWidget(run.window.EP)->setText("нет такого");
        QtWidget(run.window.CBfil)->click();
        QCOMPARE(run.window.LB->count(), 0);
        QtWidget(run.window.BitBtn2)->click();
        QVERIFY(!QtWidget(&run.window)->isVisible());
        QCOMPARE(run.result(), std::string("earlier"));
    }

    void escapeAndFrameCloseWriteNothing()
    {
        Running run;
        QTest::keyClick(QtWidget(run.window.LB), Qt::Key_Escape);
        QVERIFY(QtWidget(&run.window)->isVisible());
        run.window.close(); // the window system's close command
        QVERIFY(!Exists(run.dir.file("Sel_ok.prm")));
    }

    void failedWriteKeepsTheWindowOpenAndASecondTryWorks()
    {
        Running run;
        QCOMPARE(::mkdir(run.dir.file("Sel_ok.prm").c_str(), 0755), 0); // cannot be opened for writing
        ModalAnswerer &answerer = run.answerer;
        run.window.LB->setItemIndex(RowOf(run.window, "46202804004000"));
        QtWidget(run.window.BitBtn2)->click();
        QCOMPARE(answerer.messages, QStringList {"test_choosing|Cannot create file Sel_ok.prm."});
        QtWidget(run.window.Bexit)->click();
        QCOMPARE(answerer.messages.last(), QStringLiteral("test_choosing|Cannot create file Sel_ok.prm."));
        QVERIFY(QtWidget(&run.window)->isVisible());

        QCOMPARE(::rmdir(run.dir.file("Sel_ok.prm").c_str()), 0);
        QtWidget(run.window.BitBtn2)->click();
        QVERIFY(!QtWidget(&run.window)->isVisible());
        QCOMPARE(run.result().substr(0, 16), std::string("46202804004000\r\n"));
    }

    void staleRowsAfterAFailedReloadGiveAnEmptyDistrict()
    {
        Running run;
        ModalAnswerer &answerer = run.answerer;
        run.dir.writeSettings(run.dir.file("gone"), "46");
        run.window.FormActivate(&run.window); // as a save in the settings dialog would
        QCOMPARE(answerer.messages.size(), 1);
        QVERIFY(run.window.ClassifierLines.empty());
        run.window.LB->setItemIndex(RowOf(run.window, "46202804004000"));
        QtWidget(run.window.BitBtn2)->click();
        QCOMPARE(run.result(), "46202804004000\r\n" + Cp("д Александровка") + "\r\n\r\n");
    }
};

QTEST_MAIN(ChoosingTest)
#include "test_choosing.moc"
