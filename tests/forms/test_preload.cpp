// The classifier read in the background at start: the activation gets those lines only for
// the path it asks for and only once, and an error is met where the activation reads.
#include "forms/preload.h"

#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <future>

using namespace datafiles;
using testsupport::ChangeDir;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Starts the background read and waits until it is done.
void PreloadAndWait()
{
    std::promise<void> done;
    forms::StartPreload([&done] { done.set_value(); });
    done.get_future().wait();
}

std::vector<std::string> Strings(const Lines &lines)
{
    return {lines.begin(), lines.end()};
}

TEST(Preload, ServesTheNamedClassifierOnceThenReadsAgain)
{
    TempDir start, reference;
    WriteFile(reference.file("okato.spr"), "first\r\n");
    WriteFile(start.file("ter_pick.ini"), "[PATH]\r\nSP=" + reference.path() + "\r\n");
    const ChangeDir cd(start.path());
    PreloadAndWait();
    // Rewritten after the background read: the first activation still gets what was read.
    WriteFile(reference.file("okato.spr"), "second\r\n");
    const std::string path = reference.file("okato.spr");
    EXPECT_EQ(Strings(forms::LoadClassifierPreloaded(path)), std::vector<std::string> {"first"});
    EXPECT_EQ(Strings(forms::LoadClassifierPreloaded(path)), std::vector<std::string> {"second"});
}

TEST(Preload, AnotherPathIsReadAsAsked)
{
    TempDir start, other;
    WriteFile(start.file("okato.spr"), "start\r\n");
    WriteFile(other.file("okato.spr"), "other\r\n");
    const ChangeDir cd(start.path());
    PreloadAndWait();
    EXPECT_EQ(Strings(forms::LoadClassifierPreloaded(other.file("okato.spr"))), std::vector<std::string> {"other"});
}

TEST(Preload, WritesNothingAndLeavesErrorsToTheActivation)
{
    TempDir start;
    // No settings file: the start directory is searched, and none is created.
    ASSERT_TRUE(testsupport::MakeDirectory(start.file("okato.spr")));
    const ChangeDir cd(start.path());
    PreloadAndWait();
    EXPECT_FALSE(testsupport::Exists(start.file("ter_pick.ini")));
    const std::string path = start.file("okato.spr");
    try {
        forms::LoadClassifierPreloaded(path);
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
}

} // namespace
