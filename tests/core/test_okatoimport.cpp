// The import of the official data: the committed subset (three regions as JSON, as
// Windows-1251 CSV and as UTF-8 CSV) against the lines of the published classifier file,
// the reading rules of each form, the errors with the old file left as it was, and the
// summary.
#include "okatoimport/classifierimport.h"
#include "okatoimport/classifierrows.h"
#include "okatoimport/cp1251.h"
#include "okatoimport/importcommand.h"
#include "okatoimport/importerror.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include "datafiles/winapi.h"
#include "datafiles/wintext.h"
#else
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace okatoimport;
using namespace testsupport;

namespace {

const std::string kFixtures = TER_PICK_IMPORT_FIXTURES;

std::string Fixture(const std::string &name)
{
    return datafiles::JoinPath(kFixtures, name);
}

// "Москва" and other names in Windows-1251, written as UTF-8 here.
std::string Cp(const std::string &utf8)
{
    std::string out;
    AppendUtf8AsCp1251(utf8, out);
    return out;
}

// One CSV line in the published structure.
std::string CsvLine(const std::string &ter, const std::string &kod1, const std::string &kod2, const std::string &kod3,
                    const std::string &name, const std::string &razdel = "1")
{
    return "\"" + ter + "\";\"" + kod1 + "\";\"" + kod2 + "\";\"" + kod3 + "\";\"" + razdel + "\";\"" + name
        + "\";\"\";\"\";\"1/2020\";\"1\";\"01.01.2020\";\"01.01.2020\"\r\n";
}

// The classifier line of code (11 digits) and a Windows-1251 name.
std::string Line(const std::string &code, const std::string &name, const std::string &mark = "")
{
    std::string line = code + "000" + name;
    line.resize(54, ' ');
    return line + mark + "\r\n";
}

// The import's command with its arguments and what it prints as plain strings.
int RunImport(const std::vector<std::string> &args, Language language, std::string &out, std::string &err)
{
    textutil::Utf8Text printed(out), reported(err);
    const int status = RunImportCommand(std::vector<textutil::PathBytes>(args.begin(), args.end()), language, printed,
                                        reported);
    out = std::move(printed).bytes();
    err = std::move(reported).bytes();
    return status;
}

// The bytes a set of sources converts to, through the whole import into a file.
std::string Convert(const std::vector<std::string> &sources, ImportSummary *summary = nullptr)
{
    TempDir dir;
    const ImportSummary s = ImportClassifier(std::vector<textutil::PathBytes>(sources.begin(), sources.end()),
                                             textutil::PathBytes(dir.file("okato.spr")), Language::English);
    if (summary)
        *summary = s;
    return ReadFile(dir.file("okato.spr"));
}

// Converts the bytes of one source file of the given name.
std::string ConvertBytes(const std::string &name, const std::string &bytes, ImportSummary *summary = nullptr)
{
    TempDir dir;
    WriteFile(dir.file(name), bytes);
    return Convert({dir.file(name)}, summary);
}

} // namespace

TEST(OkatoImport, SubsetInEveryFormConvertsToThePublishedLines)
{
    const std::string expected = ReadFile(Fixture("okato.spr"));
    ASSERT_EQ(expected.size(), 35500u);
    struct Case
    {
        const char *what;
        std::vector<std::string> sources;
        size_t duplicates;
    };
    const Case cases[] = {
        {"JSON, two files", {Fixture("okato-a.json"), Fixture("okato-b.json")}, 0},
        {"JSON, the later file first", {Fixture("okato-b.json"), Fixture("okato-a.json")}, 0},
        {"CSV in Windows-1251 with CR LF", {Fixture("okato-cp1251.csv")}, 0},
        {"CSV in UTF-8 with a BOM, LF, codes without leading zeros, ^ for blanks", {Fixture("okato-utf8.csv")}, 0},
        {"the directory: all four at once", {kFixtures}, 2 * 628},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImportSummary summary;
        EXPECT_EQ(Convert(c.sources, &summary), expected);
        EXPECT_EQ(summary.linesWritten, 628u);
        EXPECT_EQ(summary.rowsRead, 628u + c.duplicates);
        EXPECT_EQ(summary.duplicates, c.duplicates);
        EXPECT_EQ(summary.regions, 3u);
        EXPECT_EQ(summary.unmappable, 0u);
        EXPECT_FALSE(summary.replaced);
    }
}

TEST(OkatoImport, TypeMarksFollowLevelDigitAndName)
{
    struct Case
    {
        const char *code;
        const char *name;
        TypeMark mark;
    };
    const Case cases[] = {
        {"01201000000", "Алейский район", TypeMark::District},
        {"98203000000", "Абыйский улус", TypeMark::District},
        {"93210000000", "Дзун-Хемчикский кожуун", TypeMark::District},
        {"01201000000", "Алейский район/", TypeMark::None}, // a group row
        {"01201000000", "Алейский", TypeMark::None},        // no such last word
        {"01201000000", "район Алейский", TypeMark::None},  // not the last word
        {"01201000000", "Алейский Район", TypeMark::None},  // the word as written
        {"01401000000", "Барнаул", TypeMark::Town},
        {"01401000000", "г Барнаул", TypeMark::Town}, // second level: no name test
        {"01401000000", "Города края/", TypeMark::None},
        {"01301000000", "Барнаул", TypeMark::None}, // third digit 3
        {"01201501000", "Алейск", TypeMark::Town},
        {"01201501000", "г Алейск", TypeMark::None}, // begins lowercase
        {"01201501000", "ёлкино", TypeMark::None},   // ё is lowercase too
        {"01201501000", "1-й посёлок", TypeMark::Town},
        {"01201501000", "Алейск/", TypeMark::None},
        {"01201401000", "Алейск", TypeMark::None}, // sixth digit 4
        {"01201501001", "Алейск", TypeMark::None}, // fourth level
        {"01201000000", "", TypeMark::None},
        {"01201501000", "", TypeMark::Town},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkOf(c.code, Cp(c.name)), c.mark) << c.code << " " << c.name;
}

TEST(OkatoImport, LinesHoldCodeNameColumnsAndMark)
{
    const std::string longName = "Сельские населенные пункты, подчиненные Администрации города";
    const std::string csv = CsvLine("01", "201", "000", "000", "Алейский район")
        + CsvLine("01", "401", "000", "000", "  Барнаул  ") + CsvLine("01", "201", "802", "000", longName)
        + CsvLine("01", "201", "501", "000", "Алейск");
    const std::string expected = Line("01201000000", Cp("Алейский район"), " \xF0-\xED")
        + Line("01201501000", Cp("Алейск"), " \xE3") + Line("01201802000", Cp(longName).substr(0, 40))
        + Line("01401000000", Cp("Барнаул"), " \xE3");
    EXPECT_EQ(ConvertBytes("a.csv", Cp(csv)), expected);
}

TEST(OkatoImport, CsvReadingRules)
{
    const std::string moscow = Line("45000000000", Cp("Москва"));
    struct Case
    {
        const char *what;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"code parts without leading zeros", CsvLine("1", "0", "0", "0", "Москва"), Line("01000000000", Cp("Москва"))},
        {"'^' reads as a blank", CsvLine("45", "000", "000", "000", "Мос^ква^"), Line("45000000000", Cp("Мос ква"))},
        {"\"\" is a quote", CsvLine("45", "000", "000", "000", "\"\"Москва\"\" ; x"),
         Line("45000000000", Cp("\"Москва\" ; x"))},
        {"LF line ends", "\"45\";\"000\";\"000\";\"000\";\"1\";\"Москва\";\"\";\"\";\"\";\"\";\"\";\"\"\n", moscow},
        {"no line end at the end", "\"45\";\"000\";\"000\";\"000\";\"1\";\"Москва\";\"\";\"\";\"\";\"\";\"\";\"\"",
         moscow},
        {"unquoted fields", "45;000;000;000;1;Москва;;;;;;\r\n", moscow},
        {"empty lines between rows", "\r\n" + CsvLine("45", "000", "000", "000", "Москва") + "\r\n\n", moscow},
        {"a UTF-8 BOM", "\xEF\xBB\xBF" + CsvLine("45", "000", "000", "000", "Москва"), moscow},
        {"UTF-8 without a BOM", CsvLine("45", "000", "000", "000", "Москва"), moscow},
        {"ASCII only", CsvLine("45", "000", "000", "000", "Moskva"), Line("45000000000", "Moskva")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written as UTF-8 here; the same in Windows-1251 where the case is not about UTF-8.
        EXPECT_EQ(ConvertBytes("a.csv", c.bytes), c.expected);
        if (c.bytes.rfind("\xEF\xBB\xBF", 0) != 0) {
            EXPECT_EQ(ConvertBytes("a.csv", Cp(c.bytes)), c.expected);
        }
    }
}

TEST(OkatoImport, LaterRowOfOneCodeWinsAndIsCounted)
{
    // The two section headers of the published CSV share a code.
    const std::string csv = CsvLine("00", "000", "000", "000", "Раздел 1", "1")
        + CsvLine("45", "000", "000", "000", "Москва") + CsvLine("00", "000", "000", "000", "Раздел 2", "2")
        + CsvLine("45", "000", "000", "000", "Москва", "2");
    ImportSummary summary;
    EXPECT_EQ(ConvertBytes("a.csv", Cp(csv), &summary),
              Line("00000000000", Cp("Раздел 2")) + Line("45000000000", Cp("Москва")));
    EXPECT_EQ(summary.rowsRead, 4u);
    EXPECT_EQ(summary.duplicates, 2u);
    EXPECT_EQ(summary.linesWritten, 2u);

    // Across files, in the order they are given.
    TempDir dir;
    WriteFile(dir.file("1.json"), R"([{"code": "45000000000", "name": "Old"}])");
    WriteFile(dir.file("2.json"), R"([{"code": "45000000000", "name": "New"}, {"name": "B", "code": "01000000000"}])");
    EXPECT_EQ(Convert({dir.file("1.json"), dir.file("2.json")}, &summary),
              Line("01000000000", "B") + Line("45000000000", "New"));
    EXPECT_EQ(summary.duplicates, 1u);
    EXPECT_EQ(Convert({dir.file("2.json"), dir.file("1.json")}), Line("01000000000", "B") + Line("45000000000", "Old"));

    // A row with an empty name, before or after a named one of its code: enough codes that
    // the sort's order of equal keys would show.
    for (const bool emptyFirst : {true, false}) {
        std::string json = "[", expected;
        for (int i = 10; i < 90; ++i) {
            const std::string code = std::to_string(i) + "000000000";
            const std::string first = emptyFirst ? "" : "Earlier", later = emptyFirst ? "Later" : "";
            json += (i > 10 ? "," : "") + std::string(R"({"code": ")") + code + R"(", "name": ")" + first + R"("},)"
                + R"({"code": ")" + code + R"(", "name": ")" + later + R"("})";
            expected += Line(code, later);
        }
        WriteFile(dir.file("3.json"), json + "]");
        EXPECT_EQ(Convert({dir.file("3.json")}), expected) << (emptyFirst ? "empty name first" : "empty name later");
    }
}

TEST(OkatoImport, CharactersOutsideWindows1251BecomeQuestionMarksAndAreCounted)
{
    struct Case
    {
        const char *name;
        std::string expected;
        size_t count;
    };
    const Case cases[] = {
        {"Caf\\u00e9 \\u20ac \\u2116 \\u0451", "Caf? \x88 \xB9 \xB8", 1},
        {"\\ud83d\\ude00 \\u4e2d\\u6587", "? ??", 3},
        {"Кафе", Cp("Кафе"), 0},
    };
    for (const Case &c : cases) {
        ImportSummary summary;
        EXPECT_EQ(
            ConvertBytes("a.json", std::string(R"([{"code": "45000000000", "name": ")") + c.name + "\"}]", &summary),
            Line("45000000000", c.expected))
            << c.name;
        EXPECT_EQ(summary.unmappable, c.count) << c.name;
    }
    // The same in a UTF-8 CSV.
    ImportSummary summary;
    EXPECT_EQ(ConvertBytes("a.csv", CsvLine("45", "000", "000", "000", "Café 😀"), &summary),
              Line("45000000000", "Caf? ?"));
    EXPECT_EQ(summary.unmappable, 2u);
}

TEST(OkatoImport, BadInputNamesFileAndLineAndLeavesTheOldFile)
{
    const std::string good = CsvLine("45", "000", "000", "000", "Москва");
    struct Case
    {
        const char *file;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"a.csv", good + "\"45\";\"100\";\"000\";\"000\";\"1\";\"x\"\r\n", "a.csv:2: 6 fields instead of 12"},
        {"a.csv", good + good.substr(0, good.size() - 2) + ";\"\"\r\n", "a.csv:2: 13 fields instead of 12"},
        {"a.csv", good + good + CsvLine("45", "0x0", "000", "000", "x"),
         "a.csv:3: the code \"45\" \"0x0\" \"000\" \"000\""},
        {"a.csv", CsvLine("45", "0001", "000", "000", "x"), "a.csv:1: the code"},
        {"a.csv", CsvLine("45", "", "000", "000", "x"), "a.csv:1: the code"},
        {"a.csv", good + "\"45\";\"000\";\"000\";\"000\";\"1\";\"Москва\r\n" + good,
         "a.csv:2: unterminated quote in field 6 (opened at column 28)"},
        {"a.csv", good + "\"45\";\"000\";\"000\";\"000\";\"1\";\"Моск\"ва\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n",
         "a.csv:2: text after the closing quote of field 6"},
        {"a.csv", good + "45;000;000;000;1;Мо\"сква;;;;;;\r\n", "a.csv:2: a quote inside field 6"},
        {"a.csv",
         Cp(good) + Cp(good) +
             [] {
                 std::string line = Cp(CsvLine("45", "000", "000", "000", "Мос|ква"));
                 line[line.find('|')] = '\x98';
                 return line;
             }(),
         "a.csv:3: neither UTF-8 nor Windows-1251"},
        {"a.csv", "\xEF\xBB\xBF" + good + Cp(good),
         "a.csv:2: not UTF-8, although the file begins with a UTF-8 byte-order mark"},
        {"a.csv", good + CsvLine("45", "000", "000", "001", "Мос\tква"),
         "a.csv:2: a control character (byte 9) in the name"},
        {"a.csv", "", "a.csv:1: no rows"},
        {"a.csv", "\r\n\n\r\n", "a.csv:1: no rows"},
        {"a.json", "[]", "a.json:1: no rows"},
        {"a.json", "[{\"code\": \"45000000000\", \"name\": \"a\"},\n {\"code\": \"4500000000\", \"name\": \"b\"}]",
         "a.json:2: entry 2: the code \"4500000000\" is not 11 digits"},
        {"a.json", "[{\"code\": 45000000000, \"name\": \"a\"}]",
         "a.json:1: entry 1: the code is a number, not a string"},
        {"a.json", "[{\"code\": \"45000000000\"}]", "a.json:1: entry 1 has no \"name\""},
        {"a.json", "[{\"name\": \"a\"}]", "a.json:1: entry 1 has no \"code\""},
        {"a.json", "[\n{\"code\": \"45000000000\", \"name\": \"a\"},\n{\"code\": \"45000000000\" \"name\": \"a\"}]",
         "a.json:3: not valid JSON: column 29: syntax error while parsing object"},
        {"a.json", "[{\"code\": \"45000000000\", \"name\": \"\xC0\xE1\"}]", "a.json:1: not valid JSON"},
        {"a.json", "[{\"code\": \"45000000000\", \"name\": \"a\"}", "a.json:1: not valid JSON"},
        {"a.json", "{\"code\": \"45000000000\", \"name\": \"a\"}", "a.json:1: not an array"},
        {"a.json", "[\"45000000000\"]", "a.json:1: entry 1 is a string, not a {\"code\", \"name\"} object"},
        {"a.json", "[{\"code\": \"45000000000\", \"name\": [\"a\"]}]", "a.json:1: entry 1: the name is an array"},
        {"a.json", "[{\"code\": \"45000000000\", \"name\": \"a\\nb\"}]", "a.json:1: entry 1: a control character (10)"},
    };
    const std::string old = Line("45000000000", "Old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        WriteFile(dir.file("okato.spr"), old);
        WriteFile(dir.file(c.file), c.bytes);
        std::string out, err;
        ChangeDir cd(dir.path());
        EXPECT_EQ(RunImport({c.file}, Language::English, out, err), 2);
        EXPECT_EQ(err.rfind("ter_pick --import: " + c.message, 0), 0u) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(ReadFile(dir.file("okato.spr")), old);
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string> {c.file, "okato.spr"}));
    }
}

TEST(OkatoImport, AnyBadSourceWritesNothingAndMissingSourcesAreNamed)
{
    TempDir dir;
    const std::string old = Line("45000000000", "Old");
    WriteFile(dir.file("okato.spr"), old);
    WriteFile(dir.file("good.json"), R"([{"code": "45000000000", "name": "New"}])");
    WriteFile(dir.file("bad.csv"), "\"45\"\r\n");
    ASSERT_TRUE(MakeDirectory(dir.file("empty")));
    ASSERT_TRUE(MakeDirectory(dir.file("sources")));
    WriteFile(dir.file("sources/1.json"), R"([{"code": "45000000000", "name": "New"}])");
    WriteFile(dir.file("sources/2.CSV"), "\"45\"\r\n");
    WriteFile(dir.file("sources/okato.spr"), "ignored");
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"good.json", "bad.csv"}, "bad.csv:1: 1 fields instead of 12"},
        {{"sources"}, datafiles::JoinPath("sources", "2.CSV") + ":1: 1 fields instead of 12"},
        {{"good.json", "missing.json"}, "missing.json: no such file or directory"},
        {{"empty"}, "empty: no .csv or .json file in the directory"},
        {{"good.json", "--output", datafiles::JoinPath("missing", "okato.spr")},
         datafiles::JoinPath("missing", "okato.spr") + ": cannot be written"},
    };
    ChangeDir cd(dir.path());
    for (const Case &c : cases) {
        std::string out, err;
        EXPECT_EQ(RunImport(c.args, Language::English, out, err), 2) << c.message;
        EXPECT_EQ(err.rfind("ter_pick --import: " + c.message, 0), 0u) << err;
        EXPECT_EQ(ReadFile(dir.file("okato.spr")), old);
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string> {"bad.csv", "empty", "good.json", "okato.spr", "sources"}));
}

TEST(OkatoImport, CommandLine)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string err;
        const char *written;
    };
    const Case cases[] = {
        {{}, 2, "ter_pick --import: no SOURCE given\nUsage: ter_pick --import SOURCE... [--output FILE]\n", nullptr},
        {{"--output", "x.spr"}, 2, "ter_pick --import: no SOURCE given\n", nullptr},
        {{"a.json", "--output"}, 2, "ter_pick --import: --output needs a FILE\n", nullptr},
        {{"a.json", "--output="}, 2, "ter_pick --import: --output needs a FILE\n", nullptr},
        {{"a.json", "--output", "x", "--output", "y"}, 2, "ter_pick --import: --output is given twice\n", nullptr},
        {{"a.json", "--quiet"}, 2, "ter_pick --import: unknown option --quiet\n", nullptr},
        {{"a.json"}, 0, "", "okato.spr"},
        {{"--output", "x.spr", "a.json"}, 0, "", "x.spr"},
        {{"a.json", "--output=x.spr"}, 0, "", "x.spr"},
        {{"--", "-a.json"}, 0, "", "okato.spr"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        WriteFile(dir.file("a.json"), R"([{"code": "45000000000", "name": "A"}])");
        WriteFile(dir.file("-a.json"), R"([{"code": "45000000000", "name": "A"}])");
        ChangeDir cd(dir.path());
        std::string out, err;
        EXPECT_EQ(RunImport(c.args, Language::English, out, err), c.status) << err;
        EXPECT_EQ(err.substr(0, c.err.size()), c.err);
        if (c.written) {
            EXPECT_EQ(out.rfind("Rows read: 1 from 1 file\nLines written: 1 to ", 0), 0u) << out;
            EXPECT_EQ(ReadFile(dir.file(c.written)), Line("45000000000", "A"));
        }
    }
}

TEST(OkatoImport, OutputIsFoundInAnyLetterCaseAndInADirectory)
{
    TempDir dir;
    WriteFile(dir.file("a.json"), R"([{"code": "45000000000", "name": "A"}])");
    WriteFile(dir.file("OKATO.SPR"), "old\r\n");
    ASSERT_TRUE(MakeDirectory(dir.file("spr")));
    ChangeDir cd(dir.path());
    std::string out, err;
    EXPECT_EQ(RunImport({"a.json"}, Language::English, out, err), 0) << err;
    EXPECT_EQ(RunImport({"a.json", "--output", "spr"}, Language::English, out, err), 0) << err;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string> {"OKATO.SPR", "a.json", "spr"}));
    EXPECT_EQ(ReadFile(dir.file("OKATO.SPR")), Line("45000000000", "A"));
    EXPECT_EQ(ReadFile(datafiles::JoinPath(dir.file("spr"), "okato.spr")), Line("45000000000", "A"));
}

TEST(OkatoImport, SummaryTellsWhatChangedAgainstTheReplacedFile)
{
    TempDir dir;
    std::string old, json = "[";
    // Old: codes 01..14; new: 03..16 with 05 and 06 renamed: 2 removed, 2 added, 2 renamed.
    for (int i = 1; i <= 16; ++i) {
        std::string code = std::to_string(i);
        code.insert(0, 2 - code.size(), '0');
        code += "000000000";
        if (i <= 14)
            old += Line(code, Cp("Старое ") + std::to_string(i));
        if (i >= 3) {
            const bool renamed = i == 5 || i == 6;
            json += std::string(json.size() > 1 ? ", " : "") + "{\"code\": \"" + code + "\", \"name\": \""
                + (renamed ? "Новое " : "Старое ") + std::to_string(i) + "\"}";
        }
    }
    // Order, blanks after a name and a short line do not count as changes.
    old = "\r\n" + old.substr(old.size() / 2) + old.substr(0, old.size() / 2);
    WriteFile(dir.file("okato.spr"), old);
    WriteFile(dir.file("new.json"), json + "]");
    ChangeDir cd(dir.path());
    std::string out, err;
    ASSERT_EQ(RunImport({"new.json"}, Language::English, out, err), 0) << err;
    EXPECT_EQ(out,
              "Rows read: 14 from 1 file\n"
              "Lines written: 14 to okato.spr\n"
              "Regions: 14\n"
              "Duplicate codes: 0 (the later row kept)\n"
              "Characters not in Windows-1251, written as \"?\": 0\n"
              "Against the previous file: 2 added, 2 removed, 2 renamed\n"
              "  added    15000000000000  Старое 15\n"
              "  added    16000000000000  Старое 16\n"
              "  removed  01000000000000  Старое 1\n"
              "  removed  02000000000000  Старое 2\n"
              "  renamed  05000000000000  Старое 5  ->  Новое 5\n"
              "  renamed  06000000000000  Старое 6  ->  Новое 6\n");

    // Only the first few of each are listed.
    WriteFile(dir.file("okato.spr"), "");
    ASSERT_EQ(RunImport({"new.json"}, Language::English, out, err), 0) << err;
    EXPECT_NE(out.find("Against the previous file: 14 added, 0 removed, 0 renamed\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  added    12000000000000  Старое 12\n  ... and 4 more added\n"), std::string::npos) << out;
    std::remove(dir.file("okato.spr").c_str());
    ASSERT_EQ(RunImport({"new.json"}, Language::English, out, err), 0) << err;
    EXPECT_NE(out.find("\nNew file: there was no previous one to compare with\n"), std::string::npos) << out;
}

TEST(OkatoImport, Windows1251MappingIsExact)
{
    // Every byte's character maps back to the byte; 0x98 has none.
    for (int b = 0; b < 256; ++b) {
        const char32_t c = Cp1251ToCodePoint(static_cast<unsigned char>(b));
        if (b == 0x98) {
            EXPECT_EQ(c, 0u);
            continue;
        }
        EXPECT_EQ(CodePointToCp1251(c), b) << b;
        const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
        std::string back;
        EXPECT_EQ(AppendUtf8AsCp1251(utf8, back), 0u);
        EXPECT_EQ(back, std::string(1, static_cast<char>(b)));
#ifdef _WIN32
        // Against the system's own table.
        EXPECT_EQ(std::u32string(1, c), std::u32string(1, char32_t(datafiles::ToWide(std::string(1, char(b)))[0])))
            << b;
#endif
    }
#ifndef _WIN32
    // Against the C library's table.
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 0x80; b < 256; ++b) {
        if (b == 0x98)
            continue;
        char in = static_cast<char>(b), out[8] = {};
        char *inp = &in, *outp = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
        EXPECT_EQ(std::string(out, outp), Cp1251ToUtf8(std::string(1, in))) << b;
    }
    iconv_close(cd);
#endif
    EXPECT_EQ(CodePointToCp1251(0x98), -1);
    EXPECT_EQ(CodePointToCp1251(0xE9), -1);
    EXPECT_EQ(CodePointToCp1251(0x0450), -1); // ѐ, in the Cyrillic block but not the code page
}

TEST(OkatoImport, Utf8IsCheckedStrictly)
{
    struct Case
    {
        std::string text;
        size_t invalidAt;
    };
    const size_t none = std::string::npos;
    const Case cases[] = {
        {"", none},
        {"abc", none},
        {"Москва", none},
        {"€ 😀", none},
        {"ab\x80", 2},
        {"\xC0\xAF", 0},
        {"\xC1\xBF", 0}, // stray continuation, overlong
        {"a\xE0\x80\xAF", 1},
        {"\xED\xA0\x80", 0}, // overlong, surrogate
        {"\xF4\x90\x80\x80", 0},
        {"\xF5\x80\x80\x80", 0}, // beyond U+10FFFF
        {"abcdefgh\xD0", 8},
        {"\xE2\x82", 0},
        {"\xD0\x41", 0},     // cut off, no continuation
        {"\xC8\xEC\xFF", 0}, // Windows-1251 text
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindInvalidUtf8(c.text), c.invalidAt) << c.text;
}

// The heap this process holds at most while the object lives, counted by the operators
// new and delete below.
namespace {
std::atomic<long long> g_heapNow {0};
std::atomic<long long> g_heapPeak {0};
constexpr size_t kHeader = alignof(std::max_align_t);

class HeapPeak
{
public:
    HeapPeak()
        : m_base(g_heapNow.load())
    {
        g_heapPeak = m_base;
    }
    long long bytes() const { return g_heapPeak.load() - m_base; }

private:
    long long m_base;
};
} // namespace

void *operator new(size_t size)
{
    auto *block = static_cast<char *>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<size_t *>(block) = size;
    const long long now = g_heapNow += static_cast<long long>(size);
    for (long long peak = g_heapPeak.load(); now > peak && !g_heapPeak.compare_exchange_weak(peak, now);) { }
    return block + kHeader;
}
void *operator new[](size_t size)
{
    return operator new(size);
}
void *operator new(size_t size, const std::nothrow_t &) noexcept
{
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void *p) noexcept
{
    if (!p)
        return;
    char *block = static_cast<char *>(p) - kHeader;
    g_heapNow -= static_cast<long long>(*reinterpret_cast<size_t *>(block));
    std::free(block);
}
void operator delete[](void *p) noexcept
{
    operator delete(p);
}
void operator delete(void *p, size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void *p, size_t) noexcept
{
    operator delete(p);
}

TEST(OkatoImport, MemoryStaysNearTheOutputWhateverTheSource)
{
    // Each source makes one line of output, or none; the import holds a few pieces of it at
    // the most, however large the source.
    constexpr long long kSourceSize = 24 << 20;
    constexpr long long kBound = 2 << 20;
    TempDir dir;
    const std::string longName(kSourceSize, 'x');
    struct Case
    {
        const char *what;
        const char *file;
        std::string head;
        std::string tail;
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {"zero bytes", "zero.csv", "", "", 2, ""},
        {"a JSON name", "name.json", R"([{"code": "45000000000", "name": ")", R"( район"}])", 0,
         Line("45000000000", std::string(40, 'x'))},
        {"a JSON code", "code.json", R"([{"name": "a", "code": "4)", R"("}])", 2, ""},
        {"a number under another key", "number.json", R"([{"code": "45000000000", "name": "a", "n": 1)", "}]", 0,
         Line("45000000000", "a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.file);
        const bool digits = std::string(c.file) == "number.json" || std::string(c.file) == "code.json";
        if (c.head.empty()) {
            WriteFile(path, "");
            ASSERT_TRUE(MakeSparse(path, kSourceSize));
        } else {
            std::string bytes = c.head;
            bytes.append(kSourceSize, digits ? '1' : 'x');
            WriteFile(path, bytes + c.tail);
        }
        std::string out, err;
        const std::string output = dir.file("okato.spr");
        int status = 0;
        long long peak = 0;
        {
            const HeapPeak heap;
            status = RunImport({path, "--output", output}, Language::English, out, err);
            peak = heap.bytes();
        }
        EXPECT_EQ(status, c.status) << err;
        EXPECT_LT(peak, kBound);
        if (c.status == 0) {
            EXPECT_EQ(ReadFile(output), c.expected);
        }
        EXPECT_LT(err.size(), 300u) << err;
        std::remove(path.c_str());
    }
}

TEST(OkatoImport, TheOutputMustNotBeASource)
{
    TempDir dir;
    const std::string csv = CsvLine("45", "000", "000", "000", "Москва");
    WriteFile(dir.file("x.csv"), csv);
    ASSERT_TRUE(MakeDirectory(dir.file("src")));
    WriteFile(dir.file(datafiles::JoinPath("src", "a.csv")), csv);
    WriteFile(dir.file(datafiles::JoinPath("src", "b.json")), R"([{"code": "01000000000", "name": "B"}])");
    const std::string inSrc = datafiles::JoinPath("src", "a.csv");
    struct Case
    {
        std::vector<std::string> args;
        std::string named;
    };
    std::vector<Case> cases = {
        {{"x.csv", "--output", "x.csv"}, "x.csv"},
        {{"x.csv", "--output", datafiles::JoinPath(".", "x.csv")}, "x.csv"},
        {{"src", "--output", inSrc}, inSrc},
        {{"x.csv", "src", "--output", datafiles::JoinPath(datafiles::JoinPath("src", ".."), inSrc)}, inSrc},
#ifdef _WIN32
        {{"x.csv", "--output", "X.CSV"}, "x.csv"},
#else
        {{"x.csv", "--output", "hard.spr"}, "x.csv"},
#endif
    };
#ifndef _WIN32
    ASSERT_EQ(::link(dir.file("x.csv").c_str(), dir.file("hard.spr").c_str()), 0);
#endif
    ChangeDir cd(dir.path());
    for (const Case &c : cases) {
        std::string out, err;
        EXPECT_EQ(RunImport(c.args, Language::English, out, err), 2) << c.named;
        EXPECT_EQ(err,
                  "ter_pick --import: " + c.named
                      + ": is the output too; the output must be another file\n"
                        "Nothing was written.\n");
        EXPECT_EQ(ReadFile(dir.file("x.csv")), csv);
        EXPECT_EQ(ReadFile(dir.file(inSrc)), csv);
    }
}

TEST(OkatoImport, WhatADirectorySourceCannotReadIsAnError)
{
    struct Case
    {
        const char *name;
        std::string problem;
    };
    std::vector<Case> cases = {{"sub.json", "a directory, not a file"}};
#ifndef _WIN32
    cases.push_back({"dangling.csv", "a symbolic link to a file that does not exist"});
    cases.push_back({"loop.csv", "too many levels of symbolic links (a loop)"});
    cases.push_back({"fifo.csv", "not a regular file but a pipe (FIFO)"});
#endif
    for (const Case &c : cases) {
        TempDir dir;
        ASSERT_TRUE(MakeDirectory(dir.file("src")));
        WriteFile(dir.file(datafiles::JoinPath("src", "a.json")), R"([{"code": "45000000000", "name": "A"}])");
        const std::string path = dir.file(datafiles::JoinPath("src", c.name));
        const std::string name = c.name;
#ifndef _WIN32
        if (name == "dangling.csv") {
            ASSERT_EQ(::symlink("missing.csv", path.c_str()), 0);
        }
        if (name == "loop.csv") {
            ASSERT_EQ(::symlink("loop.csv", path.c_str()), 0);
        }
        if (name == "fifo.csv") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
#endif
        if (name == "sub.json") {
            ASSERT_TRUE(MakeDirectory(path));
        }
        ChangeDir cd(dir.path());
        std::string out, err;
        EXPECT_EQ(RunImport({"src"}, Language::English, out, err), 2) << c.name;
        EXPECT_EQ(err,
                  "ter_pick --import: " + datafiles::JoinPath("src", c.name) + ": " + c.problem
                      + "\nNothing was written.\n");
        EXPECT_FALSE(Exists(dir.file("okato.spr")));
    }
}

#ifndef _WIN32
TEST(OkatoImport, PipesDevicesAndStandardInputAreRead)
{
    TempDir dir;
    const std::string json = R"([{"code": "45000000000", "name": "A"}])";
    WriteFile(dir.file("a.json"), json);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ChangeDir cd(dir.path());

    // A FIFO, read as its writer writes.
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open("fifo", O_WRONLY);
        const bool ok = fd >= 0 && ::write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
        ::_exit(ok ? 0 : 1);
    }
    std::string out, err;
    EXPECT_EQ(RunImport({"fifo"}, Language::English, out, err), 0) << err;
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(ReadFile(dir.file("okato.spr")), Line("45000000000", "A"));

    // Standard input, for "-".
    const int saved = ::dup(0);
    const int file = ::open("a.json", O_RDONLY);
    ASSERT_GE(file, 0);
    ::dup2(file, 0);
    ::close(file);
    std::remove("okato.spr");
    EXPECT_EQ(RunImport({"-", "--output", "b.spr"}, Language::English, out, err), 0) << err;
    EXPECT_EQ(out.rfind("Rows read: 1 from 1 file\n", 0), 0u) << out;
    // Standard input open on the output is the output.
    const int output = ::open("b.spr", O_RDONLY);
    ::dup2(output, 0);
    ::close(output);
    EXPECT_EQ(RunImport({"-", "--output", "b.spr"}, Language::English, out, err), 2);
    EXPECT_EQ(err.rfind("ter_pick --import: standard input: is the output too", 0), 0u) << err;
    ::dup2(saved, 0);
    ::close(saved);
    EXPECT_EQ(ReadFile(dir.file("b.spr")), Line("45000000000", "A"));

    // A device that never ends: the first line is too long, at once.
    EXPECT_EQ(RunImport({"/dev/zero"}, Language::English, out, err), 2);
    EXPECT_EQ(err, "ter_pick --import: /dev/zero:1: the line is longer than 65536 bytes\nNothing was written.\n");
    EXPECT_EQ(RunImport({"/dev/null"}, Language::English, out, err), 2);
    EXPECT_EQ(err, "ter_pick --import: /dev/null:1: no rows: the file is empty\nNothing was written.\n");
}
#endif

TEST(OkatoImport, MessagesQuoteWhatComesFromTheFileEscapedAndCut)
{
    const std::string good = CsvLine("45", "000", "000", "000", "Москва");
    const std::string longDigits(60000, '7');
    struct Case
    {
        const char *file;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"a.json", R"([{"code": "45\u000000000000", "name": "a"}])",
         "a.json:1: entry 1: the code \"45\\x0000000000\" is not 11 digits"},
        {"a.json",
         "[{\"code\": \"45\xE2\x80\xAE"
         "000\", \"name\": \"a\"}]",
         "a.json:1: entry 1: the code \"45\\u202e000\" is not 11 digits"},
        {"a.json", R"([{"code": "45000000000", "name": "a\u001b[2J"}])",
         "a.json:1: entry 1: a control character (27) in the name"},
        {"a.csv", "\"4\x1b[2J\";\"000\";\"000\";\"000\";\"1\";\"x\";\"\";\"\";\"\";\"\";\"\";\"\"\n",
         "a.csv:1: the code \"4\\x1b[2J\" \"000\" \"000\" \"000\" (TER, KOD1, KOD2, KOD3) is not 11 digits"},
        {"a.csv",
         "\"4\xC2\x9B\";"
         R"("0\";"000";"000";"1";"x";"";"";"";"";"";"")"
         "\n",
         "a.csv:1: the code \"4\\u009b\" \"0\\\\\" \"000\" \"000\""},
        {"a.csv", Cp(good) + "\"4\x98\";\"000\";\"000\";\"000\";\"1\";\"x\";\"\";\"\";\"\";\"\";\"\";\"\"\n",
         "a.csv:2: neither UTF-8 nor Windows-1251"},
        {"a.csv", Cp(good) + "\"4\xFF\";\"000\";\"000\";\"000\";\"1\";\"x\";\"\";\"\";\"\";\"\";\"\";\"\"\n",
         "a.csv:2: the code \"4я\" \"000\""},
        {"a.csv", good + "\"" + longDigits + "\";\"000\";\"000\";\"000\";\"1\";\"x\";\"\";\"\";\"\";\"\";\"\";\"\"\n",
         "a.csv:2: the code \"" + longDigits.substr(0, 60) + "...\" \"000\" \"000\" \"000\" (TER"},
        {"a.csv", good + "45;000;000;000;1;Мос\x7Fква;;;;;;\r\n",
         "a.csv:2: a control character (byte 127) in the name \"Мос\\x7fква\""},
        {"a.csv", std::string(1000, '\n'), "a.csv:1: no rows: the file holds 1000 empty lines and nothing else"},
        {"a.csv", "\xEF\xBB\xBF", "a.csv:1: no rows: the file holds only a UTF-8 byte-order mark"},
        {"a.csv", "\n\n \n" + good, "a.csv:3: 1 fields instead of 12"},
        {"a.csv", "\n\n" + good + std::string(70000, 'x') + "\n", "a.csv:4: the line is longer than 65536 bytes"},
        {"a.json", "\n\n [1]", "a.json:3: entry 1 is a number, not a {\"code\", \"name\"} object"},
        {"a.json", R"([{"code": "45000000000", "name": "a", "code": "01000000000"}])",
         "a.json:1: entry 1 has two \"code\" keys"},
        {"a.json", R"([{"name": "a", "code": "45000000000", "name": "b"}])", "a.json:1: entry 1 has two \"name\" keys"},
        {"a.json", R"([{"code": "45000000000", "name": "\ud800"}])",
         "a.json:1: not valid JSON: column 41: invalid string: surrogate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        WriteFile(dir.file(c.file), c.bytes);
        ChangeDir cd(dir.path());
        std::string out, err;
        EXPECT_EQ(RunImport({c.file}, Language::English, out, err), 2);
        EXPECT_EQ(err.rfind("ter_pick --import: " + c.message, 0), 0u) << err;
        EXPECT_LT(err.size(), 400u);
        EXPECT_EQ(FindInvalidUtf8(err), std::string::npos);
        EXPECT_EQ(std::count_if(err.begin(), err.end(),
                                [](char b) { return b != '\n' && (static_cast<unsigned char>(b) < 0x20 || b == 0x7F); }),
                  0)
            << err;
    }
#ifndef _WIN32
    // A file name with an escape sequence in it.
    TempDir dir;
    WriteFile(dir.file("a\x1b]0;x\x07.csv"), "");
    ChangeDir cd(dir.path());
    std::string out, err;
    EXPECT_EQ(RunImport({"a\x1b]0;x\x07.csv"}, Language::English, out, err), 2);
    EXPECT_EQ(err, "ter_pick --import: a\\x1b]0;x\\x07.csv:1: no rows: the file is empty\nNothing was written.\n");
#endif
}

TEST(OkatoImport, OutputRefusalsGiveTheSystemsReason)
{
    TempDir dir;
    WriteFile(dir.file("a.json"), R"([{"code": "45000000000", "name": "A"}])");
    ChangeDir cd(dir.path());
    struct Case
    {
        std::string output;
        Language language;
        std::string message;
    };
    std::vector<Case> cases = {
        {datafiles::JoinPath("missing", "okato.spr"), Language::English,
         datafiles::JoinPath("missing", "okato.spr") + ": cannot be written: no such"},
        {datafiles::JoinPath("missing", "okato.spr"), Language::Russian,
         datafiles::JoinPath("missing", "okato.spr") + ": не удаётся записать: нет такого"},
    };
#ifndef _WIN32
    cases.push_back(
        {datafiles::JoinPath("a.json", "okato.spr"), Language::English,
         datafiles::JoinPath("a.json", "okato.spr") + ": cannot be written: a part of the path is not a directory"});
    cases.push_back({"/dev/null", Language::English, "/dev/null: cannot be written: not a regular file but a device"});
#endif
    for (const Case &c : cases) {
        std::string out, err;
        EXPECT_EQ(RunImport({"a.json", "--output", c.output}, c.language, out, err), 2);
        EXPECT_EQ(err.rfind("ter_pick --import: " + c.message, 0), 0u) << err;
    }
#ifndef _WIN32
    // A disk that is full: here a file size limit.
    std::string out, err;
    {
        const FileSizeLimit limit(10);
        EXPECT_EQ(RunImport({"a.json"}, Language::English, out, err), 2);
    }
    EXPECT_EQ(err,
              "ter_pick --import: okato.spr: cannot be written: the file would be too large; it is left as it was\n"
              "Nothing was written.\n");
#else
    // A file another program holds open without letting it be replaced.
    WriteFile(dir.file("okato.spr"), "old\r\n");
    std::string out, err;
    {
        const HeldOpen held(dir.file("okato.spr"), GENERIC_READ, 0);
        ASSERT_TRUE(held.opened());
        EXPECT_EQ(RunImport({"a.json"}, Language::English, out, err), 2);
    }
    EXPECT_EQ(err.rfind("ter_pick --import: okato.spr: cannot be written: ", 0), 0u) << err;
    EXPECT_EQ(err.find("system error"), std::string::npos) << err;
#endif
}

TEST(OkatoImport, SummaryAndErrorsAreInTheConsolesLanguage)
{
    TempDir dir;
    WriteFile(dir.file("a.json"), R"([{"code": "45000000000", "name": "A"}])");
    WriteFile(dir.file("bad.csv"), "\"45\"\r\n");
    ChangeDir cd(dir.path());
    std::string out, err;
    ASSERT_EQ(RunImport({"a.json"}, Language::Russian, out, err), 0) << err;
    EXPECT_EQ(out,
              "Прочитано строк: 1, файлов: 1\n"
              "Записано строк: 1 в okato.spr\n"
              "Регионов: 1\n"
              "Повторяющихся кодов: 0 (оставлена последняя строка)\n"
              "Символов вне Windows-1251, записанных как \"?\": 0\n"
              "Новый файл: прежнего не было, сравнивать не с чем\n");
    WriteFile(dir.file("okato.spr"), Line("01000000000", "Old"));
    ASSERT_EQ(RunImport({"a.json"}, Language::Russian, out, err), 0) << err;
    EXPECT_NE(out.find("По сравнению с прежним файлом: добавлено 1, удалено 1, переименовано 0\n"
                       "  добавлен      45000000000000  A\n"
                       "  удалён        01000000000000  Old\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(RunImport({"bad.csv"}, Language::Russian, out, err), 2);
    EXPECT_EQ(err, "ter_pick --import: bad.csv:1: полей: 1 вместо 12\nНичего не записано.\n");
    EXPECT_EQ(RunImport({}, Language::Russian, out, err), 2);
    EXPECT_EQ(err,
              "ter_pick --import: не указан ИСТОЧНИК\nИспользование: ter_pick --import ИСТОЧНИК... [--output ФАЙЛ]\n");
}
