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

#include <cstdio>

#ifdef _WIN32
#include "datafiles/wintext.h"
#else
#include <iconv.h>
#endif

using namespace okatoimport;
using namespace testsupport;

namespace {

const std::string kFixtures = TER_PICK_IMPORT_FIXTURES;

std::string Fixture(const std::string &name) { return datafiles::JoinPath(kFixtures, name); }

// "Москва" and other names in Windows-1251, written as UTF-8 here.
std::string Cp(const std::string &utf8)
{
    std::string out;
    AppendUtf8AsCp1251(utf8, out);
    return out;
}

// One CSV line in the published structure.
std::string CsvLine(const std::string &ter, const std::string &kod1, const std::string &kod2,
                    const std::string &kod3, const std::string &name, const std::string &razdel = "1")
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

// The bytes a set of sources converts to, through the whole import into a file.
std::string Convert(const std::vector<std::string> &sources, ImportSummary *summary = nullptr)
{
    TempDir dir;
    const ImportSummary s = ImportClassifier(sources, dir.file("okato.spr"), Language::English);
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
    struct Case { const char *what; std::vector<std::string> sources; size_t duplicates; };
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
    struct Case { const char *code; const char *name; TypeMark mark; };
    const Case cases[] = {
        {"01201000000", "Алейский район", TypeMark::District},
        {"98203000000", "Абыйский улус", TypeMark::District},
        {"93210000000", "Дзун-Хемчикский кожуун", TypeMark::District},
        {"01201000000", "Алейский район/", TypeMark::None},     // a group row
        {"01201000000", "Алейский", TypeMark::None},            // no such last word
        {"01201000000", "район Алейский", TypeMark::None},      // not the last word
        {"01201000000", "Алейский Район", TypeMark::None},      // the word as written
        {"01401000000", "Барнаул", TypeMark::Town},
        {"01401000000", "г Барнаул", TypeMark::Town},           // second level: no name test
        {"01401000000", "Города края/", TypeMark::None},
        {"01301000000", "Барнаул", TypeMark::None},             // third digit 3
        {"01201501000", "Алейск", TypeMark::Town},
        {"01201501000", "г Алейск", TypeMark::None},            // begins lowercase
        {"01201501000", "ёлкино", TypeMark::None},              // ё is lowercase too
        {"01201501000", "1-й посёлок", TypeMark::Town},
        {"01201501000", "Алейск/", TypeMark::None},
        {"01201401000", "Алейск", TypeMark::None},              // sixth digit 4
        {"01201501001", "Алейск", TypeMark::None},              // fourth level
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
    struct Case { const char *what; std::string bytes; std::string expected; };
    const Case cases[] = {
        {"code parts without leading zeros", CsvLine("1", "0", "0", "0", "Москва"), Line("01000000000", Cp("Москва"))},
        {"'^' reads as a blank", CsvLine("45", "000", "000", "000", "Мос^ква^"), Line("45000000000", Cp("Мос ква"))},
        {"\"\" is a quote", CsvLine("45", "000", "000", "000", "\"\"Москва\"\" ; x"), Line("45000000000", Cp("\"Москва\" ; x"))},
        {"LF line ends", "\"45\";\"000\";\"000\";\"000\";\"1\";\"Москва\";\"\";\"\";\"\";\"\";\"\";\"\"\n", moscow},
        {"no line end at the end", "\"45\";\"000\";\"000\";\"000\";\"1\";\"Москва\";\"\";\"\";\"\";\"\";\"\";\"\"", moscow},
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
    const std::string csv = CsvLine("00", "000", "000", "000", "Раздел 1", "1") + CsvLine("45", "000", "000", "000", "Москва")
        + CsvLine("00", "000", "000", "000", "Раздел 2", "2") + CsvLine("45", "000", "000", "000", "Москва", "2");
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
    EXPECT_EQ(Convert({dir.file("1.json"), dir.file("2.json")}, &summary), Line("01000000000", "B") + Line("45000000000", "New"));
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
    struct Case { const char *name; std::string expected; size_t count; };
    const Case cases[] = {
        {"Caf\\u00e9 \\u20ac \\u2116 \\u0451", "Caf? \x88 \xB9 \xB8", 1},
        {"\\ud83d\\ude00 \\u4e2d\\u6587", "? ??", 3},
        {"Кафе", Cp("Кафе"), 0},
    };
    for (const Case &c : cases) {
        ImportSummary summary;
        EXPECT_EQ(ConvertBytes("a.json", std::string(R"([{"code": "45000000000", "name": ")") + c.name + "\"}]", &summary),
                  Line("45000000000", c.expected))
            << c.name;
        EXPECT_EQ(summary.unmappable, c.count) << c.name;
    }
    // The same in a UTF-8 CSV.
    ImportSummary summary;
    EXPECT_EQ(ConvertBytes("a.csv", CsvLine("45", "000", "000", "000", "Café 😀"), &summary), Line("45000000000", "Caf? ?"));
    EXPECT_EQ(summary.unmappable, 2u);
}

TEST(OkatoImport, BadInputNamesFileAndLineAndLeavesTheOldFile)
{
    const std::string good = CsvLine("45", "000", "000", "000", "Москва");
    struct Case { const char *file; std::string bytes; std::string message; };
    const Case cases[] = {
        {"a.csv", good + "\"45\";\"100\";\"000\";\"000\";\"1\";\"x\"\r\n", "a.csv:2: 6 fields instead of 12"},
        {"a.csv", good + good.substr(0, good.size() - 2) + ";\"\"\r\n", "a.csv:2: 13 fields instead of 12"},
        {"a.csv", good + good + CsvLine("45", "0x0", "000", "000", "x"), "a.csv:3: the code \"45\" \"0x0\" \"000\" \"000\""},
        {"a.csv", CsvLine("45", "0001", "000", "000", "x"), "a.csv:1: the code"},
        {"a.csv", CsvLine("45", "", "000", "000", "x"), "a.csv:1: the code"},
        {"a.csv", good + "\"45\";\"000\";\"000\";\"000\";\"1\";\"Москва\r\n" + good,
         "a.csv:2: unterminated quote in field 6 (opened at column 28)"},
        {"a.csv", good + "\"45\";\"000\";\"000\";\"000\";\"1\";\"Моск\"ва\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n",
         "a.csv:2: text after the closing quote of field 6"},
        {"a.csv", good + "45;000;000;000;1;Мо\"сква;;;;;;\r\n", "a.csv:2: a quote inside field 6"},
        {"a.csv", Cp(good) + Cp(good) + [] {
             std::string line = Cp(CsvLine("45", "000", "000", "000", "Мос|ква"));
             line[line.find('|')] = '\x98';
             return line;
         }(),
         "a.csv:3: neither UTF-8 nor Windows-1251"},
        {"a.csv", "\xEF\xBB\xBF" + good + Cp(good), "a.csv:2: not UTF-8, although the file begins with a UTF-8 byte-order mark"},
        {"a.csv", good + CsvLine("45", "000", "000", "001", "Мос\tква"), "a.csv:2: a control character (byte 9) in the name"},
        {"a.csv", "", "a.csv:1: no rows"},
        {"a.csv", "\r\n\n\r\n", "a.csv:1: no rows"},
        {"a.json", "[]", "a.json:1: no rows"},
        {"a.json", "[{\"code\": \"45000000000\", \"name\": \"a\"},\n {\"code\": \"4500000000\", \"name\": \"b\"}]",
         "a.json:2: entry 2: the code \"4500000000\" is not 11 digits"},
        {"a.json", "[{\"code\": 45000000000, \"name\": \"a\"}]", "a.json:1: entry 1: the code is a number, not a string"},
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
        EXPECT_EQ(RunImportCommand({c.file}, Language::English, out, err), 2);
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
    struct Case { std::vector<std::string> args; std::string message; };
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
        EXPECT_EQ(RunImportCommand(c.args, Language::English, out, err), 2) << c.message;
        EXPECT_EQ(err.rfind("ter_pick --import: " + c.message, 0), 0u) << err;
        EXPECT_EQ(ReadFile(dir.file("okato.spr")), old);
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string> {"bad.csv", "empty", "good.json", "okato.spr", "sources"}));
}

TEST(OkatoImport, CommandLine)
{
    struct Case { std::vector<std::string> args; int status; std::string err; const char *written; };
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
        EXPECT_EQ(RunImportCommand(c.args, Language::English, out, err), c.status) << err;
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
    EXPECT_EQ(RunImportCommand({"a.json"}, Language::English, out, err), 0) << err;
    EXPECT_EQ(RunImportCommand({"a.json", "--output", "spr"}, Language::English, out, err), 0) << err;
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
    ASSERT_EQ(RunImportCommand({"new.json"}, Language::English, out, err), 0) << err;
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
    ASSERT_EQ(RunImportCommand({"new.json"}, Language::English, out, err), 0) << err;
    EXPECT_NE(out.find("Against the previous file: 14 added, 0 removed, 0 renamed\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  added    12000000000000  Старое 12\n  ... and 4 more added\n"), std::string::npos) << out;
    std::remove(dir.file("okato.spr").c_str());
    ASSERT_EQ(RunImportCommand({"new.json"}, Language::English, out, err), 0) << err;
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
        EXPECT_EQ(std::u32string(1, c), std::u32string(1, char32_t(datafiles::ToWide(std::string(1, char(b)))[0]))) << b;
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
    struct Case { std::string text; size_t invalidAt; };
    const size_t none = std::string::npos;
    const Case cases[] = {
        {"", none}, {"abc", none}, {"Москва", none}, {"€ 😀", none},
        {"ab\x80", 2}, {"\xC0\xAF", 0}, {"\xC1\xBF", 0},      // stray continuation, overlong
        {"a\xE0\x80\xAF", 1}, {"\xED\xA0\x80", 0},           // overlong, surrogate
        {"\xF4\x90\x80\x80", 0}, {"\xF5\x80\x80\x80", 0},    // beyond U+10FFFF
        {"abcdefgh\xD0", 8}, {"\xE2\x82", 0}, {"\xD0\x41", 0}, // cut off, no continuation
        {"\xC8\xEC\xFF", 0},                                 // Windows-1251 text
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindInvalidUtf8(c.text), c.invalidAt) << c.text;
}
