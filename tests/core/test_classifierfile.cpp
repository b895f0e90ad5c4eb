#include "datafiles/classifierfile.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "datafiles/sortbykeys.h"
#include "support/tempdir.h"
#include "support/texts.h"
#include "textutil/textutil.h"

#include "datafiles/safefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "datafiles/winapi.h"
#include "datafiles/wintext.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace datafiles;
using testsupport::MakeDirectory;
using testsupport::MakeSparse;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

void ExpectCannotOpen(const std::string &path)
{
    try {
        LoadClassifier(path);
        ADD_FAILURE() << "no error for " << path;
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
}

} // namespace

TEST(ClassifierFile, SplitsLinesByCrLfNulRules)
{
    struct Case
    {
        std::string data;
        Lines expected;
    };
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},                  // last line without a line end
        {"A\n\rB", {"A", "", "B"}},              // LF CR: an empty line between
        {"A\r\r\nB", {"A", "", "B"}},            // CR CR LF likewise
        {std::string("AB\0CD\r\nE", 8), {"AB"}}, // NUL ends the text
        {std::string("\0A", 2), {}},             // a NUL first: an empty text
        {std::string("\0", 1), {}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"A  \r\n", {"A  "}}, // trailing blanks held
        {std::string("A\r\0B", 4), {"A"}},
        {std::string("A\r\r\n\0", 5), {"A", ""}},
        {std::string("A\0", 2), {"A"}},
        {"\n", {""}},
        {"\rA", {"", "A"}},
        {"A\x1a"
         "B\r\n\x1a\r\n",
         {"A\x1a"
          "B",
          "\x1a"}}, // 0x1A is a byte like any other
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

// A NUL at every place around the sixteen bytes the search for it takes at a time, among
// bytes that are all but NUL (high bits, 0x01): the text ends there, from a string and from
// a file alike.
TEST(ClassifierFile, EndsTheTextAtTheFirstNulWhereverItFalls)
{
    std::string bytes;
    for (size_t i = 0; i < 80; ++i)
        bytes += "\x80\xff\x01\x7f"
                 "A\r\n"[i % 7];
    TempDir dir;
    for (size_t at = 0; at < 70; ++at) {
        SCOPED_TRACE("a NUL at " + std::to_string(at));
        std::string text = bytes;
        text[at] = '\0';
        text[at + 5] = '\0';
        const Lines expected = SplitLines(bytes.substr(0, at));
        EXPECT_EQ(SplitLines(text), expected);
        WriteFile(dir.file("okato.spr"), text);
        EXPECT_EQ(LoadClassifier(dir.file("okato.spr")), expected);
    }
    EXPECT_EQ(SplitLines(bytes).text(), bytes);
    // A view of no bytes at all, not even a place.
    EXPECT_TRUE(SplitLines(std::string_view()).empty());
}

// Lines of every length around the places where the search for a line end changes its
// step (eight bytes, 64 bytes, windows of 4096), each kind of line end, with the other
// kind of line end and look-alike bytes inside the next line: the lines as they are.
TEST(ClassifierFile, SplitsLinesOfEveryLengthAroundTheSearchSteps)
{
    const size_t lengths[] = {0,  1,  7,   8,    9,    15,   16,   56,   63,   64,   65,
                              71, 72, 127, 4095, 4096, 4097, 4159, 4160, 4161, 8256, 9001};
    for (const char *end : {"\r\n", "\n", "\r"}) {
        for (const size_t length : lengths) {
            SCOPED_TRACE(std::to_string(length) + (end[0] == '\n' ? " LF" : end[1] ? " CR LF" : " CR"));
            // Bytes one off CR and LF, and ones with the high bit, fill the lines.
            std::string line;
            for (size_t i = 0; i < length; ++i)
                line += "\x0c\x0e\x0b\x8d\x8a\xff a"[i % 8];
            const std::string bs(length % 13 + 1, 'b');
            const std::string other = bs + (end[0] == '\r' ? "\n" : "\r") + "c";
            const std::string text = line + end + other + end + line + "x";
            EXPECT_EQ(SplitLines(text), (Lines {line, bs, "c", line + "x"}));
        }
    }
}

// Many lines, so that a split that searched the rest of the text once per line would not
// finish: the same lines whatever ends them, and one line when nothing does.
TEST(ClassifierFile, SplitsManyLinesAlikeForEveryLineEnd)
{
    constexpr int kLines = 100000;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back("45" + std::to_string(100000000000LL + i) + " name " + std::to_string(i));
    const Lines expected(lines);
    struct Case
    {
        const char *name;
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        {"CR LF", {"\r\n"}},
        {"LF", {"\n"}},
        {"CR", {"\r"}},
        {"mixed", {"\r\n", "\n", "\r"}},
    };
    for (const auto &c : cases) {
        std::string text;
        for (int i = 0; i < kLines; ++i)
            text += lines[size_t(i)] + c.ends[size_t(i) % c.ends.size()];
        EXPECT_TRUE(SplitLines(text) == expected) << c.name;
    }
    std::string joined;
    for (const std::string &line : lines)
        joined += line;
    EXPECT_EQ(SplitLines(joined), Lines {joined});
}

// A text of line ends only, whatever they are, gives its empty lines as the rules say, held
// as one run whose cost does not grow with them; lines that repeat among others each take
// one run, and a list read line by line gives back every line in order.
TEST(ClassifierFile, EqualLinesInARowCostOneView)
{
    constexpr size_t kEnds = 300000;
    struct Case
    {
        const char *name;
        std::string end;
        size_t linesPerEnd;
    };
    const Case cases[] = {
        {"LF", "\n", 1},
        {"CR", "\r", 1},
        {"CR LF", "\r\n", 1},
        {"CR CR LF", "\r\r\n", 2},
        {"CR LF, LF, CR", "\r\n\n\r", 3},
    };
    TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (size_t i = 0; i < kEnds; ++i)
            text += c.end;
        WriteFile(dir.file("okato.spr"), text);
        for (const Lines &lines : {SplitLines(text), LoadClassifier(dir.file("okato.spr"))}) {
            ASSERT_EQ(lines.size(), kEnds * c.linesPerEnd);
            EXPECT_EQ(lines.runCount(), 1u);
            EXPECT_EQ(lines[0], "");
            EXPECT_EQ(lines[lines.size() - 1], "");
            EXPECT_EQ(size_t(std::count(lines.begin(), lines.end(), "")), lines.size());
            // The text and room for a few views: nothing for each line.
            EXPECT_LT(lines.capacityBytes(), 2 * text.size());
        }
    }
    // Runs among other lines: each line where it stands, looked up by its index.
    const std::string text = "A\n\n\n\nB\r\nB\rB\nA\n\n45\n45\n45";
    const Lines lines = SplitLines(text);
    const std::vector<std::string> expected = {"A", "", "", "", "B", "B", "B", "A", "", "45", "45", "45"};
    EXPECT_EQ(lines.toStrings(), expected);
    EXPECT_EQ(lines.runCount(), 6u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    Lines appended;
    for (size_t r = 0; r < lines.runCount(); ++r)
        appended.push_back(lines.run(r), lines.runLength(r));
    appended.push_back("", 0);
    appended.appendBuilt([](LineBuffer &out) { out += "45"; }, 2);
    EXPECT_EQ(appended.size(), expected.size() + 2);
    EXPECT_EQ(appended.runCount(), 6u);
    EXPECT_EQ(appended.text(), "ABA45");
    // As many lines as a toolkit's list counts, and no more.
    Lines most;
    most.push_back("", LineList::kMaxLines);
    EXPECT_EQ(most.size(), LineList::kMaxLines);
    EXPECT_THROW(most.push_back(""), std::bad_alloc);
    EXPECT_THROW(most.push_back("A"), std::bad_alloc);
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
    ASSERT_TRUE(MakeDirectory(path));
    ExpectCannotOpen(path);
    EXPECT_FALSE(IsRegularFile(path));
}

TEST(ClassifierFile, FileHeldForWritingCannotBeOpened)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, "A\r\n");
#ifdef _WIN32
    // Another program has the file open for writing and lets others read and write it too.
    {
        const testsupport::HeldOpen writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(writer.opened());
        ExpectCannotOpen(path);
    }
#else
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    EXPECT_THROW(LoadClassifier(path), FileError);
    ::close(writer);
#endif
    EXPECT_EQ(LoadClassifier(path), Lines {"A"});
}

// While the classifier is being read, others may read it but not write it.
TEST(ClassifierFile, ReaderKeepsWritersOut)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, "A\r\n");
    InputFile reader;
    ASSERT_EQ(reader.open(path, InputFile::Sharing::ReadOnly), OpenOutcome::Opened);
#ifdef _WIN32
    const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const testsupport::HeldOpen writer(path, GENERIC_WRITE, all);
    EXPECT_FALSE(writer.opened());
    EXPECT_EQ(writer.error(), static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(testsupport::HeldOpen(path, GENERIC_READ, all).opened());
#else
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    ::close(other);
#endif
    char byte = 0;
    EXPECT_EQ(reader.read(&byte, 1), 1);
    EXPECT_EQ(byte, 'A');
}

// The text ends at the first NUL: a huge sparse file (its hole reads as NULs) after a few
// lines loads those lines at once, without reading or reserving for the rest.
TEST(ClassifierFile, ReadsOnlyUpToTheFirstNul)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, "45000000000000Name\r\nX\r\n");
    ASSERT_TRUE(MakeSparse(path, 1LL << 40)); // 1 TiB
    EXPECT_EQ(LoadClassifier(path), (Lines {"45000000000000Name", "X"}));
}

// A text beyond what the lines can address is refused as too large while it is read; what
// follows its first NUL does not count. The bound is tried small; at full size (4 GiB) only
// the early NUL of a sparse file is cheap, above.
TEST(ClassifierFile, TextBeyondTheBoundIsRefusedAsTooLarge)
{
    const size_t piece = kReadPieceSize;
    struct Case
    {
        const char *what;
        std::string data;
        size_t limit;
        long long sparseSize;
        bool loads;
    };
    const Case cases[] = {
        {"exactly the bound", "AB\r\nCD\r\n", 8, 0, true},
        {"one byte beyond", "AB\r\nCD\r\nE", 8, 0, false},
        {"beyond, but not before the first NUL", std::string("AB\r\nCD\r\n\0EFGH", 13), 8, 0, true},
        {"the bound, then a 1 TiB hole", "AB\r\nCD\r\n", 8, 1LL << 40, true},
        {"beyond in a later piece", std::string(3 * piece, 'x'), piece + 3, 0, false},
        {"beyond, then a 1 TiB hole", std::string(piece + 4, 'x'), piece + 3, 1LL << 40, false},
        {"the bound across pieces", std::string(piece + 3, 'x'), piece + 3, 0, true},
    };
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.data);
        if (c.sparseSize) {
            ASSERT_TRUE(MakeSparse(path, c.sparseSize));
        }
        if (c.loads) {
            EXPECT_EQ(LoadClassifier(path, c.limit), SplitLines(c.data));
            continue;
        }
        try {
            LoadClassifier(path, c.limit);
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_EQ(std::string(error.what()), "File too large to read " + path);
        }
    }
}

// The progress hears of each piece as it is read, with the file's size as the total; the lines
// are those read without it, and a progress that says stop ends the read with ReadStopped.
TEST(ClassifierFile, TellsProgressPieceByPieceAndStopsWhenTold)
{
    using Heard = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    const std::uint64_t piece = kReadPieceSize;
    const std::uint64_t large = 2 * piece + 5;
    struct Case
    {
        const char *what;
        std::string data;
        int stopAt;
        Heard heard;
    };
    const Case cases[] = {
        {"empty", "", 0, {}},
        {"less than a piece", "AB\r\nCD", 0, {{6, 6}}},
        {"three pieces", std::string(large, 'x'), 0, {{piece, large}, {2 * piece, large}, {large, large}}},
        {"stopped at the first piece", std::string(large, 'x'), 1, {{piece, large}}},
        {"stopped at the last piece", std::string(large, 'x'), 3, {{piece, large}, {2 * piece, large}, {large, large}}},
        {"ended by a NUL", std::string("AB\0CD", 5), 0, {}},
    };
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.data);
        Heard heard;
        const ReadProgress progress = [&](std::uint64_t read, std::uint64_t total) {
            heard.emplace_back(read, total);
            return int(heard.size()) != c.stopAt;
        };
        try {
            const Lines lines = LoadClassifier(path, progress);
            EXPECT_EQ(c.stopAt, 0);
            EXPECT_EQ(lines, SplitLines(c.data));
        } catch (const ReadStopped &) {
            EXPECT_NE(c.stopAt, 0);
        }
        EXPECT_EQ(heard, c.heard);
    }
}

#ifdef _WIN32
// A device name where the classifier belongs is no file: it is never read.
TEST(ClassifierFile, DeviceRaisesCannotOpen)
{
    TempDir dir;
    for (const std::string &path : {std::string("NUL"), std::string("\\\\.\\NUL"), dir.file("NUL")})
        ExpectCannotOpen(path);
}
#else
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
#endif

TEST(ClassifierFile, FieldsOfShortLines)
{
    EXPECT_EQ(RegionCode("4"), "4");
    EXPECT_EQ(DistrictKey("45263"), "45263");
    EXPECT_EQ(EntryCode("452635"), "452635");
    EXPECT_EQ(EntryName("45263552000000"), "");
    EXPECT_EQ(EntryName("45263552000000Name"), "Name");
    EXPECT_EQ(EntryName("45263552000000" + std::string(45, 'x')), std::string(40, 'x'));
    EXPECT_EQ(RegionCode(""), "");
    EXPECT_EQ(EntryCode(" 45263552000000"), " 4526355200000"); // the line as given, not trimmed

    // The fields are views into the line itself.
    const std::string line = "45263552000000Name";
    EXPECT_EQ(RegionCode(line).data(), line.data());
    EXPECT_EQ(DistrictKey(line).data(), line.data());
    EXPECT_EQ(EntryCode(line).data(), line.data());
    EXPECT_EQ(EntryName(line).data(), line.data() + 14);
}

TEST(ClassifierFile, KindsOfLine)
{
    // IsRegionHeader, IsDistrictLine, HasAreaSuffix (on the trimmed line)
    struct Case
    {
        std::string line;
        bool region, district, suffix;
    };
    const Case cases[] = {
        {"45000000000000Город", true, true, false},
        {"4500000000000", false, false, false}, // 13 characters
        {"45263000000000Восточный", false, true, false},
        {"01201000000000\xc0\xeb\xe5\xe9\xf1\xea\xe8\xe9        \xf0-\xed", false, true, true},
        {"01201000000000Name \xf0-\xed   ", false, true, true}, // blanks after the suffix
        {"01401000000000\xc1\xe0\xf0\xed\xe0\xf3\xeb      \xe3", false, true, true},
        {"01401365000000\xf1 \xc1\xe5\xf0\xe5\xe7\xee\xe2\xea\xe0\xe3", false, false, true}, // ends a word
        {"01401365000000rn", false, false, false},
        {"\xe3", false, false, true},
        {"\xf0-", false, false, false},
        {"", false, false, false},
        {" 45000000000000", false, true, false}, // shifted by a blank
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsRegionHeader(c.line), c.region) << c.line;
        EXPECT_EQ(IsDistrictLine(c.line), c.district) << c.line;
        EXPECT_EQ(HasAreaSuffix(textutil::TrimText(c.line)), c.suffix) << c.line;
    }
}

// Sorting by keys orders the texts as a sort of their indexes by the whole keys does (a run
// of equal texts one index), equal keys included: keys that share their first eight bytes or more, shorter ones, empty
// ones, keys with zero bytes, texts that differ and share a key.
TEST(SortByKeys, OrderOfTheWholeKeys)
{
    // The key: the text less its hyphens, in lower case, each byte doubled, with zeros.
    const auto appendKey = [](LineBuffer &out, std::string_view text) {
        for (const char c : text) {
            if (c == '-')
                continue;
            const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            out.push_back(lower);
            out.push_back(c == 'z' ? '\0' : lower);
        }
    };
    std::vector<std::string> texts = {"", "", "-", "a", "A", "a-b", "ab", "aaaa", "aaaab", "aaaa-b", "z", "zz", "z-z"};
    for (const std::string &text :
         testsupport::TextsOnBeginnings(7, {"Novo", "novo-", "Novo ", "s "}, "abAB-z\x01\xe0 ", 3000, 6))
        texts.push_back(text);
    const Lines expected = testsupport::SortedByWholeKeys(texts, [&appendKey](const std::string &text) {
        LineBuffer key;
        appendKey(key, text);
        return std::string(key.data(), key.size());
    });
    Lines sorted(texts);
    LineList keyList;
    SortByKeys(sorted, keyList, appendKey);
    EXPECT_EQ(sorted, expected);
}
