// The bytes of the files the program keeps, and the kept start: its bytes, its bounded read
// and the file and identity it is kept under.
#include "datafiles/bytecodec.h"
#include "datafiles/startcache.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>

using namespace datafiles;
using namespace std::string_literals;

namespace {

TEST(ByteCodec, NumbersAndTextsComeBackAndAReadPastTheEndFailsTheWhole)
{
    std::string bytes;
    ByteWriter out(bytes);
    out.number(0x0102, 2);
    out.number(0xFFFFFFFF, 4);
    out.number(0x8877665544332211u, 8);
    out.text("a\0\x98"s, 4);
    out.number(0x1FF, 1); // only the lowest byte
    EXPECT_EQ(bytes, "\x02\x01\xff\xff\xff\xff\x11\x22\x33\x44\x55\x66\x77\x88\x03\0\0\0a\0\x98\xff"s);

    ByteReader in(bytes);
    EXPECT_EQ(in.number(2), 0x0102u);
    EXPECT_EQ(in.number(4), 0xFFFFFFFFu);
    EXPECT_EQ(in.number(8), 0x8877665544332211u);
    EXPECT_EQ(in.text(4), "a\0\x98"s);
    EXPECT_FALSE(in.atEnd());
    EXPECT_EQ(in.number(1), 0xFFu);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.number(1), 0u);
    EXPECT_FALSE(in.ok());

    // A length or a count beyond the bytes left fails, and so does every step after it.
    std::string longTextBytes = "\x09\0\0\0abcd\x01\0\0\0"s, itemsBytes = "\x03\0\0\0abcdefgh"s;
    ByteReader longText(longTextBytes);
    EXPECT_EQ(longText.text(4), "");
    EXPECT_EQ(longText.number(4), 0u);
    EXPECT_FALSE(longText.ok());
    ByteReader manyItems(itemsBytes);
    EXPECT_EQ(manyItems.count(4, 4), 0u);
    EXPECT_FALSE(manyItems.ok());
    itemsBytes[0] = '\x02';
    ByteReader twoItems(itemsBytes);
    EXPECT_EQ(twoItems.count(4, 4), 2u);
    EXPECT_TRUE(twoItems.ok());
}

// A kept start as the program keeps one, made from the lines of text.
KeptStart Start(std::string_view text, BoxEntries entries, ListQuery query, Lines keys, std::optional<FileParts> parts)
{
    return {TextName(SplitLines(text)), std::move(entries), std::move(query), std::move(keys), std::move(parts)};
}

std::string Bytes(std::string_view text, const KeptStart &kept)
{
    const std::optional<std::string> bytes = StartBytes(SplitLines(text), kept.entries, kept.query, kept.keys,
                                                        kept.parts);
    return bytes ? *bytes : "(too large)";
}

Lines Repeated(std::string_view line, size_t count)
{
    Lines lines;
    lines.push_back(line, count);
    lines.push_back("b");
    return lines;
}

const std::string kText = "46000000000000Московская область\r\n46202000000000Волоколамский р-н\r\n";

TEST(KeptStart, ComesBackWholeFromItsBytes)
{
    const FileParts parts {{{0, 17}, {0xFFFFFFFF, 1}}, 0x8877665544332211u};
    const struct
    {
        const char *name;
        std::string text;
        KeptStart kept;
    } cases[] = {
        {"empty", "", Start("", {}, {}, {}, std::nullopt)},
        {"boxes and keys", kText,
         Start(kText, {{"Московская область  (46)"}, {"Московская область  (46000)", "Волоколамский р-н  (46202)"}},
               {"46", "", ""}, {"Волоколамский р-н    46202000000000", "Московская область   46000000000000"}, parts)},
        {"a filter and a district, no parts", kText,
         Start(kText, {{"x  (46)"}, {}}, {"46", "вол", "46202"}, {"Волоколамский 46202000000000"}, std::nullopt)},
        // Keys as runs of the same line, as many equal names give.
        {"equal keys", kText, Start(kText, {}, {"46", "", ""}, Repeated("a", 3), FileParts {})},
        {"odd bytes", "\x98\r\x01",
         Start("\x98\r\x01", {{""s, "\0"s, "\x98\r\n"s}, {"\xff"}}, {"\0\x01"s, "\r\n", "\x98"}, {""s, "\0"s}, parts)},
    };
    for (const auto &c : cases) {
        const std::optional<KeptStart> back = KeptStartFromBytes(Bytes(c.text, c.kept));
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(*back, c.kept) << c.name;
    }
}

TEST(KeptStart, BytesAreThoseAnEarlierStartWrote)
{
    // Four-byte little-endian numbers and lengths: the text's name, the region items, the
    // district items, the query, the keys, then the parts flag, their count, each range's
    // offset and size, and their hash in eight bytes.
    const KeptStart kept = Start(kText, {{"R"}, {"D1", "D2"}}, {"46", "f", ""}, {"k"},
                                 FileParts {{{2, 3}}, 0x0102030405060708u});
    const std::string name = TextName(kText);
    const std::string expected = "\x13\0\0\0"s + name + "\x01\0\0\0\x01\0\0\0R"s + "\x02\0\0\0\x02\0\0\0D1\x02\0\0\0D2"s
        + "\x02\0\0\0"
          "46\x01\0\0\0f\0\0\0\0"s
        + "\x01\0\0\0\x01\0\0\0k"s + "\x01\0\0\0\x01\0\0\0\x02\0\0\0\x03\0\0\0\x08\x07\x06\x05\x04\x03\x02\x01"s;
    ASSERT_EQ(name.size(), 0x13u);
    EXPECT_EQ(Bytes(kText, kept), expected);
    // A parts flag other than one reads as no parts, as it always did.
    std::string noParts = expected.substr(0, expected.size() - 24) + "\x02\0\0\0"s;
    ASSERT_TRUE(KeptStartFromBytes(noParts));
    EXPECT_FALSE(KeptStartFromBytes(noParts)->parts);
}

TEST(KeptStart, EveryCutAndEveryByteTooManyIsRefused)
{
    const KeptStart kept = Start(kText, {{"R"}, {"D"}}, {"46", "f", "46202"}, {"k1", "k2"}, FileParts {{{2, 3}}, 7});
    const std::string bytes = Bytes(kText, kept);
    ASSERT_TRUE(KeptStartFromBytes(bytes));
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(KeptStartFromBytes(bytes.substr(0, size))) << size;
    EXPECT_FALSE(KeptStartFromBytes(bytes + '\0'));
}

// Bytes put together by hand: a text name, the given region items and nothing else.
std::string WithRegionItems(size_t count, std::string_view item)
{
    std::string bytes;
    ByteWriter out(bytes);
    out.text("0:0", 4);
    out.number(count, 4);
    for (size_t i = 0; i < count; ++i)
        out.text(item, 4);
    out.number(0, 4); // districts
    for (int i = 0; i < 3; ++i)
        out.text("", 4);
    out.number(0, 4); // keys
    out.number(0, 4); // no parts
    return bytes;
}

TEST(KeptStart, CountsAndLengthsBeyondTheirBoundsAreRefused)
{
    const std::string fits = WithRegionItems(kMaxKeptBoxItems, "");
    ASSERT_TRUE(KeptStartFromBytes(fits));
    EXPECT_EQ(KeptStartFromBytes(fits)->entries.regions.size(), kMaxKeptBoxItems);

    // The text name takes seven bytes, the count of region items the next four.
    std::string lengthPastTheEnd = WithRegionItems(1, "abc");
    lengthPastTheEnd.replace(11, 4, "\0\0\0\x01"s);
    std::string oneItemTooMany = WithRegionItems(2, "");
    oneItemTooMany[7] = '\x03';
    std::string hugeCount = WithRegionItems(0, "");
    hugeCount.replace(7, 4, "\xff\xff\xff\xff");
    std::string hugeParts = WithRegionItems(0, "");
    hugeParts.replace(hugeParts.size() - 4, 4, "\x01\0\0\0\xff\xff\xff\x7f"s + std::string(8, '\0'));
    const struct
    {
        const char *name;
        std::string bytes;
    } refused[] = {
        {"more region items than a box may hold", WithRegionItems(kMaxKeptBoxItems + 1, "")},
        {"a length past the end", lengthPastTheEnd},
        {"one item more than written", oneItemTooMany},
        {"the largest count", hugeCount},
        {"more parts than the bytes hold", hugeParts},
    };
    for (const auto &c : refused)
        EXPECT_FALSE(KeptStartFromBytes(c.bytes)) << c.name;
}

TEST(KeptStart, WhatCannotBeKeptIsNotPutTogether)
{
    // Each key takes its length's four bytes and its own; 256 bytes are left for the rest.
    const std::string key(60, 'k');
    const size_t most = (kMaxStartCacheSize - 256) / 64;
    Lines many;
    many.push_back(key, most);
    EXPECT_TRUE(FitsAStart({}, many));
    many.push_back(key);
    EXPECT_FALSE(FitsAStart({}, many));
    EXPECT_FALSE(StartBytes(SplitLines(kText), {}, {"46", "", ""}, many, std::nullopt));
}

TEST(StartCache, KeepsAStartOnlyForItsFileRegionAndCollation)
{
    testsupport::TempDir dir;
    const std::string classifier = dir.file("okato.spr");
    const auto locate = [&](std::string_view fileIdentity, std::string_view region, std::string_view collation) {
        return StartCache::Locate(dir.file("cache"), classifier, std::string(fileIdentity), region, collation);
    };
    EXPECT_FALSE(StartCache::Locate("", classifier, "id", "46", "ru"));
    EXPECT_FALSE(locate("", "46", "ru"));
    EXPECT_FALSE(locate("id", "46", ""));

    const std::optional<StartCache> cache = locate("id", "46", "ru");
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->fileIdentity(), "id");
    EXPECT_FALSE(cache->read());
    const KeptStart kept = Start(kText, {{"R"}, {"D"}}, {"46", "", ""}, {"k"}, std::nullopt);
    cache->replace(Bytes(kText, kept));
    ASSERT_TRUE(cache->read());
    EXPECT_EQ(*cache->read(), kept);
    EXPECT_EQ(testsupport::ReadFile(cache->file().path()).substr(0, kStartCacheMagic.size()), kStartCacheMagic);

    // The identity names the file, the region (any bytes) and the collation.
    EXPECT_EQ(cache->identity(), "file=6964;region=3436;ru");
    EXPECT_EQ(locate("id", "\n\0"s, "ru")->identity(), "file=6964;region=0a00;ru");
    for (const auto &other : {locate("id2", "46", "ru"), locate("id", "46", "en"), locate("id", "45", "ru")})
        EXPECT_FALSE(other->read()) << other->identity();
    // Another format's file at the same place is not read.
    CacheFile(cache->file().path(), "ter_pick first list 3\n", kMaxStartCacheSize)
        .store(cache->identity(), Bytes(kText, kept));
    EXPECT_FALSE(cache->read());
    // Bytes that are no kept start, under the right identity and checksum, are not either.
    cache->replace("\x01\0\0\0"s);
    EXPECT_FALSE(cache->read());
}

} // namespace
