#include "ui/codepage.h"
#include "ui/collator.h"
#include "support/tempdir.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

using namespace ui;

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(FromUser(ToDisplay(all)), all);
    EXPECT_EQ(ToDisplay("\xc0\xe0\xa8\xb8"), QStringLiteral("АаЁё"));
    EXPECT_EQ(FromUser(QStringLiteral("漢")), "?");
}

TEST(Collator, OrderIgnoresCaseAndHyphensButNotSpaces)
{
    const Collator collator("ru");
    EXPECT_EQ(collator.compare("\xc0\xc1", "\xe0\xe1"), 0);  // АБ = аб
    EXPECT_EQ(collator.compare("\xf0-\xed", "\xf0\xed"), 0); // р-н = рн
    EXPECT_EQ(collator.compare("a'b", "ab"), 0);
    EXPECT_LT(collator.compare("\xe0 \xe1", "\xe0\xe0"), 0); // "а б" before "аа"
    EXPECT_LT(collator.compare("01999999999999", "45000000000000"), 0);
    EXPECT_LT(collator.compare("\xe5", "\xb8"), 0); // е before ё
    EXPECT_LT(collator.compare("\xb8", "\xe6"), 0); // ё before ж

    datafiles::Lines names = {"\xc2\xee\xeb\xee\xea", "\xe0\xe1", "\xc0\xc0", "  "};
    datafiles::Lines byCompare = names;
    collator.sort(names, Collator::Method::SortKeys);
    collator.sort(byCompare, Collator::Method::Compare);
    EXPECT_EQ(names, byCompare);
    EXPECT_EQ(names, (datafiles::Lines {"  ", "\xc0\xc0", "\xe0\xe1", "\xc2\xee\xeb\xee\xea"}));
}

TEST(Collator, ByteTableKeysOrderAsIcuCompares)
{
    // Names as the classifier has them, and the awkward characters: ё, hyphens, L·, №, ….
    const std::vector<std::string> texts = {
        "\xe4 \xc0\xeb\xe5\xea\xf1\xe0\xed\xe4\xf0\xee\xe2\xea\xe0",
        "\xe4 \xb8\xeb\xea\xe8\xed\xee",
        "\xe4 \xa8\xeb\xea\xe8\xed\xee",
        "\xe4 \xe5\xeb\xea\xe8\xed\xee",
        "\xf1 \xcd\xee\xe2\xee-\xd2\xf0\xee\xe8\xf6\xea\xee\xe5",
        "\xf1 \xcd\xee\xe2\xee\xd2\xf0\xee\xe8\xf6\xea\xee\xe5",
        "\xf1 \xcd\xee\xe2\xee \xd2\xf0\xee\xe8\xf6\xea\xee\xe5",
        "L\xb7la",
        "Lla",
        "l\xb7",
        "\xb9 5",
        "N5",
        "No 5",
        "\x85",
        "...",
        "a'b",
        "ab",
        "\t",
        " ",
        "",
        "46202804004000",
        "4620280400400",
        "\xd0\xe5\xf1\xef\xf3\xe1\xeb\xe8\xea\xe0 (\xc0\xe4\xfb\xe3\xe5\xff)",
        std::string(40, ' ') + "01",
        "\x98\x01\x7f\xa0\xad",
        std::string(300, '\x85') + "\xb9",
        std::string(300, '\x85'),
        std::string(700, '\xe0') + "L\xb7",
        std::string(700, '\xe0') + "L",
        "\xb9\xb9\xb9\x85\x99\x85",
    };
    for (const char *locale : {"ru", "en", "root"}) {
        const Collator collator(locale);
        EXPECT_TRUE(collator.hasByteTable()) << locale;
        for (const auto &a : texts) {
            for (const auto &b : texts) {
                const int byKeys = collator.sortKey(a).compare(collator.sortKey(b));
                const int byIcu = collator.icuCompare(a, b);
                EXPECT_EQ((byKeys > 0) - (byKeys < 0), (byIcu > 0) - (byIcu < 0)) << locale << ": " << a << " | " << b;
            }
        }
    }
}

// The sort orders texts exactly as sorting their indices by whole sort keys does (a run of
// equal texts one index), equal keys included: texts sharing long beginnings, short ones, equal ones, ones equal but
// for case or a hyphen, every byte.
TEST(Collator, SortIsTheSortByWholeKeys)
{
    std::vector<std::string> texts = {"",
                                      "",
                                      " ",
                                      "\xe0",
                                      "\xc0",
                                      "\xf0-\xed",
                                      "\xf0\xed",
                                      std::string(8, '\xe0'),
                                      std::string(9, '\xe0'),
                                      std::string(8, '\xe0') + "\x01",
                                      "\x98\x01\x7f\xa0\xad"};
    for (int b = 1; b < 256; ++b)
        texts.push_back(std::string(1, char(b)) + "\xe0");
    // Classifier-like names on a few beginnings, with many alike: "с Ново...", "д Ново-...".
    for (const std::string &text : testsupport::TextsOnBeginnings(
             12345, {"\xf1 \xcd\xee\xe2\xee", "\xe4 \xcd\xee\xe2\xee-", "\xf1 \xcd\xee\xe2\xee ", "\xf1 "},
             "\xe0\xe1\xe2\xe5\xb8\xc0\xc1-' ", 3000, 5))
        texts.push_back(text);
    for (const char *locale : {"ru", "root"}) {
        SCOPED_TRACE(locale);
        const Collator collator(locale);
        ASSERT_TRUE(collator.hasByteTable());
        const datafiles::Lines expected = testsupport::SortedByWholeKeys(
            texts, [&collator](const std::string &text) { return collator.sortKey(text); });
        datafiles::Lines sorted;
        for (const std::string &text : texts)
            sorted.push_back(text);
        collator.sort(sorted, Collator::Method::SortKeys);
        EXPECT_EQ(sorted, expected);
    }
}

TEST(Collator, TableIsKeptInTheCacheAndRebuiltWhenItDoesNotMatch)
{
    testsupport::TempDir dir;
    const std::string cache = dir.file("cache");
    const std::vector<std::string> texts = {
        "\xe4 \xb8\xeb\xea\xe8\xed\xee", "L\xb7la", "\xb9 5", "a'b", "", "46202804004000"};
    auto keysOf = [&texts](const Collator &collator) {
        std::vector<std::string> keys;
        for (const auto &text : texts)
            keys.push_back(collator.sortKey(text));
        return keys;
    };
    const Collator built("ru", cache);
    ASSERT_TRUE(built.hasByteTable());
    EXPECT_FALSE(built.tableFromCache());
    const auto expected = keysOf(built);
    const std::string stored = testsupport::ReadFile(built.cachePath());

    // Read back; then a damaged, cut, foreign or missing cache is built anew, with the same keys.
    struct Case
    {
        const char *name;
        std::string content;
        bool fromCache;
    };
    std::string flipped = stored;
    flipped[stored.size() / 2] ^= 1;
    std::string otherLocale = stored;
    otherLocale.replace(otherLocale.find("locale=ru"), 9, "locale=en");
    const Case cases[] = {
        {"as stored", stored, true},
        {"one bit changed", flipped, false},
        {"cut short", stored.substr(0, stored.size() - 9), false},
        {"of another locale", otherLocale, false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        testsupport::WriteFile(built.cachePath(), c.content);
        const Collator collator("ru", cache);
        EXPECT_EQ(collator.tableFromCache(), c.fromCache) << c.name;
        EXPECT_TRUE(collator.hasByteTable()) << c.name;
        EXPECT_EQ(keysOf(collator), expected) << c.name;
        EXPECT_EQ(testsupport::ReadFile(collator.cachePath()), stored) << c.name; // stored anew
    }
    // A cache file larger than any table (a 1 TiB sparse one) is not read but built anew and
    // replaced by the table.
    testsupport::WriteFile(built.cachePath(), stored);
    ASSERT_TRUE(testsupport::MakeSparse(built.cachePath(), 1LL << 40));
    {
        const Collator collator("ru", cache);
        EXPECT_FALSE(collator.tableFromCache());
        EXPECT_TRUE(collator.hasByteTable());
        EXPECT_EQ(keysOf(collator), expected);
        EXPECT_EQ(testsupport::SizeOf(collator.cachePath()), static_cast<long long>(stored.size()));
        EXPECT_EQ(testsupport::ReadFile(collator.cachePath()), stored);
    }
    // Another locale has a cache file of its own.
    const Collator english("en", cache);
    EXPECT_NE(english.cachePath(), built.cachePath());
    EXPECT_FALSE(english.tableFromCache());
}
