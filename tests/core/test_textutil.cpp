#include "textutil/textutil.h"

#include <gtest/gtest.h>

using namespace textutil;

TEST(TextUtil, Slice)
{
    struct Case { const char *s; long start, count; const char *expected; };
    const Case cases[] = {
        {"ABCDEF", 3, 2, "CD"}, {"ABCDEF", -4, 3, "ABC"}, {"ABCDEF", 5, 10, "EF"}, {"ABCDEF", 7, 1, ""},
        {"ABCDEF", 0, 2, "AB"}, {"ABCDEF", 2, 0, ""},     {"ABCDEF", 2, -1, ""},   {"", 1, 5, ""},
        {"ABCDEF", 6, 1, "F"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Slice(c.s, c.start, c.count), c.expected) << c.s << " " << c.start << " " << c.count;
}

TEST(TextUtil, TrimTextRemovesBytesUpTo32Only)
{
    EXPECT_EQ(TrimText(std::string("\x01\t \r\nAB C\x1f ", 11)), "AB C");
    EXPECT_EQ(TrimText(std::string("\0 \x20", 3)), "");
    EXPECT_EQ(TrimText("\x7f" "A\xa0"), "\x7f" "A\xa0"); // 127 and no-break space stay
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
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string upper = UpperCyr(all);
    for (int b = 0; b < 256; ++b) {
        const bool folds = (b >= 97 && b <= 122) || b >= 224;
        EXPECT_EQ(static_cast<unsigned char>(upper[b]), folds ? b - 32 : b) << b;
    }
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
    struct Case { const char *s; long n; const char *expected; };
    const Case cases[] = {
        {"  (45", 2, "45"}, {"a((c", 2, ""}, {"a((c", 3, "c"}, {"abc", 1, "abc"}, {"abc", 2, ""},
        {"a(b(", 3, ""},    {"a(b", 0, ""},  {"a(b", 3, ""},   {"(", 1, ""},      {"x(y(z", 2, "y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FieldAt(c.s, c.n, '('), c.expected) << c.s << " " << c.n;
}
