// The lookup window's layout and its activation sequence.
#include "windowtest.h"

#include "datafiles/cachefile.h"
#include "datafiles/classifierparts.h"
#include "datafiles/safefile.h"
#include "datafiles/fileerror.h"
#include "ui/dialogs.h"
#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace windowtest;

namespace {

std::vector<std::string> Classifier()
{
    std::vector<std::string> lines = testsupport::Classifier({"46000000000000", "46202000000000", "46202501000000",
                                                              "46241000000000", "46241501000000", "45000000000000",
                                                              "45263000000000"});
    lines.push_back(Line("01000000000000", "алтайский край")); // in small letters
    lines.push_back(testsupport::Classifier({"79000000000000"}).front());
    return lines;
}

// What the user and the handlers see after the activation.
struct Started
{
    QStringList regions, districts;
    int region = -1, district = -1;
    std::vector<std::string> classifier, shown, work, rows;
    bool operator==(const Started &) const = default;
};

Started Capture(const TfmMain &window)
{
    Started s;
    s.regions = ShownItems(window.CBreg);
    s.districts = ShownItems(window.CBray);
    s.region = QtWidget(window.CBreg)->currentIndex();
    s.district = QtWidget(window.CBray)->currentIndex();
    s.classifier = window.ClassifierLines.toStrings();
    s.shown = window.ShownLines.toStrings();
    s.work = window.WorkList.toStrings();
    for (int i = 0; i < window.LB->count(); ++i)
        s.rows.emplace_back(window.LB->row(i).bytes());
    return s;
}

Started StartOnce(const std::string &parameter1 = {})
{
    TfmMain window(parameter1);
    ShowAndActivate(window);
    Started s = Capture(window);
    window.close();
    return s;
}

// The files the starts keep in the user's cache directory (HOME is the test's own).
std::string StartCacheDir()
{
    return std::string(std::getenv("HOME")) + "/.cache/ter_pick";
}

std::vector<std::string> StartCacheFiles()
{
    std::vector<std::string> files;
    const QDir dir(QString::fromStdString(StartCacheDir()));
    for (const QString &name : dir.entryList({"start-*.bin"}, QDir::AllEntries | QDir::System | QDir::Hidden))
        files.push_back(StartCacheDir() + "/" + name.toStdString());
    return files;
}

// A kept start's file taken apart, and put together again under a checksum of its own.
struct KeptFile
{
    explicit KeptFile(const std::string &path)
        : path(path)
    {
        const std::string bytes = testsupport::ReadFile(path);
        const size_t magicEnd = bytes.find('\n') + 1;
        const size_t identityEnd = bytes.find('\n', magicEnd);
        magic = bytes.substr(0, magicEnd);
        identity = bytes.substr(magicEnd, identityEnd - magicEnd);
        payload = bytes.substr(identityEnd + 1, bytes.size() - identityEnd - 1 - 8);
    }
    void write() const { datafiles::CacheFile(path, magic, std::uint64_t(64) << 20).store(identity, payload); }
    void replace(const std::string &from, const std::string &to)
    {
        const size_t at = payload.find(from);
        QVERIFY(at != std::string::npos);
        payload.replace(at, from.size(), to);
    }

    std::string path, magic, identity, payload;
};

void RemoveStartCaches()
{
    for (const std::string &file : StartCacheFiles())
        QDir().remove(QString::fromStdString(file)) || QDir(QString::fromStdString(file)).removeRecursively();
}

// A start directory on the fixture classifier with region 46 saved, and what its first
// start showed and kept.
struct FirstStart
{
    FirstStart()
    {
        dir.writeClassifier(Classifier());
        dir.writeSettings(dir.path(), "46");
        RemoveStartCaches();
        fresh = StartOnce();
        const std::vector<std::string> files = StartCacheFiles();
        if (files.size() == 1) {
            path = files[0];
            kept = testsupport::ReadFile(path);
        }
    }

    StartDirectory dir;
    Started fresh;
    std::string path, kept;
};

// Region 46's lines in two places with region 45 between, a region " 4" whose second line,
// trimmed, shows a code of region 46, and CR LF, LF and CR line ends.
std::string ScatteredClassifier(const QString &moscow = QStringLiteral("Город Москва"))
{
    return Line("46000000000000", "Московская область") + "\r\n" + Line("46202000000000", "Волоколамский район", " р-н")
        + "\n" + Line("45000000000000", moscow) + "\r\n" + Line("45263000000000", "Восточный") + "\r"
        + Line("46202501000000", "г Волоколамск") + "\r\n" + Line(" 4000000000000", "Сдвинутый") + "\r\n" + " "
        + Line("46202804004000", "д Шаховская") + "\r\n" + Line("01000000000000", "алтайский край") + "\r\n";
}

// While it lives, a start plans the parts of a file written two seconds ago or more, as the
// program does; the tests around it ask for more, as they start again and again on files
// they have just written.
struct PartsAsInTheProgram
{
    PartsAsInTheProgram()
        : before(datafiles::SettledSeconds())
    {
        datafiles::SetSettledSeconds(2);
    }
    ~PartsAsInTheProgram() { datafiles::SetSettledSeconds(before); }
    double before;
};

// The classifier of dir written an hour ago, which a kept start may then read in parts.
void WrittenAnHourAgo(const StartDirectory &dir)
{
    QVERIFY(testsupport::SetModifiedSecondsAgo(dir.file("okato.spr"), 3600));
}

// The lines of lines whose first two characters are one of regions.
std::vector<std::string> LinesOf(const std::string &text, const std::vector<std::string> &regions)
{
    std::vector<std::string> out;
    for (const std::string_view line : datafiles::SplitLines(text)) {
        if (std::find(regions.begin(), regions.end(), line.substr(0, 2)) != regions.end())
            out.emplace_back(line);
    }
    return out;
}

// What a start shows and chooses: all of Started but the classifier's lines, and the result
// of choosing each row.
struct Shown
{
    Started started;
    std::vector<std::string> choices;
    bool operator==(const Shown &) const = default;
};

Shown StartAndChooseEach(const std::string &parameter1, std::vector<std::string> *classifier = nullptr)
{
    Shown shown;
    for (int row = 0;; ++row) {
        TfmMain window(parameter1);
        ShowAndActivate(window);
        if (row == 0) {
            shown.started = Capture(window);
            if (classifier)
                *classifier = shown.started.classifier;
            shown.started.classifier.clear();
        }
        if (row >= window.LB->count()) {
            window.close();
            return shown;
        }
        window.LB->setItemIndex(row);
        QtWidget(window.BitBtn2)->click();
        shown.choices.push_back(testsupport::ReadFile("Sel_ok.prm"));
    }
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
        const QStringList misplaced = MisplacedControls(*QtWidget(&window), forms::layout::kMainWindow,
                                                        {"Label1", "CBreg", "Label2", "CBray", "Button1", "LB", "EP",
                                                         "Bp", "Bpp", "CBfil", "CBsort", "Linf", "Bconf", "Brun",
                                                         "BitBtn2", "Bexit"});
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral(", "))));
        QVERIFY(!window.CBreg->isEnabled());
        QVERIFY(!window.Bpp->isEnabled());
        QVERIFY(window.Brun->isHidden());
        QCOMPARE(QtWidget(window.Bconf)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QtWidget(window.Bconf)->toolTip(), QStringLiteral("Настройка (F2)"));
        QVERIFY(QtWidget(window.BitBtn2)->font().bold() && QtWidget(window.Bexit)->font().bold()
                && QtWidget(window.Linf)->font().bold());
        // The list draws in what the layout's "Courier New" is drawn in here.
        QCOMPARE(QFontInfo(QtWidget(window.LB)->font()).family(),
                 QFontInfo(QFont(QStringLiteral("Courier New"))).family());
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

        QCOMPARE(ShownItems(window.CBreg),
                 QStringList({"алтайский край  (01)", "Город Москва  (45)", "Московская область  (46)",
                              "Республика Адыгея (Адыгея)  (79)"}));
        QCOMPARE(QtWidget(window.CBreg)->currentIndex(), 2);
        // The region itself, its district and its town; sorted, and none selected.
        QCOMPARE(ShownItems(window.CBray),
                 QStringList({"Волоколамский район  (46202)", "Дубна  (46241)", "Московская область  (46000)"}));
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
        QCOMPARE(::mkdir((dir.file("ter_pick.ini")).c_str(), 0755),
                 0); // CI runs as root: a directory cannot be written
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
        struct Case
        {
            std::function<void()> raise;
            QString shown;
        };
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

    void initTestCase()
    {
        // Starts of these tests read their files whole, whatever time they take.
        datafiles::SetSettledSeconds(1e9);
    }

    void aKeptStartOfASettledFileReadsOnlyTheLinesItUses()
    {
        PartsAsInTheProgram parts;
        // A region whose lines lie in two places, one whose rows show another region's
        // codes (its district lookup reads that region), none (the first region in the box's
        // order then), and one the file lacks.
        struct Case
        {
            const char *name;
            std::string parameter1;
            std::vector<std::string> regions;
        };
        const Case cases[] = {
            {"region 46", "46", {"46"}},
            {"region \" 4\"", " 4", {" 4", "46"}},
            {"no region", "", {"01"}},
            {"a region it lacks", "99", {"01"}},
        };
        for (const Case &c : cases) {
            StartDirectory dir;
            testsupport::WriteFile(dir.file("okato.spr"), ScatteredClassifier());
            WrittenAnHourAgo(dir);
            dir.writeSettings(dir.path(), "");
            RemoveStartCaches();
            std::vector<std::string> whole, read;
            const Shown fresh = StartAndChooseEach(c.parameter1, &whole);
            QCOMPARE(whole.size(), size_t(8));
            QVERIFY2(fresh.choices.size() >= 1, c.name);
            QVERIFY2(StartCacheFiles().size() == 1, c.name);
            QVERIFY2(StartAndChooseEach(c.parameter1, &read) == fresh, c.name);
            QCOMPARE(read, LinesOf(ScatteredClassifier(), c.regions));
        }
        // The district of the row whose line begins with a blank comes from region 46.
        StartDirectory dir;
        testsupport::WriteFile(dir.file("okato.spr"), ScatteredClassifier());
        WrittenAnHourAgo(dir);
        dir.writeSettings(dir.path(), "");
        RemoveStartCaches();
        const Shown fresh = StartAndChooseEach(" 4");
        QVERIFY(std::find(fresh.choices.begin(), fresh.choices.end(),
                          "46202804004000\r\n" + Cp("д Шаховская") + "\r\n" + Cp("Волоколамский район")
                              + std::string(21, ' ') + "\r\n")
                != fresh.choices.end());
    }

    void aKeptStartReadsTheWholeFileWhenItCannotProveItUnchanged()
    {
        PartsAsInTheProgram parts;
        // Each change is outside the lines of region 46, which the kept start reads, and
        // leaves the file's size and time of writing as they were: only its identity tells.
        const QString renamed = QStringLiteral("Город Мосвка");
        const std::string changed = ScatteredClassifier(renamed);
        struct Case
        {
            const char *name;
            std::function<void(const std::string &)> change;
        };
        const Case cases[] = {
            {"changed in place", [&](const std::string &path) { testsupport::WriteFile(path, changed); }},
            {"replaced under the same name",
             [&](const std::string &path) { QVERIFY(datafiles::ReplaceFile(path, changed, datafiles::Flush::None)); }},
        };
        for (const Case &c : cases) {
            StartDirectory dir;
            const std::string path = dir.file("okato.spr");
            testsupport::WriteFile(path, ScatteredClassifier());
            WrittenAnHourAgo(dir);
            dir.writeSettings(dir.path(), "46");
            RemoveStartCaches();
            const Shown fresh = StartAndChooseEach({});
            std::vector<std::string> read;
            QVERIFY2(StartAndChooseEach({}, &read) == fresh, c.name);
            QVERIFY2(read.size() == 3, c.name); // the parts alone

            const auto written = std::filesystem::last_write_time(std::filesystem::path(path));
            // Past the step of the file system's clock, as a later write is.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            c.change(path);
            std::filesystem::last_write_time(std::filesystem::path(path), written);
            std::vector<std::string> whole;
            const Shown after = StartAndChooseEach({}, &whole);
            QVERIFY2(after.started.regions.contains(renamed + "  (45)"), c.name);
            QVERIFY2(whole.size() == 8, c.name);
            QVERIFY2(after.choices == fresh.choices, c.name);
        }
    }

    void aRegionSavedAfterAKeptStartIsReadWhole()
    {
        PartsAsInTheProgram parts;
        StartDirectory dir;
        testsupport::WriteFile(dir.file("okato.spr"), ScatteredClassifier());
        WrittenAnHourAgo(dir);
        dir.writeSettings(dir.path(), "46");
        RemoveStartCaches();
        StartOnce();
        ModalAnswerer answerer;
        TfmMain window;
        ShowAndActivate(window);
        QCOMPARE(window.ClassifierLines.size(), size_t(3));
        bool saved = false;
        answerer.queue([&](QWidget *modal) {
            auto *dialog = dynamic_cast<TfmConf *>(ui::DialogOf(modal));
            QVERIFY(dialog);
            for (int i = 0; i < dialog->CBreg->count(); ++i) {
                if (dialog->CBreg->itemText(i).bytes() == Cp("Город Москва  (45)"))
                    dialog->CBreg->setCurrentIndex(i);
            }
            QtWidget(dialog->Bzap)->click();
            saved = true;
        });
        QtWidget(window.Bconf)->click();
        QVERIFY(saved);
        QCOMPARE(window.CurrentRegion, std::string("45"));
        QCOMPARE(window.ClassifierLines.size(), size_t(8));
        QCOMPARE(window.LB->count(), 2);
        window.LB->setItemIndex(0);
        QtWidget(window.BitBtn2)->click();
        QCOMPARE(testsupport::ReadFile("Sel_ok.prm").substr(0, 16), std::string("45263000000000\r\n"));
    }

    void aKeptStartShowsWhatAFreshOneMakes()
    {
        // Line ends of every kind, a region asked for, one the classifier lacks (the first
        // region's list then), and none.
        const std::vector<std::string> lines = Classifier();
        std::string crOnly;
        for (const std::string &line : lines)
            crOnly += line + "\r";
        struct Case
        {
            const char *name;
            std::string parameter1;
            bool crLineEnds;
        };
        const Case cases[] = {
            {"region 46", "46", false},
            {"region 46, CR line ends", "46", true},
            {"a region it lacks", "99", false},
            {"no region", "", false},
        };
        for (const Case &c : cases) {
            StartDirectory dir;
            if (c.crLineEnds)
                testsupport::WriteFile(dir.file("okato.spr"), crOnly);
            else
                dir.writeClassifier(lines);
            dir.writeSettings(dir.path(), "");
            RemoveStartCaches();

            const Started fresh = StartOnce(c.parameter1);
            QVERIFY2(!fresh.rows.empty(), c.name);
            const std::vector<std::string> files = StartCacheFiles();
            QVERIFY2(files.size() == 1, c.name);
            const std::string kept = testsupport::ReadFile(files[0]);
            QCOMPARE(StartOnce(c.parameter1), fresh);
            QCOMPARE(testsupport::ReadFile(files[0]), kept);
        }
    }

    void aKeptStartIsTakenOnlyForTheSameTextRegionAndCollation()
    {
        FirstStart first;
        QVERIFY(!first.path.empty());
        const Started &fresh = first.fresh;
        StartDirectory &dir = first.dir;
        const std::vector<std::string> files {first.path};

        // A file in its place, of the same identity, that says otherwise is believed: that
        // is how a start finds it is taken at all.
        KeptFile altered(files[0]);
        altered.replace(Cp("Московская область  (46)"), Cp("Носковская область  (46)"));
        altered.write();
        QVERIFY(StartOnce().regions.contains(QStringLiteral("Носковская область  (46)")));

        // Another file, another region asked for, or another collation: made anew.
        std::vector<std::string> changed = Classifier();
        changed.back()[20] = 'X';
        dir.writeClassifier(changed);
        QVERIFY(!StartOnce().regions.contains(QStringLiteral("Носковская область  (46)")));
        dir.writeClassifier(Classifier());
        QVERIFY(StartOnce().regions == fresh.regions);
        altered = KeptFile(files[0]);
        altered.replace(Cp("Московская область  (46)"), Cp("Носковская область  (46)"));
        altered.write();
        QCOMPARE(StartOnce("45").regions, fresh.regions);
        QVERIFY(altered.identity.find("locale=") != std::string::npos);
        altered.identity += ";another";
        altered.write();
        QCOMPARE(StartOnce(), fresh);
    }

    void aKeptStartOfAnotherTextOrOfAnUnreadableFileEndsAsAFreshStart()
    {
        FirstStart first;
        QVERIFY(!first.path.empty());
        const Started &fresh = first.fresh;
        const std::string &path = first.path, &kept = first.kept;
        StartDirectory &dir = first.dir;

        // The file under the same identity holds another text than the kept start was made
        // from (its size and hash come first): shown, then made anew before any input, and
        // kept in its place.
        KeptFile other(path);
        other.replace(other.payload.substr(4, 4), "9999");
        other.replace(Cp("Московская область  (46)"), Cp("Носковская область  (46)"));
        other.write();
        QCOMPARE(StartOnce(), fresh);
        QCOMPARE(testsupport::ReadFile(path), kept);

        // The file cannot be read once the kept start is shown: the error, and nothing to
        // choose from, as without the kept start.
        const int writer = ::open(dir.file("okato.spr").c_str(), O_WRONLY);
        QCOMPARE(::flock(writer, LOCK_EX), 0);
        {
            ModalAnswerer answerer;
            TfmMain window;
            ShowAndActivate(window);
            QTRY_COMPARE(answerer.messages.size(), 1);
            QCOMPARE(answerer.messages.first(),
                     QString("test_activation|Cannot open file %1.").arg(dir.file("okato.spr").c_str()));
            QCOMPARE(window.CurrentRegion, std::string("46"));
            QCOMPARE(window.CBreg->count(), 0);
            QCOMPARE(window.CBray->count(), 0);
            QCOMPARE(window.LB->count(), 0);
            QVERIFY(window.ClassifierLines.empty() && window.ShownLines.empty() && window.WorkList.empty());
            window.close();
        }
        ::close(writer);
        QCOMPARE(StartOnce(), fresh);
    }

    void aDamagedOrHostileKeptStartIsMadeAnew()
    {
        FirstStart first;
        QVERIFY(!first.path.empty());
        const Started &fresh = first.fresh;
        const std::string &path = first.path, &kept = first.kept;
        StartDirectory &dir = first.dir;
        std::string flipped = kept;
        flipped[kept.size() / 2] ^= 1;
        const std::string other = dir.file("other.bin");
        testsupport::WriteFile(other, kept);

        // Each case puts something in the file's place; the start shows the same and does not
        // hang, and where a regular file can be written, the kept start is written anew.
        struct Case
        {
            const char *name;
            std::function<void()> make;
            bool rewritten;
        };
        const Case cases[] = {
            {"cut short", [&] { testsupport::WriteFile(path, kept.substr(0, kept.size() / 2)); }, true},
            {"one bit changed", [&] { testsupport::WriteFile(path, flipped); }, true},
            {"foreign", [&] { testsupport::WriteFile(path, std::string(4096, '\x7f')); }, true},
            {"empty", [&] { testsupport::WriteFile(path, ""); }, true},
            {"1 TiB sparse",
             [&] {
                 testsupport::WriteFile(path, kept);
                 QVERIFY(testsupport::MakeSparse(path, 1LL << 40));
             },
             true},
            {"a FIFO", [&] { QCOMPARE(::mkfifo(path.c_str(), 0600), 0); }, false},
            {"a folder", [&] { QVERIFY(QDir().mkpath(QString::fromStdString(path))); }, false},
            {"a link to a kept start", [&] { QCOMPARE(::symlink(other.c_str(), path.c_str()), 0); }, true},
        };
        for (const Case &c : cases) {
            RemoveStartCaches();
            c.make();
            QCOMPARE(StartOnce(), fresh);
            if (c.rewritten)
                QVERIFY2(testsupport::ReadFile(path) == kept, c.name);
        }
        // The link itself was replaced, not the file it named.
        QCOMPARE(testsupport::ReadFile(other), kept);
        RemoveStartCaches();
    }

    void emptyClassifierLeavesEverythingEmpty()
    {
        // A file whose first byte is NUL holds an empty text, just as a file of zero bytes.
        for (const std::string &content : {std::string(),
                                           std::string("\0"
                                                       "46000000000000\r\n",
                                                       17)}) {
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
