#include "datafiles/classifierentries.h"
#include "textutil/textutil.h"

#include <gtest/gtest.h>

using namespace datafiles;

namespace {
std::string Line(const std::string &code, const std::string &name, const std::string &tail = "")
{
    return code + (name + std::string(40, ' ')).substr(0, 40) + tail;
}
} // namespace

TEST(Entries, BoxItemsAndTheirCodes)
{
    EXPECT_EQ(RegionEntry(Line("45000000000000", "Moskva")), "Moskva  (45)");
    EXPECT_EQ(RegionEntry("79000000000000"), "  (79)"); // 14 characters: empty name
    EXPECT_EQ(DistrictEntry(Line("46202000000000", "Volokolamsky", " r-n")), "Volokolamsky  (46202)");

    struct Case
    {
        const char *item;
        const char *code;
    };
    const Case regions[] = {
        {"Moskva  (45)", "45"},
        {"Adygeya (Adygeya)  (79)", "79"}, // parentheses inside the name
        {"  (79)", "79"},                  // an empty name
        {"  Moskva  (45)  ", "45"},        // the item is trimmed first
        {"", ""},
        {"no code", ""},
    };
    for (const auto &c : regions)
        EXPECT_EQ(RegionEntryCode(c.item), c.code) << c.item;
    const Case districts[] = {
        {"Volokolamsky  (46202)", "46202"},
        {"Town (old)  (46202)", "46202"},
        {"  (46202)", "46202"},
        {"", ""},
    };
    for (const auto &c : districts)
        EXPECT_EQ(DistrictEntryCode(c.item), c.code) << c.item;
}

TEST(Entries, RowsAndNameOrderKeys)
{
    const std::string line = Line("46202804004000", "d Alexandrovka", "   tail");
    EXPECT_EQ(DisplayRow(line), "46202804004000  d Alexandrovka" + std::string(26, ' '));
    EXPECT_EQ(DisplayRow("  46202804004000Name  "), "46202804004000  Name");
    EXPECT_EQ(DisplayRow(""), "  ");

    const std::string key = NameOrderKey(line);
    EXPECT_EQ(key, Line("", "d Alexandrovka") + "46202804004000");
    EXPECT_EQ(LineFromNameKey(key), Line("46202804004000", "d Alexandrovka"));
    EXPECT_EQ(NameOrderKey("4620"), std::string(40, ' ') + "4620"); // a short line: a name of blanks
}

TEST(Entries, SelectLinesByRegionDistrictAndFilter)
{
    const Lines lines = {
        Line("46000000000000", "Moskovskaya oblast"),
        Line("46202000000000", "Volokolamsky", " r-n"),
        Line("46202501000000", "g Volokolamsk"),
        Line("46205804002000", "d \xb8lkino"), // ё
        Line("46205804003000", "d \xa8lkino"), // Ё
        Line("45000000000000", "Moskva"),
        "4",
        "",
    };
    const auto select = [&](const char *region, const char *filter, const char *district) {
        Lines codes;
        for (const auto &line : SelectLines(lines, region, filter, district))
            codes.push_back(line.substr(0, 14));
        return codes;
    };
    EXPECT_EQ(select("46", "", "").size(), 5u);
    EXPECT_EQ(select("46", "", "46202"), (Lines {"46202000000000", "46202501000000"}));
    EXPECT_EQ(select("46", "G VOLOKOLAMSK", ""), (Lines {"46202501000000"}));
    EXPECT_EQ(select("46", "R-N", ""), (Lines {"46202000000000"})); // after column 54
    // ё and Ё are е: the filter (folded, so Е) finds both, and so does a filter typed with ё.
    EXPECT_EQ(select("46", "D \xc5", ""), (Lines {"46205804002000", "46205804003000"}));
    EXPECT_EQ(select("46", "D \xb8", ""), (Lines {"46205804002000", "46205804003000"}));
    EXPECT_EQ(select("46", "D \xa8L", ""), (Lines {"46205804002000", "46205804003000"}));
    EXPECT_EQ(select("46", "2055", ""), Lines {});
    EXPECT_EQ(select("46", "46205", ""), (Lines {"46205804002000", "46205804003000"})); // digits match codes
    EXPECT_EQ(select("", "", ""), Lines {""});                                          // only empty lines
    EXPECT_EQ(select("4", "", ""), Lines {"4"});
    EXPECT_EQ(SelectLines(lines, "46", "", "")[1], lines[1]); // held exactly as read
}

TEST(Entries, DistrictNameOfAChosenCode)
{
    const Lines lines = {
        Line("46000000000000", "Moskovskaya oblast"),   Line("46002000000000", "Group"), // not a district line of 46202
        Line("46202000000000", "Volokolamsky", " r-n"), Line("46202000000000", "Second of the code"),
        Line("46202804004000", "d Alexandrovka"),       Line("46999000000000", "Lost"),
    };
    struct Case
    {
        const char *code;
        std::string expected;
    };
    const Case cases[] = {
        {"46202804004000", Line("", "Volokolamsky")},       // untrimmed, the first line wins
        {"46202000000000", ""},                             // a district line itself
        {"46000000000000", ""},                             // a region header
        {"46000501000000", Line("", "Moskovskaya oblast")}, // "000" in 3-5: the region header
        {"47202804004000", ""},                             // no qualifying line
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindDistrictName(lines, c.code), c.expected) << c.code;
    EXPECT_EQ(FindDistrictName({}, "46202804004000"), "");
}

namespace {

// The box items as the rules say them, with nothing made cheaper: every line trimmed whole.
BoxEntries ReferenceBoxEntries(const Lines &lines, const std::string &region)
{
    using textutil::Slice;
    using textutil::TrimText;
    BoxEntries expected;
    for (const std::string_view line : lines) {
        if (Slice(line, 3, 12) == "000000000000")
            expected.regions.push_back(TrimText(Slice(line, 15, 40)) + "  (" + Slice(line, 1, 2) + ")");
        const std::string t = TrimText(line);
        if (region.empty() || Slice(t, 1, 2) != region)
            continue;
        const long n = static_cast<long>(t.size());
        if (Slice(t, 6, 9) == "000000000" || Slice(t, n - 2, 3) == "\xF0-\xED" || Slice(t, n, 1) == "\xE3")
            expected.districts.push_back(TrimText(Slice(t, 15, 40)) + "  (" + Slice(t, 1, 5) + ")");
    }
    return expected;
}

void ExpectSameAsReference(const Lines &lines, const std::string &region)
{
    const BoxEntries expected = ReferenceBoxEntries(lines, region);
    const BoxEntries both = RegionAndDistrictEntries(lines, region);
    EXPECT_EQ(both.regions, expected.regions) << "region " << testing::PrintToString(region);
    EXPECT_EQ(both.districts, expected.districts) << "region " << testing::PrintToString(region);
    EXPECT_EQ(RegionEntries(lines), expected.regions);
    EXPECT_EQ(DistrictEntries(lines, region), expected.districts) << "region " << testing::PrintToString(region);
}

// Every odd kind of line, with every kind of line end, as the loader splits a file.
const char kOddLines[] =
    "46000000000000\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc         \r\n" // region header
    "45000000000000Moskva                                  \r\n" // another region's header
    "  47000000000000Shifted header\r\n"                         // leading blanks: no header as stored
    "\t46000000000000Tab before the header\n"                    // a district line of 46 once trimmed
    "4600000000000 Thirteen\r"                                   // 13 characters of code: no header
    "46202000000000Volokolamsky \xf0-\xed   \r\n"                // a district, blanks after the suffix
    "46202000000000\r\n"                                         // a district line of exactly 14 characters
    "46202501000000Volokolamsk \xe3\x01\x1f\r\n"                 // a town, control bytes after it
    "46202804004000d Alexandrovka\r\n"                           // neither: left out
    "46202804004000d Far                                        \xf0-\xed\r\n" // the suffix after column 54
    "46202804004000d Ivanovka \xf0-\xed\x7f\r\n"                               // 127 is no blank: no suffix
    "46202000000000\xe3\r\n" // a district line that also ends in the town letter
    "\xa0"
    "46202000000000No-break space first\r\n"   // 160 is no blank: region "\xa0" "4"
    "47202000000000Other region \xf0-\xed\r\n" // another region's district
    "46\t2020000000000Tab inside\r\n"
    "46\xf0-\xed\r\n" // short, but with the suffix
    "46\r\n"
    "46 \r\n"
    " 46\r\n"
    "4\r\n"
    "4 \xe3\r\n"  // the second character is a blank
    "4 6\n\r"     // LF CR: an empty line after it
    "\xe3 \r\r\n" // the end trimmed moves the 2nd character; CR CR LF
    " \xe3\x01\r\n"
    "\xe3\r\n"
    "4\xe3\r\n"
    "\r\n"               // an empty line
    "   \t \r\n"         // blanks only
    "\x01\x02\x1f\r\n"   // control bytes only
    "45000000000000\r\n" // a header with an empty name
    "46000000000000Last line, no line end \xe3"
    "\0"
    "46000000000000After the NUL\r\n"; // never read

const std::vector<std::string> kRegions = {
    "46",
    "45",
    "47",
    "4",
    "4 ",
    "",
    "46 ",
    " 4",
    "0",
    "011",
    "\xe3",
    "4\xe3",
    "\xa0"
    "4",
    "6",
    "\t4",
};

} // namespace

TEST(Entries, BoxEntriesOfEveryOddKindOfLine)
{
    const Lines lines = SplitLines(std::string_view(kOddLines, sizeof kOddLines - 1));
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(RegionEntries(lines),
              (std::vector<std::string> {
                  "\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc  (46)",
                  "Moskva  (45)",
                  "  (45)",
                  "Last line, no line end \xe3  (46)",
              }));
    EXPECT_EQ(DistrictEntries(lines, "46"),
              (std::vector<std::string> {
                  "\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc  (46000)",
                  "Tab before the header  (46000)",
                  "Volokolamsky \xf0-\xed  (46202)",
                  "  (46202)",
                  "Volokolamsk \xe3  (46202)",
                  "d Far  (46202)",
                  "\xe3  (46202)",
                  "  (46\xf0-\xed)",
                  "Last line, no line end \xe3  (46000)",
              }));
    EXPECT_EQ(DistrictEntries(lines, "47"),
              (std::vector<std::string> {"Shifted header  (47000)", "Other region \xf0-\xed  (47202)"}));
    EXPECT_EQ(DistrictEntries(lines, "4 "), (std::vector<std::string> {"  (4 \xe3)"}));
    EXPECT_EQ(DistrictEntries(lines, "\xe3"),
              (std::vector<std::string> {"  (\xe3)", "  (\xe3)", "  (\xe3)"})); // blanks and control bytes around it
    EXPECT_EQ(DistrictEntries(lines, "4"), std::vector<std::string> {});        // "4" itself is neither kind
    EXPECT_EQ(DistrictEntries(lines, ""), std::vector<std::string> {});         // no region: no districts
    for (const std::string &region : kRegions)
        ExpectSameAsReference(lines, region);
}

// The one pass gives what trimming every line whole gives, on every short line made of
// blanks, control bytes, digits and the suffixes' letters, and on lines of full length
// with blanks, control bytes and suffixes around them.
TEST(Entries, BoxEntriesMatchTheWholeTrimOnEveryShortLine)
{
    const std::string alphabet = " \x01"
                                 "46\xe3\xf0-\xed";
    Lines lines;
    std::string line;
    const auto generate = [&](auto &&self, size_t length) -> void {
        lines.push_back(line);
        if (length == 5)
            return;
        for (const char c : alphabet) {
            line.push_back(c);
            self(self, length + 1);
            line.pop_back();
        }
    };
    generate(generate, 0);
    for (const char *before : {"", " ", "\t", "\x01 ", "\xa0"}) {
        for (const char *code :
             {"46000000000000", "46202000000000", "46202501000000", "4620200000000", "47202000000000"}) {
            for (const char *after : {"", " \xf0-\xed", " \xe3", "\xe3", " \xe3 ", "\xf0-\xed\x01", " \x7f", "  \t"})
                lines.push_back(std::string(before) + code + "Name" + after);
        }
    }
    for (const std::string &region : kRegions)
        ExpectSameAsReference(lines, region);
    for (const std::string region : {"44", "4\x01", "\xe3\xe3", "-\xed"})
        ExpectSameAsReference(lines, region);
}

TEST(Entries, RegionItemToSelect)
{
    const std::vector<std::string> items = {
        "Adygeya (79)  (79)", "Moskva  (45)", "  (46)", "Moskva again  (45)", "no code", "Trailing blanks  (47)  ",
    };
    struct Case
    {
        const char *region;
        int index;
    };
    const Case cases[] = {
        {"45", 1}, // the first of two
        {"79", 0}, // parentheses inside the name
        {"46", 2}, // an empty name
        {"47", 5}, // the item is trimmed first
        {"", 4},   // an item with no code reads back as empty
        {"99", 0}, // none: the first item
        {"4", 0},  {"45 ", 0},
    };
    const auto itemText = [&items](int i) { return items[static_cast<size_t>(i)]; };
    for (const auto &c : cases)
        EXPECT_EQ(RegionItemIndex(static_cast<int>(items.size()), itemText, c.region), c.index) << c.region;
    EXPECT_EQ(RegionItemIndex(0, itemText, "45"), -1); // no items: nothing to select
    EXPECT_EQ(RegionItemIndex(1, itemText, "45"), 0);  // only the items counted are read
}

TEST(Entries, CodeAndNameReadBackFromARow)
{
    struct Case
    {
        std::string line;
        std::string code, name;
    };
    const Case cases[] = {
        {Line("46202804004000", "d Alexandrovka", "  tail"), "46202804004000", Line("", "d Alexandrovka")},
        {"  46202804004000Name  ", "46202804004000", "Name"},
        {"46202804004000", "46202804004000", ""},
        {"4620", "4620  ", ""}, // a short code: the two spaces move into the code's columns
        {"", "  ", ""},
        {"46202804004000" + std::string(45, 'x'), "46202804004000", std::string(40, 'x')},
    };
    for (const auto &c : cases) {
        const std::string row = DisplayRow(c.line);
        EXPECT_EQ(RowCode(row), c.code) << c.line;
        EXPECT_EQ(RowName(row), c.name) << c.line;
        EXPECT_EQ(std::string(RowCode(row)) + std::string(RowName(row)),
                  textutil::Slice(row, 1, 14) + textutil::Slice(row, 17, 40));
    }
    EXPECT_EQ(RowName("46202804004000 ").size(), 0u); // a row that ends before the name
}

// Equal lines in a row act each as the line it is: as many items, selected lines and rows
// as there are lines, in their places, though they are held as one.
TEST(Entries, EqualLinesInARowCountOneByOne)
{
    const std::string header = Line("45000000000000", "Moskva");
    const std::string district = Line("45263000000000", "Cheryomushki", " r-n");
    const std::string entry = Line("45263555000000", "Kotlovka");
    const Lines lines = SplitLines("\n\n\n" + header + "\n" + header + "\r\n" + district + "\r" + district + "\n\n\n"
                                   + entry + "\n" + entry + "\n" + entry + "\n\r\n\n");
    ASSERT_EQ(lines.size(), 14u);
    const BoxEntries boxes = RegionAndDistrictEntries(lines, "45");
    EXPECT_EQ(boxes.regions, (std::vector<std::string>(2, "Moskva  (45)")));
    EXPECT_EQ(boxes.districts,
              (std::vector<std::string> {"Moskva  (45000)", "Moskva  (45000)", "Cheryomushki  (45263)",
                                         "Cheryomushki  (45263)"}));
    EXPECT_EQ(SelectLines(lines, "", "", "").toStrings(), std::vector<std::string>(7, ""));
    EXPECT_EQ(SelectLines(lines, "45", "KOTL", "").toStrings(), std::vector<std::string>(3, entry));
    EXPECT_EQ(SelectLines(lines, "45", "", "45263").toStrings(),
              (std::vector<std::string> {district, district, entry, entry, entry}));
    EXPECT_EQ(FindDistrictName(lines, "45263555000000"), "Cheryomushki" + std::string(28, ' '));
}
