// The first start in a directory without a classifier of its own, with the national
// classifier installed beside the program: this test runs from a scratch prefix's bin, and
// <prefix>/share/ter-pick/okato.spr is the committed subset of the real classifier.
#include "windowtest.h"

#include "datafiles/shippedclassifier.h"
#include "forms/fMain.h"

#include <QTest>

#include <cstdio>
#include <sys/stat.h>

using namespace windowtest;

namespace {

const std::string kShippedDir = SCRATCH_PREFIX "/share/ter-pick";
const std::string kShipped = kShippedDir + "/okato.spr";

std::string NewSettings(const std::string &sp)
{
    return "[PATH]\r\nSP=" + sp + "\r\n\r\n[SAVE]\r\nREGION=\r\n";
}

// Moves the shipped classifier away while it lives.
struct ShippedClassifierAway
{
    ShippedClassifierAway() { QVERIFY(std::rename(kShipped.c_str(), (kShipped + ".away").c_str()) == 0); }
    ~ShippedClassifierAway() { std::rename((kShipped + ".away").c_str(), kShipped.c_str()); }
};

const QString kMissing = QStringLiteral("Information|Укажите в настройке путь к справочникам !!!");

} // namespace

class FirstStartTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void theShippedClassifierIsFoundFromTheProgram()
    {
        QCOMPARE(datafiles::ShippedClassifierDirectory(), kShippedDir);
        ShippedClassifierAway away;
        QCOMPARE(datafiles::ShippedClassifierDirectory(), std::string());
    }

    void freshDirectoryStartsOnTheShippedClassifier()
    {
        StartDirectory dir;
        ModalAnswerer answerer;
        TfmMain window("45");
        ShowAndActivate(window);
        QCOMPARE(testsupport::ReadFile(dir.file("ter_pick.ini")), NewSettings(kShippedDir));
        QCOMPARE(window.ReferenceDir, kShippedDir + "/");
        QCOMPARE(ShownItems(window.CBreg),
                 QStringList({"Город Москва столица Российской Федераци  (45)", "Камчатский край  (30)",
                              "Республика Ингушетия*  (26)"}));
        QCOMPARE(QtWidget(window.CBreg)->currentIndex(), 0);
        QCOMPARE(window.LB->count(), 477);
        QCOMPARE(answerer.messages, QStringList());
        // A directory named okato.spr is no classifier of the start directory's own.
        StartDirectory other;
        QCOMPARE(::mkdir(other.file("okato.spr").c_str(), 0755), 0);
        TfmMain second;
        ShowAndActivate(second);
        QCOMPARE(testsupport::ReadFile(other.file("ter_pick.ini")), NewSettings(kShippedDir));
    }

    void ownClassifierInAnyLetterCaseKeepsTheStartDirectory()
    {
        StartDirectory dir;
        testsupport::WriteFile(dir.file("OKATO.Spr"), Line("46000000000000", "Московская область"));
        TfmMain window;
        ShowAndActivate(window);
        QCOMPARE(testsupport::ReadFile(dir.file("ter_pick.ini")), NewSettings(dir.path()));
        QCOMPARE(ShownItems(window.CBreg), QStringList({"Московская область  (46)"}));
    }

    void existingSettingsAreNeverTouched()
    {
        StartDirectory dir;
        dir.writeSettings(dir.file("nowhere"), "45");
        const std::string before = testsupport::ReadFile(dir.file("ter_pick.ini"));
        ModalAnswerer answerer;
        TfmMain window;
        ShowAndActivate(window);
        QTRY_COMPARE(answerer.messages, QStringList {kMissing});
        QCOMPARE(testsupport::ReadFile(dir.file("ter_pick.ini")), before);
    }

    void withoutTheShippedClassifierTheStartDirectoryStays()
    {
        ShippedClassifierAway away;
        StartDirectory dir;
        ModalAnswerer answerer;
        TfmMain window;
        ShowAndActivate(window);
        QTRY_COMPARE(answerer.messages, QStringList {kMissing});
        QCOMPARE(testsupport::ReadFile(dir.file("ter_pick.ini")), NewSettings(dir.path()));
    }
};

QTEST_MAIN(FirstStartTest)
#include "test_firststart.moc"
