#include "datafiles/classifierentries.h"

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

    struct Case { const char *item; const char *code; };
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
    EXPECT_EQ(select("46", "D \xb8", ""), (Lines {"46205804002000"}));
    EXPECT_EQ(select("46", "D \xa8", ""), (Lines {"46205804003000"}));
    EXPECT_EQ(select("46", "2055", ""), Lines {});
    EXPECT_EQ(select("46", "46205", ""), (Lines {"46205804002000", "46205804003000"})); // digits match codes
    EXPECT_EQ(select("", "", ""), Lines {""});                                         // only empty lines
    EXPECT_EQ(select("4", "", ""), Lines {"4"});
    EXPECT_EQ(SelectLines(lines, "46", "", "")[1], lines[1]); // held exactly as read
}

TEST(Entries, DistrictNameOfAChosenCode)
{
    const Lines lines = {
        Line("46000000000000", "Moskovskaya oblast"),
        Line("46002000000000", "Group"),             // not a district line of 46202
        Line("46202000000000", "Volokolamsky", " r-n"),
        Line("46202000000000", "Second of the code"),
        Line("46202804004000", "d Alexandrovka"),
        Line("46999000000000", "Lost"),
    };
    struct Case { const char *code; std::string expected; };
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
