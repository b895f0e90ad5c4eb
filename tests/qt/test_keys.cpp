// The command keys: F2 opens the settings from any control of the lookup window, F4
// browses in the settings dialog; neither acts under a modal window, with a modifier held,
// or where the focused control uses the key itself.
#include "windowtest.h"

#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include <sys/stat.h>

using namespace windowtest;

namespace {

struct Running : RunningWindow
{
    Running()
        : RunningWindow(
            testsupport::Classifier({"46000000000000", "46202000000000", "46202501000000", "45000000000000"}), "46")
    {
    }
    Shows shows;
};

// Presses key with modifiers on control, as the focused control.
void Press(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    control->setFocus();
    QTest::keyClick(control, key, modifiers);
}

// Runs act while the settings dialog, opened with F2 from the list, is open; closes it
// afterwards if act did not.
void InSettings(Running &run, const std::function<void(TfmConf &)> &act)
{
    windowtest::InSettings(run, act, [&] { Press(QtWidget(run.window.LB), Qt::Key_F2); });
}

// Queues the answer to the next file dialog: it is cancelled, or confirmed in folder.
void AnswerFileDialog(Running &run, bool &opened, const QString &folder = {})
{
    windowtest::AnswerFileDialog(run.answerer, folder, [&opened](QFileDialog *) { opened = true; });
}

} // namespace

class KeysTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void f2OpensTheSettingsFromEveryControl()
    {
        Running run;
        TfmMain &w = run.window;
        for (QWidget *control : std::initializer_list<QWidget *> {
                 QtWidget(w.LB), QtWidget(w.EP), QtWidget(w.CBfil), QtWidget(w.CBsort), QtWidget(w.CBray),
                 QtWidget(w.Bp), QtWidget(w.Button1), QtWidget(w.BitBtn2), QtWidget(w.Bexit), QtWidget(&w)}) {
            bool opened = false;
            run.answerer.queue([&](QWidget *modal) {
                opened = dynamic_cast<TfmConf *>(ui::DialogOf(modal)) != nullptr;
                static_cast<QDialog *>(modal)->reject();
            });
            Press(control, Qt::Key_F2);
            QVERIFY2(opened, qPrintable(control->objectName()));
            QCOMPARE(w.fmConf, nullptr);
            QVERIFY2(QtWidget(&w)->isVisible(), qPrintable(control->objectName()));
        }
        QCOMPARE(run.shows.of("fmConf"), 10);
        // Nothing chosen, nothing written: the keys are no choice.
        QVERIFY(!testsupport::Exists(run.dir.file("Sel_ok.prm")));
        QCOMPARE(run.answerer.unanswered, 0);
    }

    void otherKeysAndModifiersOpenNothing()
    {
        Running run;
        struct Case
        {
            QWidget *control;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        const Case cases[] = {
            {QtWidget(run.window.LB), Qt::Key_F2, Qt::ShiftModifier},
            {QtWidget(run.window.LB), Qt::Key_F2, Qt::ControlModifier},
            {QtWidget(run.window.EP), Qt::Key_F2, Qt::AltModifier},
            {QtWidget(run.window.LB), Qt::Key_F4, Qt::NoModifier},
            {QtWidget(run.window.EP), Qt::Key_F3, Qt::NoModifier},
            {QtWidget(run.window.CBfil), Qt::Key_F1, Qt::NoModifier},
        };
        for (const Case &c : cases)
            Press(c.control, c.key, c.modifiers);
        Settle();
        QCOMPARE(run.shows.of("fmConf"), 0);
        QVERIFY(QtWidget(&run.window)->isVisible());
        QVERIFY(!run.window.CBfil->isChecked());
    }

    void f2DoesNothingUnderAModalWindow()
    {
        Running run;
        // A message box over the lookup window keeps the keys.
        {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("x"),
                            QMessageBox::Ok, QtWidget(&run.window));
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QCOMPARE(QApplication::activeModalWidget(), &box);
            Press(QtWidget(run.window.LB), Qt::Key_F2);
            box.close();
        }
        QCOMPARE(run.shows.of("fmConf"), 0);

        // The dialog open: F2, in it or sent to the lookup window, opens no second one.
        InSettings(run, [&](TfmConf &dialog) {
            Press(QtWidget(dialog.Bzap), Qt::Key_F2);
            Press(QtWidget(dialog.Edirsp), Qt::Key_F2);
            Press(QtWidget(run.window.LB), Qt::Key_F2);
            Press(QtWidget(run.window.EP), Qt::Key_F2);
            QCOMPARE(run.window.fmConf, &dialog);
            QVERIFY(QtWidget(&dialog)->isVisible());
        });
        QCOMPARE(run.shows.of("fmConf"), 1);
        QCOMPARE(run.shows.of("OpenDialog"), 0);
        QCOMPARE(run.answerer.unanswered, 0);
    }

    void f2DoesNothingWhileADropDownListIsOpen()
    {
        // The open list has the keys; once it is closed F2 works.
        Running run;
        run.window.CBray->setFocus();
        QtWidget(run.window.CBray)->showPopup();
        QAbstractItemView *list = QtWidget(run.window.CBray)->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_F2);
        Settle();
        QCOMPARE(run.shows.of("fmConf"), 0);
        QtWidget(run.window.CBray)->hidePopup();
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(QtWidget(run.window.CBray)->currentIndex(), -1); // nothing chosen meanwhile

        bool opened = false;
        run.answerer.queue([&](QWidget *modal) {
            opened = dynamic_cast<TfmConf *>(ui::DialogOf(modal)) != nullptr;
            static_cast<QDialog *>(modal)->reject();
        });
        Press(QtWidget(run.window.CBray), Qt::Key_F2);
        QVERIFY(opened);
    }

    void f4BrowsesFromEveryControlButTheRegionBox()
    {
        Running run;
        QCOMPARE(::mkdir(run.dir.file("spr").c_str(), 0755), 0);
        const QString start = QString::fromStdString(run.dir.path()) + "/";
        InSettings(run, [&](TfmConf &dialog) {
            // Cancelled from each control that takes the focus: the field keeps its text and
            // the test result goes, as after a click on Bosn.
            int browsed = 0;
            for (QWidget *control : std::initializer_list<QWidget *> {QtWidget(dialog.Bzap), QtWidget(dialog.Bexit),
                                                                      QtWidget(dialog.Btest), QtWidget(dialog.Edirsp),
                                                                      QtWidget(&dialog)}) {
                bool opened = false;
                dialog.Ltest->setAutoText("x");
                AnswerFileDialog(run, opened);
                Press(control, Qt::Key_F4);
                QVERIFY2(opened, qPrintable(control->objectName()));
                ++browsed;
                QCOMPARE(QtWidget(dialog.Edirsp)->text(), start);
                QVERIFY(QtWidget(dialog.Ltest)->text().isEmpty());
                QVERIFY(QtWidget(&dialog)->isVisible());
            }
            QCOMPARE(run.shows.of("OpenDialog"), browsed);

            // Confirmed: the field shows the folder.
            bool opened = false;
            AnswerFileDialog(run, opened, start + "spr");
            Press(QtWidget(dialog.Bzap), Qt::Key_F4);
            QVERIFY(opened);
            QCOMPARE(QtWidget(dialog.Edirsp)->text(), start + "spr/");

            // On the region box F4 drops its list down, as everywhere; no browse.
            Press(QtWidget(dialog.CBreg), Qt::Key_F4);
            QTRY_VERIFY(QtWidget(dialog.CBreg)->view()->isVisible());
            QtWidget(dialog.CBreg)->hidePopup();
            QTRY_VERIFY(!QtWidget(dialog.CBreg)->view()->isVisible());

            // With a modifier, or under a message box, F4 does not browse.
            Press(QtWidget(dialog.Bzap), Qt::Key_F4, Qt::ShiftModifier);
            Press(QtWidget(dialog.Bexit), Qt::Key_F4, Qt::ControlModifier);
            Press(QtWidget(dialog.Btest), Qt::Key_F4, Qt::AltModifier);
            QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("x"),
                            QMessageBox::Ok, QtWidget(&dialog));
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QCOMPARE(QApplication::activeModalWidget(), &box);
            Press(QtWidget(dialog.Bzap), Qt::Key_F4);
            box.close();
            Settle();
            QCOMPARE(run.shows.of("OpenDialog"), browsed + 1);
            QCOMPARE(QtWidget(dialog.Edirsp)->text(), start + "spr/");
        });
        QCOMPARE(run.answerer.unanswered, 0);
        // The browse alone saves nothing.
        QCOMPARE(run.window.ReferenceDir, start.toStdString());
    }

    void theKeysAreToldWithTheButtons()
    {
        TfmMain window;
        TfmConf dialog(window);
        // The buttons take no focus still; their tooltips and descriptions name the keys.
        QCOMPARE(QtWidget(window.Bconf)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QtWidget(dialog.Bosn)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QtWidget(window.Bconf)->toolTip(), QStringLiteral("Настройка (F2)"));
        QCOMPARE(QtWidget(dialog.Bosn)->toolTip(), QStringLiteral("Обзор (F4)"));
        struct Told
        {
            QWidget *control;
            QString name, description;
        };
        const Told told[] = {
            {QtWidget(window.Bconf), "Настройка", "Настройка (F2)"},
            {QtWidget(dialog.Bosn), "Выбрать путь к справочникам", "Обзор (F4)"},
            {QtWidget(&window), "Терпоиск", "Настройка: F2"},
            {QtWidget(&dialog), "Настройка", "Обзор: F4"},
        };
        for (const Told &t : told) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(t.control);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), t.name);
            QCOMPARE(accessible->text(QAccessible::Description), t.description);
        }
    }
};

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
