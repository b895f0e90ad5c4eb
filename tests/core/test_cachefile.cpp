// The cache files' hash of a whole classifier text, and the files themselves.
#include "datafiles/cachefile.h"
#include "datafiles/filenames.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace datafiles;

namespace {

TEST(TextHash, EveryChangedBitAndLengthGivesAnotherHash)
{
    // Around the four lanes' 32-byte blocks and the 8-byte words after them.
    std::mt19937 random(7);
    for (size_t length = 0; length <= 100; ++length) {
        std::string text(length, '\0');
        for (char &c : text)
            c = static_cast<char>(random());
        const uint64_t hash = TextHash(text);
        EXPECT_NE(TextHash(text + '\0'), hash) << length;
        if (length > 0) {
            EXPECT_NE(TextHash(text.substr(0, length - 1)), hash) << length;
        }
        for (size_t at = 0; at < length; ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string changed = text;
                changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
                ASSERT_NE(TextHash(changed), hash) << length << " " << at << " " << bit;
            }
        }
    }
}

TEST(TextHash, IsTheSameOnEveryPlatform)
{
    // A cache keeps the hash; the Windows build, run under Wine, checks these too.
    EXPECT_EQ(TextHash(""), 0xef46db3751d8e999u);
    EXPECT_EQ(TextHash("46000000000000\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc\r\n"),
              0xf3132d2006a70496u);
    EXPECT_EQ(TextHash(std::string(1000, 'a')), 0x56e43b712eda4223u);
}

TEST(CacheFile, GivesBackOnlyWhatWasStoredForTheSameIdentityWithinItsLimit)
{
    testsupport::TempDir dir;
    // The folder and its parent are made on the first store.
    const std::string path = JoinPath(JoinPath(JoinPath(dir.path(), "cache"), "ter_pick"), "kept.bin");
    const CacheFile cache(path, "kind 1\n", 64);
    EXPECT_FALSE(cache.load("id"));
    cache.store("id", std::string("a\0b\n", 4));
    ASSERT_TRUE(cache.load("id"));
    EXPECT_EQ(*cache.load("id"), std::string("a\0b\n", 4));
    EXPECT_FALSE(cache.load("id2"));
    EXPECT_FALSE(CacheFile(path, "kind 2\n", 64).load("id"));
    // Too large to read back: not stored, and what the file held stays.
    cache.store("id", std::string(64, 'x'));
    EXPECT_EQ(*cache.load("id"), std::string("a\0b\n", 4));
    // A file beyond the limit is not read.
    EXPECT_FALSE(CacheFile(path, "kind 1\n", 20).load("id"));
}

} // namespace

namespace {

TEST(FileIdentity, NamesARegularFileAndChangesWhenItIsWrittenAgain)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("okato.spr");
    EXPECT_EQ(FileIdentity(path), "");
    EXPECT_EQ(FileIdentity(dir.path()), "");
    testsupport::WriteFile(path, "46000000000000\r\n");
    const std::string first = FileIdentity(path);
    EXPECT_NE(first, "");
    EXPECT_EQ(FileIdentity(path), first);
    EXPECT_EQ(first.find('\n'), std::string::npos);
    testsupport::WriteFile(path, "45000000000000\r\n46000000000000\r\n");
    EXPECT_NE(FileIdentity(path), first);
}

} // namespace
