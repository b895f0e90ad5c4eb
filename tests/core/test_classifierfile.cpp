#include "datafiles/classifierfile.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "support/tempdir.h"
#include "textutil/textutil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

using namespace datafiles;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(ClassifierFile, SplitsLinesByCrLfNulRules)
{
    struct Case { std::string data; Lines expected; };
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},                // last line without a line end
        {"A\n\rB", {"A", "", "B"}},            // LF CR: an empty line between
        {"A\r\r\nB", {"A", "", "B"}},          // CR CR LF likewise
        {std::string("AB\0CD\r\nE", 8), {"AB"}}, // NUL ends the text
        {std::string("\0A", 2), {}},          // a NUL first: an empty text
        {std::string("\0", 1), {}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"A  \r\n", {"A  "}},                  // trailing blanks held
        {std::string("A\r\0B", 4), {"A"}},
        {std::string("A\r\r\n\0", 5), {"A", ""}},
        {std::string("A\0", 2), {"A"}},
        {"\n", {""}},
        {"\rA", {"", "A"}},
    };
    TempDir dir;
    for (const auto &c : cases) {
        EXPECT_EQ(SplitLines(c.data), c.expected) << testing::PrintToString(c.data);
        // From a file, with the case placed across the boundary of two read pieces, so that
        // a line end or a NUL may fall on either side of it.
        const std::string lead(kReadPieceSize - 2, 'x');
        for (const std::string &prefix : {lead + "\n", lead + "\r\n", lead.substr(1) + "\r"}) {
            WriteFile(dir.file("okato.spr"), prefix + c.data);
            EXPECT_EQ(LoadClassifier(dir.file("okato.spr")), SplitLines(prefix + c.data))
                << "across the read boundary: " << testing::PrintToString(c.data);
        }
    }
}

TEST(ClassifierFile, LoadsWholeFile)
{
    TempDir dir;
    WriteFile(dir.file("okato.spr"), "45000000000000Name\r\n\r\nX");
    EXPECT_EQ(LoadClassifier(dir.file("okato.spr")), (Lines {"45000000000000Name", "", "X"}));
}

TEST(ClassifierFile, UnreadableFileRaisesCannotOpen)
{
    TempDir dir;
    // A directory stands in for a file that cannot be read (CI runs as root).
    const std::string path = dir.file("okato.spr");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    try {
        LoadClassifier(path);
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
    EXPECT_FALSE(IsRegularFile(path));
}

TEST(ClassifierFile, FileHeldForWritingCannotBeOpened)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, "A\r\n");
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    EXPECT_THROW(LoadClassifier(path), FileError);
    ::close(writer);
    EXPECT_EQ(LoadClassifier(path), Lines {"A"});
}

// The text ends at the first NUL: a huge sparse file (its hole reads as NULs) after a few
// lines loads those lines at once, without reading or reserving for the rest.
TEST(ClassifierFile, ReadsOnlyUpToTheFirstNul)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, "45000000000000Name\r\nX\r\n");
    ASSERT_EQ(::truncate(path.c_str(), off_t(1) << 40), 0); // 1 TiB
    EXPECT_EQ(LoadClassifier(path), (Lines {"45000000000000Name", "X"}));
}

// A FIFO where the classifier belongs, or a link to one, is never opened for blocking reads.
TEST(ClassifierFile, FifoRaisesCannotOpenWithoutBlocking)
{
    TempDir dir;
    const std::string fifo = dir.file("fifo"), link = dir.file("okato.spr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
    for (const std::string &path : {fifo, link}) {
        try {
            LoadClassifier(path);
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
        }
    }
}

TEST(ClassifierFile, FieldsOfShortLines)
{
    EXPECT_EQ(RegionCode("4"), "4");
    EXPECT_EQ(DistrictKey("45263"), "45263");
    EXPECT_EQ(EntryCode("452635"), "452635");
    EXPECT_EQ(EntryName("45263552000000"), "");
    EXPECT_EQ(EntryName("45263552000000Name"), "Name");
    EXPECT_EQ(EntryName("45263552000000" + std::string(45, 'x')), std::string(40, 'x'));
}

TEST(ClassifierFile, KindsOfLine)
{
    // IsRegionHeader, IsDistrictLine, HasAreaSuffix (on the trimmed line)
    struct Case { std::string line; bool region, district, suffix; };
    const Case cases[] = {
        {"45000000000000Город", true, true, false},
        {"4500000000000", false, false, false},                  // 13 characters
        {"45263000000000Восточный", false, true, false},
        {"01201000000000\xc0\xeb\xe5\xe9\xf1\xea\xe8\xe9        \xf0-\xed", false, true, true},
        {"01201000000000Name \xf0-\xed   ", false, true, true},  // blanks after the suffix
        {"01401000000000\xc1\xe0\xf0\xed\xe0\xf3\xeb      \xe3", false, true, true},
        {"01401365000000\xf1 \xc1\xe5\xf0\xe5\xe7\xee\xe2\xea\xe0\xe3", false, false, true}, // ends a word
        {"01401365000000rn", false, false, false},
        {"\xe3", false, false, true},
        {"\xf0-", false, false, false},
        {"", false, false, false},
        {" 45000000000000", false, true, false},                // shifted by a blank
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsRegionHeader(c.line), c.region) << c.line;
        EXPECT_EQ(IsDistrictLine(c.line), c.district) << c.line;
        EXPECT_EQ(HasAreaSuffix(textutil::TrimText(c.line)), c.suffix) << c.line;
    }
}
