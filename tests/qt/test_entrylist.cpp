// The entry list (rebuild, filter, order, district) and search.
#include "windowtest.h"

#include "ui/codepage.h"
#include "forms/fMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace windowtest;

namespace {

QStringList Rows(const TfmMain &window)
{
    QStringList rows;
    for (int i = 0; i < window.LB->count(); ++i)
        rows << ui::ToDisplay(window.LB->row(i).bytes());
    return rows;
}

QStringList Codes(const TfmMain &window)
{
    QStringList codes;
    for (int i = 0; i < window.LB->count(); ++i)
        codes << QString::fromStdString(std::string(window.LB->row(i).bytes().substr(0, 14))).trimmed();
    return codes;
}

void PickDistrict(TfmMain &window, const QString &code)
{
    for (int i = 0; i < window.CBray->count(); ++i) {
        if (static_cast<QComboBox *>(QtWidget(window.CBray))->itemText(i).endsWith("(" + code + ")")) {
            window.CBray->setCurrentIndex(i);
            emit QtWidget(window.CBray)->activated(i); // what a user's pick raises
            return;
        }
    }
    QFAIL("no such district");
}

std::vector<std::string> Region46()
{
    return {
        Line("46000000000000", "Московская область"),
        Line("46202000000000", "Волоколамский район", " р-н"),
        Line("46202804004000", "д Александровка"),
        Line("46202501000000", "г Волоколамск"),
        Line("46205000000000", "Воскресенский район", " р-н"),
        Line("46205804002000", "д Александровка"),
        Line("46205804010000", "д ёлкино"),
        Line("46205804011000", "д Ёлкино"),
        "4620580401", // a short line: a name of 40 blanks
        Line("45000000000000", "Город Москва"),
    };
}

} // namespace

class EntryListTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void namesThenCodesAndCodeOrder()
    {
        RunningWindow run(Region46(), "46");
        TfmMain &window = run.window;

        // В before г; equal names in code order; the short line first.
        QCOMPARE(Codes(window),
                 QStringList({"4620580401", "46202000000000", "46205000000000", "46202501000000", "46202804004000",
                              "46205804002000", "46205804010000", "46205804011000", "46000000000000"}));
        QCOMPARE(Rows(window).at(3), QStringLiteral("46202501000000  г Волоколамск"));
        QCOMPARE(Rows(window).at(0), QStringLiteral("4620580401  "));
        QCOMPARE(Rows(window).at(1), QStringLiteral("46202000000000  Волоколамский район"));
        QCOMPARE(window.LB->itemIndex(), 0);
        QCOMPARE(QtWidget(&window)->focusWidget(), QtWidget(window.LB));
        for (const auto &line : window.ShownLines)
            QVERIFY(line.size() <= 54);

        window.CBsort->setChecked(true); // raises its click event
        QCOMPARE(Codes(window),
                 QStringList({"46000000000000", "46202000000000", "46202501000000", "46202804004000", "46205000000000",
                              "46205804002000", "4620580401", "46205804010000", "46205804011000"}));
        QCOMPARE(std::string(window.ShownLines[1]), Region46().at(1)); // the line as read, tail and all
        window.CBsort->setChecked(false);
        QCOMPARE(Codes(window).at(1), QStringLiteral("46202000000000"));
    }

    // A file of line ends alone, or with them around a region's lines: each empty line is a
    // row of two spaces when no region is in force, in either order, and chosen as such; the
    // region's rows stand as they would without them.
    void fileOfLineEnds()
    {
        constexpr int kEnds = 2000;
        struct Case
        {
            const char *name;
            std::string end;
            int linesPerEnd;
        };
        const Case cases[] = {{"LF", "\n", 1}, {"CR", "\r", 1}, {"CR LF", "\r\n", 1}, {"CR CR LF", "\r\r\n", 2}};
        for (const auto &c : cases) {
            std::string ends;
            for (int i = 0; i < kEnds; ++i)
                ends += c.end;
            {
                StartDirectory dir;
                testsupport::WriteFile(dir.file("okato.spr"), ends);
                dir.writeSettings(dir.path(), "46");
                TfmMain window;
                ShowAndActivate(window);
                QCOMPARE(window.CBreg->count(), 0);
                QCOMPARE(window.CurrentRegion, std::string());
                QCOMPARE(window.LB->count(), kEnds * c.linesPerEnd);
                QCOMPARE(window.ShownLines.size(), size_t(kEnds * c.linesPerEnd));
                for (const int row : {0, 1, kEnds * c.linesPerEnd - 1})
                    QCOMPARE(window.LB->row(row).bytes(), std::string_view("  "));
                QCOMPARE(window.LB->itemIndex(), 0);
                window.CBsort->setChecked(true);
                QCOMPARE(window.LB->count(), kEnds * c.linesPerEnd);
                QCOMPARE(window.LB->row(kEnds * c.linesPerEnd - 1).bytes(), std::string_view("  "));
                window.LB->setItemIndex(kEnds - 1);
                QtWidget(window.BitBtn2)->click();
                QCOMPARE(testsupport::ReadFile(dir.file("Sel_ok.prm")), std::string("  \r\n\r\n\r\n"));
            }
            StartDirectory dir;
            const std::vector<std::string> region = Region46();
            std::string text = ends;
            for (const std::string &line : region)
                text += line + ends;
            testsupport::WriteFile(dir.file("okato.spr"), text);
            dir.writeSettings(dir.path(), "46");
            TfmMain window;
            ShowAndActivate(window);
            QCOMPARE(ShownItems(window.CBreg).size(), 2);
            QCOMPARE(Codes(window),
                     QStringList({"4620580401", "46202000000000", "46205000000000", "46202501000000", "46202804004000",
                                  "46205804002000", "46205804010000", "46205804011000", "46000000000000"}));
            QCOMPARE(window.ClassifierLines.size(), (region.size() + 1) * size_t(kEnds * c.linesPerEnd));
            window.close();
        }
    }

    void districtAndClearDistrict()
    {
        RunningWindow run(Region46(), "46");
        TfmMain &window = run.window;

        // Button1 without a district does nothing: the selection is not reset.
        window.LB->setItemIndex(3);
        QtWidget(window.Button1)->click();
        QCOMPARE(window.LB->itemIndex(), 3);

        PickDistrict(window, "46202");
        QCOMPARE(window.DistrictFilter, std::string("46202"));
        QCOMPARE(Codes(window), QStringList({"46202000000000", "46202501000000", "46202804004000"}));
        PickDistrict(window, "46000");
        QCOMPARE(Codes(window), QStringList({"46000000000000"}));

        QtWidget(window.Button1)->click();
        QCOMPARE(QtWidget(window.CBray)->currentIndex(), -1);
        QCOMPARE(window.DistrictFilter, std::string());
        QCOMPARE(window.LB->count(), 9);
        QCOMPARE(window.CBray->count(), 3); // the rebuild leaves the box's items alone
    }

    void filterFoldsLatinCyrillicAndYo()
    {
        RunningWindow run(Region46(), "46");
        TfmMain &window = run.window;

        struct Case
        {
            QString text;
            QStringList codes;
        };
        const Case cases[] = {
            {"  волоКОЛАМ ", {"46202000000000", "46202501000000"}},
            {"ёлкино", {"46205804010000", "46205804011000"}}, // ё and Ё are е
            {"Ёлкино", {"46205804010000", "46205804011000"}},
            {"ЕЛКИНО", {"46205804010000", "46205804011000"}},
            {"д ел", {"46205804010000", "46205804011000"}},
            {"р-н", {"46202000000000", "46205000000000"}}, // after column 54
            {"580401", {"4620580401", "46205804010000", "46205804011000"}},
            {"нет такого", {}},
        };
        for (const auto &c : cases) {
            QtWidget(window.EP)->setText(c.text);
            window.CBfil->setChecked(false);
            window.CBfil->setChecked(true);
            QVERIFY(window.CBfil->isChecked());
            QCOMPARE(Codes(window), c.codes);
        }
        // Only blanks: no filtering, and the box stays checked.
        QtWidget(window.EP)->setText("   ");
        QtWidget(window.CBsort)->toggle();
        QVERIFY(window.CBfil->isChecked());
        QCOMPARE(window.LB->count(), 9);
        QCOMPARE(QtWidget(window.LB)->horizontalExtent() > 2, true);
    }

    // As people write it: е for ё, and in capitals. Search and filter alike.
    void yoIsYeInSearchAndFilter()
    {
        std::vector<std::string> lines = Region46();
        lines.push_back(Line("46205804020000", "х Берёзовка"));
        RunningWindow run(lines, "46");
        TfmMain &window = run.window;
        const QString row = QStringLiteral("46205804020000  х Берёзовка");
        for (const QString text : {"березовка", "БЕРЁЗОВКА", "БЕРЕЗОВКА", "берёзовка", "Х бер"}) {
            QtWidget(window.EP)->setText(text);
            window.LB->setItemIndex(0);
            QtWidget(window.Bp)->click();
            QVERIFY2(window.LB->itemIndex() >= 0 && Rows(window).at(window.LB->itemIndex()) == row, qPrintable(text));
            QCOMPARE(QtWidget(window.Linf)->text(), QString());

            window.CBfil->setChecked(false);
            window.CBfil->setChecked(true);
            QCOMPARE(Rows(window), QStringList({row}));
            window.CBfil->setChecked(false);
        }
    }

    // A pasted line of a file or cell of a spreadsheet brings its line end along: only
    // the first line goes into the edit, as a single-line Windows edit takes it.
    void pasteKeepsTheFirstLine()
    {
        std::vector<std::string> lines = Region46();
        lines.push_back(Line("46205804020000", "х Берёзовка"));
        RunningWindow run(lines, "46");
        TfmMain &window = run.window;
        QLineEdit &edit = *QtWidget(window.EP);
        struct Case
        {
            QString pasted, before;
            int from, to;
            QString after;
        };
        const Case cases[] = {
            {"Берёзовка\r\n", "", 0, 0, "Берёзовка"},
            {"Берёзовка\n", "", 0, 0, "Берёзовка"},
            {"Берёзовка\r", "", 0, 0, "Берёзовка"},
            {"Берёзовка\r\nвторая\r\n", "", 0, 0, "Берёзовка"},
            {"Берёзовка", "", 0, 0, "Берёзовка"},
            {"\r\nБерёзовка", "ab", 1, 1, "ab"}, // an empty first line
            {"x\ry", "ab", 1, 1, "axb"},         // into the middle, the rest kept
            {"x\n", "abc", 1, 2, "axc"},         // over a selection
        };
        for (const auto &c : cases) {
            edit.setText(c.before);
            edit.setSelection(c.from, c.to - c.from);
            if (c.from == c.to)
                edit.setCursorPosition(c.from);
            QGuiApplication::clipboard()->setText(c.pasted);
            edit.setFocus();
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit.text(), c.after);
        }

        // A read-only field shows what it is given, a path with a line feed in a name too.
        ui::qt::Edit path;
        path.setReadOnly(true);
        path.setText("/a\nb/");
        QCOMPARE(path.text(), QStringLiteral("/a\nb/"));

        // The pasted name is found.
        edit.clear();
        QGuiApplication::clipboard()->setText("Берёзовка\r\n");
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(QtWidget(window.Linf)->text(), QString());
        QCOMPARE(Rows(window).at(window.LB->itemIndex()), QStringLiteral("46205804020000  х Берёзовка"));
    }

    void filterSpringsBackWithoutText()
    {
        RunningWindow run(Region46(), "46");
        TfmMain &window = run.window;
        QtWidget(window.EP)->setText("ёлкино");
        QtWidget(window.CBfil)->click();
        QCOMPARE(window.LB->count(), 2);

        // Unchecking with an empty edit does not rebuild: the filtered rows stay.
        QtWidget(window.EP)->clear();
        QtWidget(window.CBfil)->click();
        QVERIFY(!window.CBfil->isChecked());
        QCOMPARE(window.LB->count(), 2);
        // Checking with an empty edit springs back at once.
        QtWidget(window.CBfil)->click();
        QVERIFY(!window.CBfil->isChecked());
        QCOMPARE(window.LB->count(), 2);
    }

    void horizontalExtentIsTheWidestRowPlusTwo()
    {
        RunningWindow run(Region46(), "77", "77"); // no header: the first region is shown
        TfmMain &window = run.window;
        int widest = 0;
        for (int i = 0; i < window.LB->count(); ++i)
            widest = std::max(widest, window.LB->textWidth(window.LB->row(i)));
        QCOMPARE(QtWidget(window.LB)->horizontalExtent(), widest + 2);
        // Each byte is measured when a row first holds it: texts of bytes no row held, and
        // the same texts once the font changes, measure as the font does.
        QListView &list = *QtWidget(window.LB);
        const auto measuresAsTheFont = [&] {
            for (const std::string &text : {std::string("46202501000000  x"), Cp(QStringLiteral("Ёлкино №7 «Щ» ~"))})
                QCOMPARE(window.LB->textWidth(textutil::Cp1251View(text)),
                         list.fontMetrics().horizontalAdvance(ui::ToDisplay(text)));
        };
        measuresAsTheFont();
        QFont larger = list.font();
        larger.setPointSize(larger.pointSize() * 2);
        list.setFont(larger);
        measuresAsTheFont();

        QtWidget(window.EP)->setText("нет такого");
        QtWidget(window.CBfil)->click();
        QCOMPARE(window.LB->count(), 0);
        QCOMPARE(QtWidget(window.LB)->horizontalExtent(), 2);
        QCOMPARE(window.LB->itemIndex(), -1);
    }

    void searchStateTable()
    {
        StartDirectory dir;
        dir.writeClassifier({
            Line("45000000000000", "Город Москва"),
            Line("45263000000000", "Восточный"),
            Line("45263552000000", "Богородское", " г"),
            Line("45263555000000", "Вешняки", " г"),
            Line("45268000000000", "Западный"),
            Line("45268562000000", "Кунцево", " г"),
        });
        dir.writeSettings(dir.path(), "45");
        TfmMain window;
        ShowAndActivate(window);
        // Rows: 0 Богородское, 1 Вешняки, 2 Восточный, 3 Город Москва, 4 Западный, 5 Кунцево.
        const QString end = QStringLiteral("Достигнут конец списка!");
        const QString none = QStringLiteral("Строка не найдена!");
        enum Action { Find, Continue, Rebuild, Enter };
        struct Step
        {
            Action action;
            QString text;
            int row;
            bool bpp;
            QString linf;
            int next;
        };
        const Step steps[] = {
            {Find, "", 0, false, "", 0}, // empty: nothing changes
            {Find, "в", 1, true, "", 2}, // lower case finds upper
            {Continue, "в", 2, true, "", 3},
            {Continue, "в", 3, true, "", 4},
            {Continue, "в", 5, true, "", 6},
            {Continue, "в", 5, false, end, 6}, // the end: the last match stays selected
            {Find, "zzz", 5, false, none, 6},
            {Find, "63552000000  Б", 0, true, "", 1}, // across code, blanks and name
            {Rebuild, "", 0, true, "", 1},            // code order now; search state kept
            {Find, "вешняки ", 3, true, "", 4},       // a trailing blank counts: blanks follow here
            {Find, "восточный ", 3, false, none, 4},  // but not here
            {Find, "4526", 1, true, "", 2},           // digits find codes
            {Continue, "4526", 2, true, "", 3},
            {Continue, "", 2, false, end, 3}, // an emptied edit reaches the end
            {Find, "  ", 0, true, "", 1},     // the separator is in every row
            {Enter, "западный", 4, true, "", 5},
            {Find, "Ё", 2, true, "", 3},     // Ё is е: Богородское
            {Continue, "ё", 3, true, "", 4}, // Вешняки
            {Continue, "Е", 5, true, "", 6}, // Кунцево
            {Find, "БОГОРОДСКОЁ", 2, true, "", 3},
            {Find, "э", 2, false, none, 3}, // but э is not е
        };
        int n = 0;
        for (const auto &step : steps) {
            ++n;
            QtWidget(window.EP)->setText(step.text);
            if (step.action == Find)
                QtWidget(window.Bp)->click();
            else if (step.action == Continue)
                QtWidget(window.Bpp)->click();
            else if (step.action == Rebuild)
                window.CBsort->setChecked(!window.CBsort->isChecked());
            else {
                window.EP->setFocus();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(QtWidget(window.EP), &enter);
            }
            const QByteArray where = QByteArray("step ") + QByteArray::number(n);
            QVERIFY2(window.LB->itemIndex() == step.row, where);
            QVERIFY2(window.Bpp->isEnabled() == step.bpp, where);
            QVERIFY2(QtWidget(window.Linf)->text() == step.linf, where);
            QVERIFY2(window.SearchNext == step.next, where);
            if (step.action != Rebuild && step.linf.isEmpty() && !step.text.isEmpty())
                QVERIFY2(QtWidget(&window)->focusWidget() == QtWidget(window.LB), where);
        }
    }
};

QTEST_MAIN(EntryListTest)
#include "test_entrylist.moc"
