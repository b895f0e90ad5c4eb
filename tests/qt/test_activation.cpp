// The lookup window's layout and its activation sequence.
#include "windowtest.h"

#include "datafiles/fileerror.h"
#include "ui/dialogs.h"
#include "ui/widgets.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace windowtest;

namespace {

std::vector<std::string> Classifier()
{
    return {
        Line("46000000000000", "Московская область"),
        Line("46202000000000", "Волоколамский район", " р-н"),
        Line("46202501000000", "г Волоколамск"),
        Line("46241000000000", "Дубна", " г"),
        Line("46241501000000", "ул Берёзовая (часть)"),
        Line("45000000000000", "Город Москва"),
        Line("45263000000000", "Восточный"),
        Line("01000000000000", "алтайский край"),
        Line("79000000000000", "Республика Адыгея (Адыгея)"),
    };
}

} // namespace

class ActivationTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void layoutNamesPositionsAndTabOrder()
    {
        TfmMain window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Терпоиск"));
        struct Control { const char *name; QRect geometry; };
        const Control controls[] = {
            {"Label1", {19, 10, 39, 13}},  {"CBreg", {64, 6, 205, 22}},   {"Label2", {27, 46, 34, 13}},
            {"CBray", {64, 44, 281, 22}},  {"Button1", {348, 44, 21, 22}}, {"LB", {12, 108, 549, 297}},
            {"EP", {13, 415, 121, 21}},    {"Bp", {143, 416, 75, 21}},     {"Bpp", {225, 416, 75, 21}},
            {"CBfil", {316, 416, 61, 17}}, {"CBsort", {436, 416, 125, 17}}, {"Linf", {153, 445, 5, 13}},
            {"Bconf", {18, 450, 23, 25}},  {"Brun", {46, 450, 27, 25}},    {"BitBtn2", {370, 446, 91, 25}},
            {"Bexit", {478, 446, 86, 25}},
        };
        for (const auto &c : controls) {
            auto *control = window.findChild<QWidget *>(QLatin1String(c.name));
            QVERIFY2(control, c.name);
            QCOMPARE(control->geometry(), c.geometry);
        }
        QVERIFY(!window.CBreg->isEnabled());
        QVERIFY(!window.Bpp->isEnabled());
        QVERIFY(window.Brun->isHidden());
        QCOMPARE(window.Bconf->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.Bconf->toolTip(), QStringLiteral("Настройка (F2)"));
        QVERIFY(window.BitBtn2->font().bold() && window.Bexit->font().bold() && window.Linf->font().bold());
        QCOMPARE(window.LB->font().family(), QStringLiteral("Courier New"));
        // The message label draws its text in red.
        window.Linf->setAutoText("Строка не найдена!");
        const QImage shot = window.Linf->grab().toImage();
        bool red = false;
        for (int y = 0; y < shot.height() && !red; ++y) {
            for (int x = 0; x < shot.width() && !red; ++x) {
                const QColor c = shot.pixelColor(x, y);
                red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        }
        QVERIFY(red);

        // The tab order, whole.
        QCOMPARE(TabChain(window.Brun, 11),
                 QList<QWidget *>({window.Bexit, window.LB, window.EP, window.Bp, window.Bpp, window.CBfil,
                                   window.BitBtn2, window.CBreg, window.CBray, window.Button1, window.CBsort}));
        QCOMPARE(window.focusWidget(), window.Bexit);
    }

    void fillsBothBoxesSortedWithTheSavedRegion()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        dir.writeSettings(dir.path(), "46");
        TfmMain window;
        ShowAndActivate(window);

        QCOMPARE(ShownItems(window.CBreg), QStringList({"алтайский край  (01)", "Город Москва  (45)",
                                                   "Московская область  (46)", "Республика Адыгея (Адыгея)  (79)"}));
        QCOMPARE(window.CBreg->currentIndex(), 2);
        // The region itself, its district and its town; sorted, and none selected.
        QCOMPARE(ShownItems(window.CBray), QStringList({"Волоколамский район  (46202)", "Дубна  (46241)",
                                                   "Московская область  (46000)"}));
        QCOMPARE(window.CBray->currentIndex(), -1);
        QCOMPARE(window.CBray->currentText(), QString());
        QCOMPARE(window.ReferenceDir, dir.path() + "/");
        QCOMPARE(window.CurrentRegion, std::string("46"));
        QCOMPARE(window.ClassifierLines.size(), Classifier().size());
    }

    void parameterOneWinsAndIsNotSaved()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        dir.writeSettings(dir.path() + "/", "46");
        const std::string before = testsupport::ReadFile(dir.file("ter_pick.ini"));
        TfmMain window("79");
        ShowAndActivate(window);
        QCOMPARE(window.CBreg->currentText(), QStringLiteral("Республика Адыгея (Адыгея)  (79)"));
        QCOMPARE(window.CBray->count(), 1);
        QCOMPARE(testsupport::ReadFile(dir.file("ter_pick.ini")), before);
    }

    void unknownRegionShowsTheFirstInBoxOrder()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        dir.writeSettings(dir.path(), "");
        for (const std::string param : {"", "011", "4"}) {
            TfmMain window(param);
            ShowAndActivate(window);
            QCOMPARE(window.CBreg->currentIndex(), 0);
            QCOMPARE(window.CBray->count(), 0);
            window.close();
        }
    }

    void firstStartCreatesSettingsAndFindsTheClassifierInTheStartDirectory()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        TfmMain window("45");
        ShowAndActivate(window);
        QCOMPARE(testsupport::ReadFile(dir.file("ter_pick.ini")),
                 "[PATH]\r\nSP=" + dir.path() + "\r\n\r\n[SAVE]\r\nREGION=\r\n");
        QCOMPARE(window.CBreg->currentText(), QStringLiteral("Город Москва  (45)"));
    }

    void fixedNamesMatchRegardlessOfCase()
    {
        StartDirectory dir;
        QCOMPARE(::mkdir((dir.file("spr")).c_str(), 0755), 0);
        dir.writeClassifier(Classifier(), "spr");
        ::rename(dir.file("spr/okato.spr").c_str(), dir.file("spr/OKATO.SPR").c_str());
        testsupport::WriteFile(dir.file("TER_PICK.INI"), "[PATH]\r\nSP=" + dir.file("spr") + "\r\n");
        TfmMain window("46");
        ShowAndActivate(window);
        QCOMPARE(window.CBreg->count(), 4);
        QVERIFY(!testsupport::Exists(dir.file("ter_pick.ini")));
    }

    void missingClassifierIsReportedOnce()
    {
        StartDirectory dir;
        dir.writeSettings(dir.file("nowhere"), "46");
        ModalAnswerer answerer;
        TfmMain window;
        ShowAndActivate(window);
        QTRY_COMPARE(answerer.messages.size(), 1);
        QTest::qWait(100); // closing the box must not run the sequence again
        QCOMPARE(answerer.messages, QStringList {"Information|Укажите в настройке путь к справочникам !!!"});
        QCOMPARE(window.CBreg->count(), 0);
        QCOMPARE(window.LB->count(), 0);
        QCOMPARE(window.focusWidget(), window.Bexit);
        QVERIFY(window.ClassifierLines.empty());
    }

    void settingsFileThatCannotBeCreatedIsAnError()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        QCOMPARE(::mkdir((dir.file("ter_pick.ini")).c_str(), 0755), 0); // CI runs as root: a directory cannot be written
        ModalAnswerer answerer;
        TfmMain window;
        ShowAndActivate(window);
        QTRY_COMPARE(answerer.messages.size(), 1);
        QCOMPARE(answerer.messages.first(),
                 QString("test_activation|Unable to write to %1.").arg(dir.file("ter_pick.ini").c_str()));
        QCOMPARE(window.CBreg->count(), 0);
        QVERIFY(window.ClassifierLines.empty());
        QCOMPARE(window.SettingsAccessor.path(), dir.file("ter_pick.ini")); // a later save reports this path
    }

    void settingsFileTooLargeIsRefusedAndNothingIsWritten()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        const std::string settings = dir.file("ter_pick.ini");
        testsupport::WriteFile(settings, "[SAVE]\r\nREGION=45\r\n");
        QVERIFY(testsupport::MakeSparse(settings, 1LL << 40)); // 1 TiB
        ModalAnswerer answerer;
        TfmMain window;
        ShowAndActivate(window);
        QTRY_COMPARE(answerer.messages.size(), 1);
        QCOMPARE(answerer.messages.first(), QString("test_activation|File too large to read %1.").arg(settings.c_str()));
        QVERIFY(window.ClassifierLines.empty());
        QCOMPARE(testsupport::SizeOf(settings), 1LL << 40);
        QCOMPARE(testsupport::Listing(dir.path()), (std::vector<std::string> {"okato.spr", "ter_pick.ini"}));
    }

    void classifierHeldForWritingCannotBeOpened()
    {
        StartDirectory dir;
        dir.writeClassifier(Classifier());
        dir.writeSettings(dir.path(), "");
        const int writer = ::open(dir.file("okato.spr").c_str(), O_WRONLY);
        QCOMPARE(::flock(writer, LOCK_EX), 0);
        ModalAnswerer answerer;
        TfmMain window("45");
        ShowAndActivate(window);
        QTRY_COMPARE(answerer.messages.size(), 1);
        ::close(writer);
        QCOMPARE(answerer.messages.first(),
                 QString("test_activation|Cannot open file %1.").arg(dir.file("okato.spr").c_str()));
        QCOMPARE(window.CurrentRegion, std::string("45")); // parameter 1 applied, boxes untouched
        QCOMPARE(window.CBreg->count(), 0);
    }

    void shortLinesAreTrimmedWholeBeforeTheirRegionIsCompared()
    {
        // "г" with blanks after it is the region "г" once trimmed, and a town by its suffix.
        StartDirectory dir;
        dir.writeClassifier({Line("46000000000000", "Московская область"), Cp("г") + "   ", " " + Cp("г") + "\t"});
        dir.writeSettings(dir.path(), "46");
        TfmMain window(Cp("г"));
        ShowAndActivate(window);
        QCOMPARE(ShownItems(window.CBray), QStringList({"  (г)", "  (г)"}));
    }

    void handlerErrorsReachTheBoxOnlyInOurWords()
    {
        struct Case { std::function<void()> raise; QString shown; };
        const Case cases[] = {
            {[] { throw datafiles::FileError("Not enough memory to read /spr/okato.spr"); },
             "Not enough memory to read /spr/okato.spr."},
            {[] { throw std::bad_alloc(); }, "Out of memory."},
            {[] { throw std::out_of_range("basic_string::substr: __pos (which is 9) > this->size()"); },
             "The action could not be completed."},
            {[] { throw 42; }, "The action could not be completed."},
        };
        ModalAnswerer answerer;
        QStringList expected;
        for (const auto &c : cases) {
            ui::RunHandler(c.raise);
            expected << "test_activation|" + c.shown;
        }
        QCOMPARE(answerer.messages, expected);
    }

    void emptyClassifierLeavesEverythingEmpty()
    {
        // A file whose first byte is NUL holds an empty text, just as a file of zero bytes.
        for (const std::string &content : {std::string(), std::string("\0" "46000000000000\r\n", 17)}) {
            StartDirectory dir;
            testsupport::WriteFile(dir.file("okato.spr"), content);
            dir.writeSettings(dir.path(), "46");
            TfmMain window;
            ShowAndActivate(window);
            QVERIFY(window.ClassifierLines.empty());
            QCOMPARE(window.CBreg->count(), 0);
            QCOMPARE(window.CBreg->currentIndex(), -1);
            QCOMPARE(window.LB->count(), 0);
            window.close();
        }
    }
};

QTEST_MAIN(ActivationTest)
#include "test_activation.moc"
