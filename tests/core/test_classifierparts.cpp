#include "datafiles/cachefile.h"
#include "datafiles/classifierentries.h"
#include "datafiles/classifierparts.h"
#include "datafiles/safefile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace datafiles;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

std::string Line(const std::string &code, const std::string &name)
{
    return code + (name + std::string(40, ' ')).substr(0, 40);
}

// Region 45's lines in two places, with every kind of line end, equal lines in a row, empty
// lines, a line of another region that shows a code of 45 (blanks before it), and a last
// line without a line end.
std::string Classifier()
{
    return Line("45000000000000", "Moskva") + "\r\n" + Line("45263000000000", "Cheryomushki") + "\n"
        + Line("45263555000000", "Kotlovka") + "\r" + "\r\n\n" + Line("46000000000000", "Oblast") + "\r\n"
        + Line("46202000000000", "Volokolamsky") + "\r\n" + " " + Line("45263555000000", "Shifted") + "\r\n"
        + Line("45263555001000", "Twice") + "\n" + Line("45263555001000", "Twice") + "\r\n"
        + Line("45263555001000", "Twice") + "\r" + Line("46202501000000", "Volokolamsk") + "\r\n" + "45\r\n"
        + Line("45263555002000", "Last");
}

} // namespace

TEST(ClassifierParts, RegionsTheRowsOfARegionNeed)
{
    const Lines lines = SplitLines(Classifier());
    EXPECT_EQ(RegionsShownWith(lines, "45"), std::vector<std::string> {"45"});
    EXPECT_EQ(RegionsShownWith(lines, "46"), std::vector<std::string> {"46"});
    // A line that begins with a blank is of region " 4", and shows the code of a line of 45.
    EXPECT_EQ(RegionsShownWith(lines, " 4"), (std::vector<std::string> {" 4", "45"}));
    EXPECT_EQ(RegionsShownWith(lines, ""), std::vector<std::string> {""});
    EXPECT_EQ(RegionsShownWith(lines, "99"), std::vector<std::string> {"99"});
}

// The parts of each region read back give that region's lines in file order, as the whole
// file gives them: the rows, and the district lookup of every row.
TEST(ClassifierParts, PartsReadBackGiveTheRegionsLines)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    for (const std::string &text :
         {Classifier(), Classifier() + "\r\n", Classifier() + "\r", std::string("\n\n\n\n"), std::string()}) {
        WriteFile(path, text);
        const Lines whole = LoadClassifier(path);
        const std::string identity = FileIdentity(path);
        for (const char *region : {"45", "46", " 4", "", "99"}) {
            SCOPED_TRACE(testing::PrintToString(text) + " region " + testing::PrintToString(region));
            const std::vector<std::string> regions = RegionsShownWith(whole, region);
            const FileParts parts = PartsOfRegions(whole, regions);
            const std::optional<Lines> read = ReadParts(path, identity, parts);
            ASSERT_TRUE(read.has_value());
            Lines expected;
            for (const std::string_view line : whole) {
                if (std::find(regions.begin(), regions.end(), RegionCode(line)) != regions.end())
                    expected.push_back(line);
            }
            EXPECT_EQ(*read, expected);
            EXPECT_EQ(SelectLines(*read, region, "", ""), SelectLines(whole, region, "", ""));
            for (const std::string_view line : SelectLines(whole, region, "", "")) {
                const std::string code(RowCode(DisplayRow(line)));
                EXPECT_EQ(FindDistrictName(*read, code), FindDistrictName(whole, code)) << code;
            }
        }
    }
    // Region 45 lies in three pieces: its lines, the blank-led line's region between, and
    // the line of "45" alone.
    WriteFile(path, Classifier());
    EXPECT_EQ(PartsOfRegions(LoadClassifier(path), {"45"}).ranges.size(), 3u);
}

// The parts are read only from the file they were made of, unchanged: another identity
// before the read, bytes that hash otherwise, or parts the file does not hold give nothing,
// and a start then reads the file whole.
TEST(ClassifierParts, PartsAreReadOnlyFromTheSameFile)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, Classifier());
    const Lines whole = LoadClassifier(path);
    const std::string identity = FileIdentity(path);
    const FileParts parts = PartsOfRegions(whole, {"45"});
    ASSERT_TRUE(ReadParts(path, identity, parts).has_value());

    FileParts otherHash = parts;
    otherHash.hash ^= 1;
    EXPECT_FALSE(ReadParts(path, identity, otherHash).has_value());
    // Parts beyond the file, out of order, or larger than it, as a kept start could say.
    for (const ByteRange &range : {ByteRange {Classifier().size() - 2, 10}, ByteRange {0, 1},
                                   ByteRange {0, std::uint64_t(1) << 40}, ByteRange {std::uint64_t(1) << 40, 1}}) {
        FileParts other = parts;
        other.ranges.push_back(range);
        EXPECT_FALSE(ReadParts(path, identity, other).has_value()) << range.offset << " " << range.size;
    }
    EXPECT_FALSE(ReadParts(path, "", parts).has_value());
    EXPECT_FALSE(ReadParts(dir.file("missing.spr"), identity, parts).has_value());

    // Another region's name changed in place, the same size, the time of writing set back:
    // the parts hold the same bytes, but the identity tells.
    std::string changed = Classifier();
    changed.replace(changed.find("Oblast"), 6, "Oblask");
    const auto written = std::filesystem::last_write_time(std::filesystem::path(path));
    // Past the step of the file system's clock, as a later write is (see PlanParts).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteFile(path, changed);
    std::filesystem::last_write_time(std::filesystem::path(path), written);
    EXPECT_NE(FileIdentity(path), identity);
    EXPECT_FALSE(ReadParts(path, identity, parts).has_value());
    const NeededLines needed = LoadNeededLines(path, identity, parts);
    EXPECT_TRUE(needed.whole);
    EXPECT_EQ(needed.lines, SplitLines(changed));

    // Replaced under the same name by a file of the same size and time of writing.
    WriteFile(path, Classifier());
    const std::string replacedIdentity = FileIdentity(path);
    const Lines again = LoadClassifier(path);
    const FileParts againParts = PartsOfRegions(again, {"45"});
    ASSERT_TRUE(ReplaceFile(path, changed, Flush::None));
    std::filesystem::last_write_time(std::filesystem::path(path), written);
    EXPECT_FALSE(ReadParts(path, replacedIdentity, againParts).has_value());
    EXPECT_FALSE(LoadNeededLines(path, replacedIdentity, againParts).lines.empty());

    // Without parts, the whole file.
    EXPECT_TRUE(LoadNeededLines(path, FileIdentity(path), std::nullopt).whole);
    const NeededLines fromParts = LoadNeededLines(path, FileIdentity(path),
                                                  PartsOfRegions(LoadClassifier(path), {"46"}));
    EXPECT_FALSE(fromParts.whole);
    EXPECT_EQ(fromParts.lines.size(), 3u);
}

// Parts are planned only for a file read whole while its identity stayed, and written long
// enough ago that a later write would change its times.
TEST(ClassifierParts, PartsArePlannedForASettledFileOnly)
{
    TempDir dir;
    const std::string path = dir.file("okato.spr");
    WriteFile(path, Classifier());
    ASSERT_TRUE(testsupport::SetModifiedSecondsAgo(path, 3600));
    const std::string identity = FileIdentity(path);
    const Lines whole = LoadClassifier(path);
    const std::optional<FileParts> parts = PlanParts(path, identity, whole, "45");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(*parts, PartsOfRegions(whole, {"45"}));
    EXPECT_FALSE(PlanParts(path, identity + "x", whole, "45").has_value());
    EXPECT_FALSE(PlanParts(path, "", whole, "45").has_value());
    EXPECT_FALSE(PlanParts(dir.file("missing.spr"), identity, whole, "45").has_value());

    // Written just now: a write in the same step of the file system's clock could come
    // unseen.
    WriteFile(path, Classifier());
    EXPECT_FALSE(PlanParts(path, FileIdentity(path), whole, "45").has_value());
    ASSERT_TRUE(testsupport::SetModifiedSecondsAgo(path, 3600));
    EXPECT_TRUE(PlanParts(path, FileIdentity(path), whole, "45").has_value());
    const double settled = SettledSeconds();
    SetSettledSeconds(7200);
    EXPECT_FALSE(PlanParts(path, FileIdentity(path), whole, "45").has_value());
    SetSettledSeconds(settled);
}
