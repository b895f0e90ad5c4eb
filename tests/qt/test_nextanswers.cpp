// The handlers driven with the next answers queued in place of the message boxes and the
// file dialog (forms/toolkit.h): no box or file dialog is shown, and each answer is used
// once.
#include "windowtest.h"

#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "forms/fConf.h"
#include "forms/fMain.h"
#include "forms/toolkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace windowtest;

namespace {

std::vector<std::string> Classifier()
{
    return {
        Line("46000000000000", "Московская область"),
        Line("46202000000000", "Волоколамский район", " р-н"),
        Line("45000000000000", "Город Москва"),
    };
}

// Counts, application-wide, the file dialogs shown.
class FileDialogShows : public QObject
{
public:
    FileDialogShows() { qApp->installEventFilter(this); }
    ~FileDialogShows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QFileDialog *>(watched))
            ++count;
        return false;
    }
};

// Runs act while the settings dialog, opened with the lookup window's button, is open;
// closes it afterwards if act did not.
void InSettings(RunningWindow &run, const std::function<void(TfmConf &)> &act)
{
    bool ran = false;
    run.answerer.queue([&](QWidget *modal) {
        auto *dialog = dynamic_cast<TfmConf *>(ui::DialogOf(modal));
        QVERIFY2(dialog, "the settings dialog did not open");
        ran = true;
        act(*dialog);
        if (QtWidget(dialog)->isVisible())
            dialog->reject();
    });
    QtWidget(run.window.Bconf)->click();
    QVERIFY(ran);
    QCOMPARE(run.window.fmConf, nullptr);
}

// The boxes answered since the last call, as "Info|text" or "Error|text".
QStringList AnsweredBoxes()
{
    QStringList boxes;
    for (const auto &box : ui::TakeAnsweredBoxes())
        boxes << QString(box.kind == ui::BoxKind::Info ? "Info|" : "Error|") + QString::fromStdString(box.text.bytes());
    return boxes;
}

} // namespace

class NextAnswersTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Every answer a test queued was used.
        QCOMPARE(ui::ClearNextAnswers(), 0);
        QVERIFY(NoTopLevelWindowsLeft());
    }

    void browseWithBosnAndF4ConfirmedAndCancelled()
    {
        RunningWindow run(Classifier(), "46");
        QCOMPARE(::mkdir(run.dir.file("spr").c_str(), 0755), 0);
        const std::string start = run.dir.path() + "/";
        const std::string cwd = datafiles::CurrentDirectory();
        FileDialogShows shows;
        InSettings(run, [&](TfmConf &dialog) {
            struct Case
            {
                const char *name;
                std::function<void()> browse;
                std::string startFolder; // the field's folder part
                std::optional<std::string> answer;
                std::string expected;
            };
            const auto bosn = [&] { QtWidget(dialog.Bosn)->click(); };
            const auto f4 = [&] {
                dialog.Bzap->setFocus();
                QTest::keyClick(QtWidget(dialog.Bzap), Qt::Key_F4);
            };
            const std::string dir = run.dir.path(), spr = run.dir.file("spr");
            const Case cases[] = {
                {"Bosn, confirmed", bosn, dir, spr, spr + "/"},
                {"Bosn, cancelled", bosn, spr, std::nullopt, spr + "/"},
                {"F4, confirmed", f4, spr, dir, start},
                {"F4, cancelled", f4, dir, std::nullopt, start},
                {"Bosn, confirmed at the root", bosn, dir, std::string("/"), "/"},
            };
            for (const Case &c : cases) {
                dialog.Ltest->setAutoText("x");
                ui::SetNextOpenDialogAnswer(c.answer ? std::optional(textutil::PathBytes(*c.answer)) : std::nullopt);
                c.browse();
                QVERIFY2(dialog.Edirsp->path().bytes() == c.expected, c.name);
                QCOMPARE(QtWidget(dialog.Edirsp)->text(), QString::fromStdString(c.expected));
                QVERIFY2(QtWidget(dialog.Ltest)->text().isEmpty(), c.name);
                QCOMPARE(datafiles::CurrentDirectory(), cwd);

                // The handler's set-up reached the dialog.
                const auto setups = ui::TakeAnsweredOpenDialogs();
                QCOMPARE(setups.size(), size_t(1));
                QCOMPARE(setups[0].filters, std::vector<textutil::Utf8Text>({"Выполняемые (*.EXE)", "Dbase (*.DBF *.DBT *.MDX)",
                                                                      "TST (*.TST)", "REZ (*.REZ)"}));
                QCOMPARE(setups[0].selectedFilter, 1);
                QCOMPARE(setups[0].fileName, textutil::Utf8Text("Default"));
                QVERIFY2(setups[0].startFolder.bytes() == c.startFolder, c.name);
            }
        });
        QCOMPARE(shows.count, 0);
        QCOMPARE(run.answerer.unanswered, 0);
        QVERIFY(run.answerer.messages.isEmpty());
        // The browse alone saves nothing.
        QCOMPARE(run.window.ReferenceDir, start);
    }

    void missingClassifierIsToldInBothWindows()
    {
        // The lookup window tells it while it activates, the settings dialog again.
        ui::SetNextBoxAnswer();
        RunningWindow run(std::nullopt, "46");
        QCOMPARE(AnsweredBoxes(), QStringList({"Info|Укажите в настройке путь к справочникам !!!"}));
        QCOMPARE(run.window.LB->count(), 0);

        ui::SetNextBoxAnswer();
        InSettings(run, [&](TfmConf &dialog) {
            QCOMPARE(AnsweredBoxes(), QStringList({"Info|Укажите и сохраните путь к справочникам (okato.spr) !!!"}));
            QCOMPARE(dialog.CBreg->count(), 0);
        });
        QVERIFY(run.answerer.messages.isEmpty());
    }

    void failingSaveShowsTheErrorBoxAndKeepsTheDialogOpen()
    {
        RunningWindow run(Classifier(), "46");
        ::unlink(run.dir.file("ter_pick.ini").c_str());
        QCOMPARE(::mkdir(run.dir.file("ter_pick.ini").c_str(), 0755), 0); // cannot be written
        InSettings(run, [&](TfmConf &dialog) {
            ui::SetNextBoxAnswer();
            QtWidget(dialog.Bzap)->click();
            QVERIFY(QtWidget(&dialog)->isVisible());
            QCOMPARE(AnsweredBoxes(),
                     QStringList({QString("Error|Unable to write to %1.").arg(run.dir.file("ter_pick.ini").c_str())}));
        });
        QVERIFY(run.answerer.messages.isEmpty());
    }

    void eachAnswerServesOneBoxOrDialog()
    {
        // Two boxes with one answer: the second is shown as usual.
        ModalAnswerer answerer;
        ui::SetNextBoxAnswer();
        ui::InfoMessage("  Первое \r\n");
        ui::InfoMessage("Второе");
        QCOMPARE(AnsweredBoxes(), QStringList({"Info|Первое"}));
        QCOMPARE(answerer.messages, QStringList({"Information|Второе"}));
        QVERIFY(AnsweredBoxes().isEmpty());

        // The error box as well; with the full stop it gets.
        ui::SetNextBoxAnswer();
        try {
            throw datafiles::FileError("Cannot open file x");
        } catch (...) {
            ui::ShowCurrentError();
        }
        QCOMPARE(AnsweredBoxes(), QStringList({"Error|Cannot open file x."}));

        // Queued dialog answers come in their order.
        ui::SetNextOpenDialogAnswer(textutil::PathBytes("/a"));
        ui::SetNextOpenDialogAnswer(std::nullopt);
        ui::OpenDialogSetup setup;
        setup.startFolder = textutil::PathBytes("/b");
        QCOMPARE(ui::RunOpenDialog(setup), std::optional<textutil::PathBytes>("/a"));
        QCOMPARE(ui::RunOpenDialog(setup), std::optional<textutil::PathBytes>());
        QCOMPARE(ui::TakeAnsweredOpenDialogs().size(), size_t(2));

        // Answers left over are counted and dropped.
        ui::SetNextBoxAnswer();
        ui::SetNextOpenDialogAnswer(std::nullopt);
        QCOMPARE(ui::ClearNextAnswers(), 2);
        ui::InfoMessage("Третье");
        QCOMPARE(answerer.messages.last(), QStringLiteral("Information|Третье"));
        QVERIFY(AnsweredBoxes().isEmpty());
        QCOMPARE(answerer.unanswered, 0);
    }
};

QTEST_MAIN(NextAnswersTest)
#include "test_nextanswers.moc"
