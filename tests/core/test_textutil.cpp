#include "textutil/textutil.h"

#include <gtest/gtest.h>

using namespace textutil;

namespace {

// Every byte, 0 to 255, in order.
std::string AllBytes()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

} // namespace

TEST(TextUtil, Slice)
{
    struct Case
    {
        const char *s;
        long start, count;
        const char *expected;
    };
    const Case cases[] = {
        {"ABCDEF", 3, 2, "CD"}, {"ABCDEF", -4, 3, "ABC"}, {"ABCDEF", 5, 10, "EF"},
        {"ABCDEF", 7, 1, ""},   {"ABCDEF", 0, 2, "AB"},   {"ABCDEF", 2, 0, ""},
        {"ABCDEF", 2, -1, ""},  {"", 1, 5, ""},           {"ABCDEF", 6, 1, "F"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Slice(c.s, c.start, c.count), c.expected) << c.s << " " << c.start << " " << c.count;
}

TEST(TextUtil, TrimTextRemovesBytesUpTo32Only)
{
    EXPECT_EQ(TrimText(std::string("\x01\t \r\nAB C\x1f ", 11)), "AB C");
    EXPECT_EQ(TrimText(std::string("\0 \x20", 3)), "");
    EXPECT_EQ(TrimText("\x7f"
                       "A\xa0"),
              "\x7f"
              "A\xa0"); // 127 and no-break space stay
    EXPECT_EQ(TrimText(""), "");
}

TEST(TextUtil, FindText)
{
    EXPECT_EQ(FindText("CD", "ABCDCD"), 3);
    EXPECT_EQ(FindText("cd", "ABCDCD"), 0);
    EXPECT_EQ(FindText("", "ABC"), 0);
    EXPECT_EQ(FindText("A", ""), 0);
    EXPECT_EQ(FindText("ABC", "ABC"), 1);
    EXPECT_EQ(FindText("ABCD", "ABC"), 0);
}

TEST(TextUtil, UpperCyrFoldsLatinAndCyrillicAToYaOnly)
{
    // а-я (E0-FF) to А-Я (C0-DF), a-z to A-Z; ё (B8), Ё (A8) and other bytes unchanged.
    EXPECT_EQ(UpperCyr("abz\xe0\xff\xb8\xa8\xc0{`1 "), "ABZ\xc0\xdf\xb8\xa8\xc0{`1 ");
    const std::string all = AllBytes();
    const std::string upper = UpperCyr(all);
    for (int b = 0; b < 256; ++b) {
        const bool folds = (b >= 97 && b <= 122) || b >= 224;
        EXPECT_EQ(static_cast<unsigned char>(upper[b]), folds ? b - 32 : b) << b;
    }
}

TEST(TextUtil, FoldForMatchTakesYoAsYeAndKeepsEveryOtherByteAsUpperCyr)
{
    // ё (B8) and Ё (A8) become Е (C5), as е (E5) does; every other byte folds as UpperCyr.
    EXPECT_EQ(FoldForMatch("\xe5\xb8\xc5\xa8"), "\xc5\xc5\xc5\xc5");
    const std::string all = AllBytes();
    const std::string folded = FoldForMatch(all);
    const std::string upper = UpperCyr(all);
    for (int b = 0; b < 256; ++b) {
        const int expected = (b == 0xa8 || b == 0xb8) ? 0xc5 : static_cast<unsigned char>(upper[b]);
        EXPECT_EQ(static_cast<unsigned char>(folded[b]), expected) << b;
    }
    EXPECT_EQ(FoldForMatch(folded), folded); // folding twice changes nothing
}

TEST(TextUtil, MatchFinderFoldsYoAtEveryPosition)
{
    // Rows as the list shows them (code, two blanks, name) and trimmed classifier lines.
    const std::string row = "46205804002000  \xf5 \xc1\xe5\xf0\xb8\xe7\xee\xe2\xea\xe0"; // х Берёзовка
    const std::string line = "46205804002000\xb8\xeb\xea\xe8                 \xa8";      // ёлки ... Ё
    struct Case
    {
        std::string wanted, text;
        bool found;
    };
    const Case cases[] = {
        // е, ё, Е, Ё meet each other in the middle of a name ...
        {"\xe1\xe5\xf0\xe5\xe7\xee\xe2\xea\xe0", row, true}, // березовка
        {"\xc1\xc5\xd0\xc5\xc7\xce\xc2\xca\xc0", row, true}, // БЕРЕЗОВКА
        {"\xc1\xc5\xd0\xa8\xc7\xce\xc2\xca\xc0", row, true}, // БЕРЁЗОВКА
        {"\xe1\xe5\xf0\xb8\xe7\xee\xe2\xea\xe0", row, true}, // берёзовка
        {"\xb8\xe7", row, true},                             // ёз
        {"\xa8", row, true},                                 // Ё alone
        // ... at the start of a name, right after the code ...
        {"\xe5\xeb\xea\xe8", line, true}, // елки
        {"000\xc5\xcb", line, true},      // across the end of the code
        // ... at the end of a line, and after the row's two blanks
        {" \xe5", line, true},
        {"0  \xd5 \xc1\xa8", row, true}, // 0, two blanks, Х Бё
        // A trailing blank is part of the text: it must meet a blank.
        {"\xe1\xe5\xf0\xb8\xe7\xee\xe2\xea\xe0 ", row, false},
        {"\xe1\xe5 ", row, false},
        // Bytes that do not fold: е is not э, з, И or Є, and ё is not the euro sign or ¬.
        {"\xfd", "\xe5", false},
        {"\xe5", "\xfd", false},
        {"\xe7", "\xe5", false},
        {"\xb8", "\xaa", false},
        {"\xa8", "\xaa", false},
        {"\xb8", "\x88", false},
        {"\xa8", "\xac", false},
        {"\xe5", "\xba", false},
        {"\xe5", "e", false},
        {"E", "\xc5", false},    // Latin E is not Cyrillic Е
        {"\xbf", "\xaf", false}, // ї and Ї stay apart
        {"x", "X", true},
        {"\xe0", "\xc0", true}, // the folds of UpperCyr stay
        // Nothing is found by an empty text, and nothing in an empty one.
        {"", row, false},
        {"\xe5", "", false},
    };
    for (const auto &c : cases) {
        MatchFinder finder(c.wanted);
        EXPECT_EQ(finder.foundIn(c.text), c.found) << c.wanted << " in " << c.text;
    }
}

TEST(TextUtil, FirstLineLengthEndsAtCrOrLf)
{
    struct Case
    {
        std::u16string text;
        size_t length;
    };
    const Case cases[] = {
        {u"ab\r\ncd", 2}, {u"ab\ncd", 2}, {u"ab\rcd", 2}, {u"ab\n\rcd", 2},
        {u"ab", 2},       {u"", 0},       {u"\r\nab", 0}, {u"a\tb\x2028", 4}, // a tab and U+2028 end no line
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstLineLength(std::u16string_view(c.text)), c.length) << c.text.size();
    EXPECT_EQ(FirstLineLength(std::wstring_view(L"x\ny")), 1u);
}

TEST(TextUtil, PadRight)
{
    EXPECT_EQ(PadRight("AB", 4), "AB  ");
    EXPECT_EQ(PadRight("ABCDEF", 4), "ABCD");
    EXPECT_EQ(PadRight("AB", 0), "");
    EXPECT_EQ(PadRight("AB", -2), "");
    EXPECT_EQ(PadRight("", 3), "   ");
}

TEST(TextUtil, FieldAt)
{
    struct Case
    {
        const char *s;
        long n;
        const char *expected;
    };
    const Case cases[] = {
        {"  (45", 2, "45"}, {"a((c", 2, ""}, {"a((c", 3, "c"}, {"abc", 1, "abc"}, {"abc", 2, ""},
        {"a(b(", 3, ""},    {"a(b", 0, ""},  {"a(b", 3, ""},   {"(", 1, ""},      {"x(y(z", 2, "y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FieldAt(c.s, c.n, '('), c.expected) << c.s << " " << c.n;
}
