#include "platform/codepage.h"
#include "platform/collator.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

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
    EXPECT_EQ(collator.compare("\xc0\xc1", "\xe0\xe1"), 0);              // АБ = аб
    EXPECT_EQ(collator.compare("\xf0-\xed", "\xf0\xed"), 0);             // р-н = рн
    EXPECT_EQ(collator.compare("a'b", "ab"), 0);
    EXPECT_LT(collator.compare("\xe0 \xe1", "\xe0\xe0"), 0);             // "а б" before "аа"
    EXPECT_LT(collator.compare("01999999999999", "45000000000000"), 0);
    EXPECT_LT(collator.compare("\xe5", "\xb8"), 0);                      // е before ё
    EXPECT_LT(collator.compare("\xb8", "\xe6"), 0);                      // ё before ж

    datafiles::Lines names = {"\xc2\xee\xeb\xee\xea", "\xe0\xe1", "\xc0\xc0", "  "};
    datafiles::Lines byCompare = names;
    collator.sort(names, Collator::Method::SortKeys);
    collator.sort(byCompare, Collator::Method::Compare);
    EXPECT_EQ(names, byCompare);
    EXPECT_EQ(names, (datafiles::Lines {"  ", "\xc0\xc0", "\xe0\xe1", "\xc2\xee\xeb\xee\xea"}));
}
