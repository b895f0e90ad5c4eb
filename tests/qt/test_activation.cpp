// The lookup window's layout and its activation sequence.
#include "windowtest.h"

#include "datafiles/fileerror.h"
#include "ui/dialogs.h"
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
        QCOMPARE(QtWidget(&window)->windowTitle(), QStringLiteral("Терпоиск"));
        // Every control where the table says.
        const char *const names[] = {"Label1", "CBreg", "Label2", "CBray", "Button1", "LB", "EP", "Bp", "Bpp",
                                     "CBfil", "CBsort", "Linf", "Bconf", "Brun", "BitBtn2", "Bexit"};
        for (const char *name : names) {
            const forms::ControlLayout *design = forms::FindControl(forms::layout::kMainWindow, name);
            QVERIFY2(design, name);
            auto *control = QtWidget(&window)->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control, name);
            QCOMPARE(control->geometry(),
                     QRect(design->place.left, design->place.top, design->place.width, design->place.height));
        }
        QVERIFY(!window.CBreg->isEnabled());
        QVERIFY(!window.Bpp->isEnabled());
        QVERIFY(window.Brun->isHidden());
        QCOMPARE(QtWidget(window.Bconf)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QtWidget(window.Bconf)->toolTip(), QStringLiteral("Настройка (F2)"));
        QVERIFY(QtWidget(window.BitBtn2)->font().bold() && QtWidget(window.Bexit)->font().bold()
                && QtWidget(window.Linf)->font().bold());
        QCOMPARE(QtWidget(window.LB)->font().family(), QStringLiteral("Courier New"));
        // The message label draws its text in red.
        window.Linf->setAutoText("Строка не найдена!");
        const QImage shot = QtWidget(window.Linf)->grab().toImage();
        bool red = false;
        for (int y = 0; y < shot.height() && !red; ++y) {
            for (int x = 0; x < shot.width() && !red; ++x) {
                const QColor c = shot.pixelColor(x, y);
                red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        }
        QVERIFY(red);

        // The tab order, whole.
        QCOMPARE(TabChain(QtWidget(window.Brun), 11),
                 QList<QWidget *>({QtWidget(window.Bexit), QtWidget(window.LB), QtWidget(window.EP),
                                   QtWidget(window.Bp), QtWidget(window.Bpp), QtWidget(window.CBfil),
                                   QtWidget(window.BitBtn2), QtWidget(window.CBreg), QtWidget(window.CBray),
                                   QtWidget(window.Button1), QtWidget(window.CBsort)}));
        QCOMPARE(QtWidget(&window)->focusWidget(), QtWidget(window.Bexit));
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
        QCOMPARE(QtWidget(window.CBreg)->currentIndex(), 2);
        // The region itself, its district and its town; sorted, and none selected.
        QCOMPARE(ShownItems(window.CBray), QStringList({"Волоколамский район  (46202)", "Дубна  (46241)",
                                                   "Московская область  (46000)"}));
        QCOMPARE(QtWidget(window.CBray)->currentIndex(), -1);
        QCOMPARE(QtWidget(window.CBray)->currentText(), QString());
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
        QCOMPARE(QtWidget(window.CBreg)->currentText(), QStringLiteral("Республика Адыгея (Адыгея)  (79)"));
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
            QCOMPARE(QtWidget(window.CBreg)->currentIndex(), 0);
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
        QCOMPARE(QtWidget(window.CBreg)->currentText(), QStringLiteral("Город Москва  (45)"));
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
        QCOMPARE(QtWidget(&window)->focusWidget(), QtWidget(window.Bexit));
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
            QCOMPARE(QtWidget(window.CBreg)->currentIndex(), -1);
            QCOMPARE(window.LB->count(), 0);
            window.close();
        }
    }
};

QTEST_MAIN(ActivationTest)
#include "test_activation.moc"
