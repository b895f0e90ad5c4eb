// The Win32 collator: the system's comparison in the user's locale, case-insensitive, with
// hyphen and apostrophe weighing next to nothing; sort keys and sorting agree with it.
#include "ui/collator.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The tests write Cyrillic in UTF-8; the collator takes Windows-1251.
std::string Cp(const std::u8string &utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char *>(utf8.data()), int(utf8.size()),
                                           wide.data(), int(wide.size()))));
    std::string bytes(wide.size() * 2, '\0');
    bytes.resize(size_t(WideCharToMultiByte(1251, 0, wide.data(), int(wide.size()), bytes.data(), int(bytes.size()),
                                            nullptr, nullptr)));
    return bytes;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(Win32Collator, ComparesCaseInsensitivelyAndWeighsHyphenAndApostropheNextToNothing)
{
    const ui::Collator &collator = ui::Collator::user();
    struct Case
    {
        std::u8string a, b;
        int expected;
    } cases[] = {
        {u8"москва", u8"МОСКВА", 0},
        {u8"д Александровка", u8"д Ёлкино", -1},
        {u8"Ново-Троицкое", u8"Новотроицкоа", 1},
        {u8"Ново-Троицкое", u8"Новотроицкоя", -1},
        {u8"д'Арси", u8"даро", 1},
        {u8"д'Арси", u8"дарт", -1},
        {u8"46202", u8"46203", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(Sign(collator.compare(Cp(c.a), Cp(c.b))), c.expected);
        EXPECT_EQ(Sign(collator.compare(Cp(c.b), Cp(c.a))), -c.expected);
    }
}

TEST(Win32Collator, SortKeysAndSortingAgreeWithTheComparison)
{
    const ui::Collator &collator = ui::Collator::user();
    const std::vector<std::u8string> names = {
        u8"с Ново-Троицкое",
        u8"г Волоколамск",
        u8"д Ёлкино",
        u8"Д АЛЕКСАНДРОВКА",
        u8"д Александровка",
        u8"\"\"\"Мосрентген\"\"\"",
        u8"Волоколамский район",
        u8"п госплемзавода",
        u8"п Госплемзавода",
        u8"д Елкино",
        u8"Zelenograd",
        u8"46202804004000",
        u8"д'Арси",
        u8"д Арси",
        u8"",
    };
    datafiles::Lines texts;
    std::vector<std::string> expected;
    for (const auto &name : names) {
        texts.push_back(Cp(name));
        expected.push_back(Cp(name));
    }
    for (const auto &a : expected)
        for (const auto &b : expected)
            EXPECT_EQ(Sign(collator.sortKey(a).compare(collator.sortKey(b))), Sign(collator.compare(a, b)))
                << a << " / " << b;

    collator.sort(texts);
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_LE(collator.compare(texts[i - 1], texts[i]), 0) << texts[i - 1] << " / " << texts[i];
    std::vector<std::string> sorted(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected); // the same texts, only reordered
}

} // namespace
