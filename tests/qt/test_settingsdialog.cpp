// The settings dialog: activation, preselection, browse, test, save and exit.
#include "windowtest.h"

#include "datafiles/filenames.h"
#include "forms/fConf.h"
#include "forms/fMain.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

using namespace windowtest;
using testsupport::ReadFile;

namespace {

std::vector<std::string> Classifier()
{
    return testsupport::Classifier(
        {"46000000000000", "46202000000000", "45000000000000", "79000000000000", "01000000000000"});
}

// Answers the next file dialog: checks its set-up, then confirms in folder or cancels.
void AnswerCheckedFileDialog(ModalAnswerer &answerer, const QString &expectedStart, const QString &folder)
{
    AnswerFileDialog(answerer, folder, [=](QFileDialog *dialog) {
        QCOMPARE(dialog->nameFilters(),
                 QStringList({"Выполняемые (*.EXE)", "Dbase (*.DBF *.DBT *.MDX)", "TST (*.TST)", "REZ (*.REZ)"}));
        // The entries show the descriptions alone; Dbase is preselected.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(ShownItems(types), QStringList({"Выполняемые", "Dbase", "TST", "REZ"}));
        QCOMPARE(types->currentIndex(), 1);
        QCOMPARE(dialog->directory().absolutePath(), expectedStart);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Default"));
    });
}

// Records the text a label holds whenever it is painted.
class PaintRecorder : public QObject
{
public:
    PaintRecorder(QLabel *label, QStringList &painted)
        : m_label(label)
        , m_painted(painted)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted << m_label->text();
        return false;
    }

private:
    QLabel *m_label;
    QStringList &m_painted;
};

// Records, application-wide, the first paint of the settings dialog and every message box
// shown, in order: "paint fmConf", "show box".
class EventOrder : public QObject
{
public:
    explicit EventOrder(QStringList &order)
        : m_order(order)
    {
        qApp->installEventFilter(this);
    }
    ~EventOrder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("fmConf")
            && !m_order.contains(QStringLiteral("paint fmConf")))
            m_order << QStringLiteral("paint fmConf");
        else if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
            m_order << QStringLiteral("show box");
        return false;
    }

private:
    QStringList &m_order;
};

struct Running : RunningWindow
{
    explicit Running(const std::string &region, const std::string &param = {}, bool withClassifier = true)
        : RunningWindow(withClassifier ? std::optional(Classifier()) : std::nullopt, region, param)
    {
    }
};

} // namespace

class SettingsDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void layoutPlaceAndKeys()
    {
        Running run("46");
        QtWidget(&run.window)->move(10, 20);
        InSettings(run, [&](TfmConf &dialog) {
            QCOMPARE(QtWidget(&dialog)->windowTitle(), QStringLiteral("Настройка"));
            // Every control where the table says.
            const QStringList misplaced = MisplacedControls(
                *QtWidget(&dialog), forms::layout::kConfWindow,
                {"Label1", "Bosn", "Label2", "Bzap", "Bexit", "Btest", "Edirsp", "CBreg"});
            QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral(", "))));
            const QRect main = QtWidget(&run.window)->frameGeometry();
            QCOMPARE(QtWidget(&dialog)->pos(),
                     QPoint(std::max(0, main.left() + (main.width() - 522) / 2),
                            std::max(0, main.top() + (main.height() - 224) / 2)));
            QCOMPARE(QtWidget(&dialog)->focusWidget(), QtWidget(dialog.Bzap));
            QVERIFY(QtWidget(dialog.Edirsp)->isReadOnly());
            QCOMPARE(QtWidget(dialog.Bosn)->focusPolicy(), Qt::NoFocus);
            QVERIFY(QtWidget(dialog.Ltest)->text().isEmpty());
            QCOMPARE(TabChain(QtWidget(dialog.Bzap), 4),
                     QList<QWidget *>({QtWidget(dialog.Bexit), QtWidget(dialog.Btest), QtWidget(dialog.Edirsp),
                                       QtWidget(dialog.CBreg)}));
            // Escape does not close; Enter on a non-button does nothing.
            QTest::keyClick(QtWidget(&dialog), Qt::Key_Escape);
            dialog.CBreg->setFocus();
            QTest::keyClick(QtWidget(dialog.CBreg), Qt::Key_Return);
            QVERIFY(QtWidget(&dialog)->isVisible());
        });
        QCOMPARE(QtWidget(&run.window)->focusWidget(), QtWidget(run.window.LB));
    }

    void activationShowsTheDirectoryAndPreselectsTheSavedRegion()
    {
        // The saved region is read back from the item's end, so a name with "(" is found too.
        struct Case
        {
            std::string saved;
            QString selected;
        };
        const Case cases[] = {
            {"46", "Московская область  (46)"},
            {"79", "Республика Адыгея (Адыгея)  (79)"},
            {"", "Алтайский край  (01)"},
            {"99", "Алтайский край  (01)"},
        };
        for (const auto &c : cases) {
            Running run(c.saved, "45");
            run.window.ReferenceDir = run.dir.path(); // without its delimiter
            InSettings(run, [&](TfmConf &dialog) {
                QCOMPARE(ShownItems(dialog.CBreg),
                         QStringList({"Алтайский край  (01)", "Город Москва  (45)", "Московская область  (46)",
                                      "Республика Адыгея (Адыгея)  (79)"}));
                QCOMPARE(QtWidget(dialog.CBreg)->currentText(), c.selected);
                QCOMPARE(QtWidget(dialog.Edirsp)->text(), QString::fromStdString(run.dir.path() + "/"));
            });
            QCOMPARE(run.window.ReferenceDir, run.dir.path() + "/");
            QVERIFY(run.answerer.messages.isEmpty());
            run.window.close();
        }
    }

    void twoHeadersWithOneCodeAndAnEmptyName()
    {
        RunningWindow run(std::vector<std::string> {Line("46000000000000", "Подмосковье"),
                                                    Line("46000000000000", "Московская область"), "79000000000000"},
                          "46");
        InSettings(run, [&](TfmConf &dialog) {
            QCOMPARE(ShownItems(dialog.CBreg), QStringList({"  (79)", "Московская область  (46)", "Подмосковье  (46)"}));
            QCOMPARE(QtWidget(dialog.CBreg)->currentIndex(), 1);
        });
    }

    void missingClassifierIsReportedOnceAndTheDialogStaysUsable()
    {
        Running run("46", {}, false);
        QCOMPARE(run.answerer.messages.size(), 1); // the lookup window's own message
        InSettings(run, [&](TfmConf &dialog) {
            QTest::qWait(50);
            QCOMPARE(run.answerer.messages.size(), 2);
            QCOMPARE(run.answerer.messages.last(),
                     QStringLiteral("Information|Укажите и сохраните путь к справочникам (okato.spr) !!!"));
            QCOMPARE(dialog.CBreg->count(), 0);
            QtWidget(dialog.Btest)->click();
            QCOMPARE(QtWidget(dialog.Ltest)->text(), QStringLiteral("Ошибка соединения !!!"));
        });
        QCOMPARE(run.answerer.messages.size(), 2);
    }

    void activationComesOverThePaintedDialog()
    {
        // Its message box is shown only once the dialog itself has been painted.
        Running run("46", {}, false);
        QStringList order;
        EventOrder recorder(order);
        InSettings(run, [&](TfmConf &) { QTest::qWait(50); });
        QCOMPARE(run.answerer.messages.last(),
                 QStringLiteral("Information|Укажите и сохраните путь к справочникам (okato.spr) !!!"));
        const auto painted = order.indexOf("paint fmConf");
        QVERIFY2(painted >= 0 && painted < order.indexOf("show box"), qPrintable(order.join(", ")));
    }

    void testLabelStaysWhileTheFocusIsInAnotherWindow()
    {
        // QApplication::setActiveWindow is deprecated from Qt 6.5 on, but nothing public takes
        // its place: "no window of the program active", as when another program takes the
        // focus, is made only with it.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        Running run("46");
        InSettings(run, [&](TfmConf &dialog) {
            // The focus leaves the dialog and comes back to Edirsp: the label keeps its text.
            struct Case
            {
                const char *name;
                std::function<void()> away;
            };
            const Case cases[] = {
                {"another program",
                 [&] {
                     QApplication::setActiveWindow(nullptr);
                     Settle();
                     QApplication::setActiveWindow(QtWidget(&dialog));
                 }},
                {"a message box",
                 [&] {
                     ui::InfoMessage("Информация");
                     QApplication::setActiveWindow(QtWidget(&dialog)); // as a desktop's window system does
                 }},
                {"a popup menu",
                 [&] {
                     QMenu menu(QtWidget(&dialog));
                     menu.addAction(QStringLiteral("Копировать"));
                     menu.popup(QtWidget(dialog.Edirsp)->mapToGlobal(QPoint(5, 5)));
                     Settle();
                     QVERIFY(menu.isVisible());
                     menu.close();
                 }},
            };
            for (const auto &c : cases) {
                QtWidget(dialog.Btest)->click();
                dialog.Edirsp->setFocus();
                Settle();
                QCOMPARE(QApplication::focusWidget(), QtWidget(dialog.Edirsp));
                const QString shown = QtWidget(dialog.Ltest)->text();
                QVERIFY(!shown.isEmpty());
                c.away();
                Settle();
                QVERIFY2(QtWidget(dialog.Ltest)->text() == shown, c.name);
                QVERIFY2(QApplication::focusWidget() == QtWidget(dialog.Edirsp), c.name);
            }
            // Tab to the next control of the dialog empties it.
            QTest::keyClick(QtWidget(dialog.Edirsp), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), QtWidget(dialog.CBreg));
            QCOMPARE(QtWidget(dialog.Ltest)->text(), QString());
        });
        QCOMPARE(run.answerer.messages, QStringList {"Information|Информация"});
        QT_WARNING_POP
    }

    void testLabelTextsAndEmptying()
    {
        Running run("46");
        QCOMPARE(::mkdir(run.dir.file("sub").c_str(), 0755), 0);
        QCOMPARE(::mkdir(run.dir.file("sub/okato.spr").c_str(), 0755), 0); // a directory is no file
        InSettings(run, [&](TfmConf &dialog) {
            struct Case
            {
                std::string field;
                QString expected;
            };
            const Case cases[] = {
                {run.dir.path() + "/", "Соединение установлено."},
                {run.dir.path(), "Ошибка соединения !!!"},        // no delimiter is added
                {run.dir.path() + "/ ", "Ошибка соединения !!!"}, // nor is the field trimmed
                {run.dir.file("sub/"), "Ошибка соединения !!!"},
                {run.dir.file("none/"), "Ошибка соединения !!!"},
                {"", "Соединение установлено."}, // empty: okato.spr of the current directory
            };
            for (const auto &c : cases) {
                QtWidget(dialog.Edirsp)->setText(QString::fromStdString(c.field));
                QtWidget(dialog.Btest)->click();
                QVERIFY2(QtWidget(dialog.Ltest)->text() == c.expected, c.field.c_str());
            }
            // The waiting text is painted before the test runs.
            QStringList painted;
            PaintRecorder recorder(QtWidget(dialog.Ltest), painted);
            QtWidget(dialog.Btest)->click();
            QVERIFY(painted.contains(QStringLiteral("Проверка соединения...")));
            QCOMPARE(painted.last(), QStringLiteral("Проверка соединения..."));

            // Losing the focus empties the label.
            dialog.Edirsp->setFocus();
            QVERIFY(!QtWidget(dialog.Ltest)->text().isEmpty());
            dialog.CBreg->setFocus();
            QCOMPARE(QtWidget(dialog.Ltest)->text(), QString());
        });
    }

    void browseConfirmedAndCancelled()
    {
        Running run("46");
        QCOMPARE(::mkdir(run.dir.file("spr").c_str(), 0755), 0);
        const std::string cwd = datafiles::CurrentDirectory();
        InSettings(run, [&](TfmConf &dialog) {
            const QString start = QString::fromStdString(run.dir.path());
            dialog.Ltest->setAutoText("x");
            AnswerCheckedFileDialog(run.answerer, start, start + "/spr");
            QtWidget(dialog.Bosn)->click();
            QCOMPARE(QtWidget(dialog.Edirsp)->text(), start + "/spr/");
            QVERIFY(QtWidget(dialog.Ltest)->text().isEmpty());
            QCOMPARE(datafiles::CurrentDirectory(), cwd);

            // Cancelled: the text stays; the start folder was the text's folder part.
            dialog.Ltest->setAutoText("x");
            QtWidget(dialog.Edirsp)->setText(start + "/spr/okato.spr");
            AnswerCheckedFileDialog(run.answerer, start + "/spr", {});
            QtWidget(dialog.Bosn)->click();
            QCOMPARE(QtWidget(dialog.Edirsp)->text(), start + "/spr/okato.spr");
            QVERIFY(QtWidget(dialog.Ltest)->text().isEmpty());
            QCOMPARE(datafiles::CurrentDirectory(), cwd);
        });
    }

    void browseAtTheRootAddsNoSecondDelimiter()
    {
        Running run("46");
        InSettings(run, [&](TfmConf &dialog) {
            QtWidget(dialog.Edirsp)->setText("/");
            AnswerCheckedFileDialog(run.answerer, "/", "/");
            QtWidget(dialog.Bosn)->click();
            QCOMPARE(QtWidget(dialog.Edirsp)->text(), QStringLiteral("/"));
        });
    }

    void saveWritesBothKeysAndTheLookupWindowReloads()
    {
        Running run("46", {}, false);
        QCOMPARE(::mkdir(run.dir.file("spr").c_str(), 0755), 0);
        run.dir.writeClassifier(Classifier(), "spr");
        testsupport::WriteFile(run.dir.file("ter_pick.ini"),
                               "[Other]\r\nkeep=me\r\n[PATH]\r\nSP=" + run.dir.path() + "\r\n[SAVE]\r\nREGION=46\r\n");
        InSettings(run, [&](TfmConf &dialog) {
            AnswerCheckedFileDialog(run.answerer, QString::fromStdString(run.dir.path()),
                                    QString::fromStdString(run.dir.file("spr")));
            QtWidget(dialog.Bosn)->click();
            QtWidget(dialog.Bzap)->click();
            QVERIFY(!QtWidget(&dialog)->isVisible());
        });
        // The region list came from the old directory, where there was none: an empty region.
        QCOMPARE(ReadFile(run.dir.file("ter_pick.ini")),
                 "[Other]\r\nkeep=me\r\n[PATH]\r\nSP=" + run.dir.file("spr/") + "\r\n[SAVE]\r\nREGION=\r\n");
        QCOMPARE(run.window.CBreg->count(), 4);
        QCOMPARE(run.window.ReferenceDir, run.dir.file("spr/"));
        QCOMPARE(QtWidget(&run.window)->focusWidget(), QtWidget(run.window.LB));

        // Now with regions: the chosen one is saved, the lookup window shows it.
        InSettings(run, [&](TfmConf &dialog) {
            dialog.CBreg->setCurrentIndex(3); // Адыгея (79)
            QtWidget(dialog.Bzap)->click();
        });
        QCOMPARE(run.window.SettingsAccessor.read(datafiles::kSavedRegionSetting, "x"), std::string("79"));
        QCOMPARE(QtWidget(run.window.CBreg)->currentText(), QStringLiteral("Республика Адыгея (Адыгея)  (79)"));
    }

    void directoryNamedInOtherBytesIsTestedAndSavedExactly()
    {
        // "Справочники" in Windows-1251: not valid UTF-8, so the field can show it only lossily.
        Running run("46", {}, false);
        const std::string spr = run.dir.file(Cp("Справочники"));
        QCOMPARE(::mkdir(spr.c_str(), 0755), 0);
        run.dir.writeClassifier(Classifier(), Cp("Справочники"));
        run.dir.writeSettings(spr, "46");
        run.window.FormActivate(&run.window);
        QCOMPARE(run.window.CBreg->count(), 4);
        InSettings(run, [&](TfmConf &dialog) {
            QtWidget(dialog.Btest)->click();
            QCOMPARE(QtWidget(dialog.Ltest)->text(), QStringLiteral("Соединение установлено."));
            QtWidget(dialog.Bzap)->click(); // nothing changed
        });
        QCOMPARE(ReadFile(run.dir.file("ter_pick.ini")), "[PATH]\r\nSP=" + spr + "/\r\n[SAVE]\r\nREGION=46\r\n");
        QCOMPARE(run.window.ReferenceDir, spr + "/");
        QCOMPARE(run.window.CBreg->count(), 4); // reloaded from there
        QtWidget(run.window.BitBtn2)->click();
        QCOMPARE(ReadFile(run.dir.file("Sel_ok.prm")).substr(0, 16),
                 std::string(run.window.ShownLines.front().substr(0, 14)) + "\r\n");
    }

    void commandLineRegionWinsOverTheSavedOne()
    {
        Running run("46", "45");
        InSettings(run, [&](TfmConf &dialog) {
            QCOMPARE(QtWidget(dialog.CBreg)->currentText(), QStringLiteral("Московская область  (46)"));
            dialog.CBreg->setCurrentIndex(3);
            QtWidget(dialog.Bzap)->click();
        });
        QCOMPARE(run.window.SettingsAccessor.read(datafiles::kSavedRegionSetting, "x"), std::string("79"));
        QCOMPARE(QtWidget(run.window.CBreg)->currentText(), QStringLiteral("Город Москва  (45)"));
    }

    void saveWhoseFirstWriteFailsKeepsTheDialogOpen()
    {
        Running run("46");
        ::unlink(run.dir.file("ter_pick.ini").c_str());
        QCOMPARE(::mkdir(run.dir.file("ter_pick.ini").c_str(), 0755), 0); // cannot be written
        const auto rowsBefore = run.window.LB->count();
        InSettings(run, [&](TfmConf &dialog) {
            QtWidget(dialog.Edirsp)->setText("/elsewhere/");
            QtWidget(dialog.Bzap)->click();
            QVERIFY(QtWidget(&dialog)->isVisible());
            QCOMPARE(run.answerer.messages.last(),
                     QString("test_settingsdialog|Unable to write to %1.").arg(run.dir.file("ter_pick.ini").c_str()));
        });
        QCOMPARE(run.window.ReferenceDir, std::string("/elsewhere/"));
        QCOMPARE(run.window.LB->count(), rowsBefore); // no reload
    }

    void exitWritesNothing()
    {
        Running run("46");
        const std::string before = ReadFile(run.dir.file("ter_pick.ini"));
        InSettings(run, [&](TfmConf &dialog) {
            QtWidget(dialog.Edirsp)->setText("/elsewhere/");
            QtWidget(dialog.Bexit)->click();
            QVERIFY(!QtWidget(&dialog)->isVisible());
        });
        QCOMPARE(ReadFile(run.dir.file("ter_pick.ini")), before);
        QCOMPARE(run.window.ReferenceDir, run.dir.path() + "/");
        // The label "Район:" opens the dialog too.
        bool opened = false;
        run.answerer.queue([&](QWidget *modal) {
            opened = dynamic_cast<TfmConf *>(ui::DialogOf(modal)) != nullptr;
            static_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseClick(QtWidget(run.window.Label2), Qt::LeftButton);
        QVERIFY(opened);
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "test_settingsdialog.moc"
