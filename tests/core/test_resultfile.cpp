#include "datafiles/fileerror.h"
#include "datafiles/resultfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "datafiles/winapi.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace datafiles;
using namespace testsupport;

TEST(ResultFile, WritesLinesWithCrLfBytesUnchanged)
{
    struct Case
    {
        Lines lines;
        std::string expected;
    };
    const std::string name40 = "\xc3\xee\xf0\xee\xe4 " + std::string(34, 'x');
    const Case cases[] = {
        {{"", "", ""}, "\r\n\r\n\r\n"},
        {{"45263552000000", "\xc1\xee\xe3\xee\xf0\xee\xe4\xf1\xea\xee\xe5", "\xc2\xee\xf1\xf2\xee\xf7\xed\xfb\xe9     "},
         "45263552000000\r\n\xc1\xee\xe3\xee\xf0\xee\xe4\xf1\xea\xee\xe5\r\n\xc2\xee\xf1\xf2\xee\xf7\xed\xfb\xe9     "
         "\r\n"},
        {{"01000000000000", name40, ""}, "01000000000000\r\n" + name40 + "\r\n\r\n"},
        {{"\x98\xff\x01", "", ""}, "\x98\xff\x01\r\n\r\n\r\n"},
        {{"\x1a", "a\nb", "c\r"}, "\x1a\r\na\nb\r\nc\r\r\n"}, // no line end translated, 0x1A kept
    };
    TempDir dir;
    ChangeDir cd(dir.path());
    for (const auto &c : cases) {
        WriteResultFile(kResultFileName, c.lines);
        EXPECT_EQ(ReadFile(dir.file("Sel_ok.prm")), c.expected);
    }
}

TEST(ResultFile, ReplacesExistingFileWholeUnderItsOwnName)
{
    TempDir dir;
    ChangeDir cd(dir.path());
    WriteFile(dir.file("SEL_OK.PRM"), std::string(500, 'o'));
#ifdef _WIN32
    ASSERT_TRUE(SetAttributes(dir.file("SEL_OK.PRM"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
#else
    ASSERT_EQ(::chmod(dir.file("SEL_OK.PRM").c_str(), 0604), 0);
#endif
    WriteResultFile(kResultFileNameCancel, {"", "", ""});
    EXPECT_EQ(ReadFile(dir.file("SEL_OK.PRM")), "\r\n\r\n\r\n");
    WriteResultFile(kResultFileName, {"1", "2", "3"});
    EXPECT_EQ(ReadFile(dir.file("SEL_OK.PRM")), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"SEL_OK.PRM"});
#ifdef _WIN32
    EXPECT_EQ(AttributesOf(dir.file("SEL_OK.PRM")),
              static_cast<unsigned long>(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
#else
    struct stat st = {};
    EXPECT_TRUE(::stat(dir.file("SEL_OK.PRM").c_str(), &st) == 0 && (st.st_mode & 07777) == 0604);
#endif
}

TEST(ResultFile, NewFileTakesTheNameCallersRead)
{
    TempDir dir;
    ChangeDir cd(dir.path());
    WriteResultFile(kResultFileNameCancel, {"", "", ""});
#ifdef _WIN32
    EXPECT_TRUE(Exists(dir.file("Sel_OK.prm")));
    // A plain file, not hidden as the temporary it was written as.
    EXPECT_EQ(AttributesOf(dir.file("Sel_OK.prm")) & ~FILE_ATTRIBUTE_ARCHIVE, static_cast<unsigned long>(0));
#else
    // Where letter case tells names apart, a cancel creates the file the callers read, and a
    // later choice replaces that same file.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"Sel_ok.prm"});
    WriteResultFile(kResultFileName, {"1", "2", "3"});
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"Sel_ok.prm"});
    EXPECT_EQ(ReadFile(dir.file("Sel_ok.prm")), "1\r\n2\r\n3\r\n");
#endif
}

TEST(ResultFile, FailuresRaiseCannotCreate)
{
    TempDir dir;
    ChangeDir cd(dir.path());
    // A directory of that name cannot be opened for writing (CI runs as root).
    ASSERT_TRUE(MakeDirectory(dir.file("Sel_ok.prm")));
    try {
        WriteResultFile(kResultFileNameCancel, {"", "", ""});
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), std::string("Cannot create file ") + kResultFileNameCancel);
    }
    ASSERT_TRUE(RemoveEmptyDirectory(dir.file("Sel_ok.prm")));

    WriteFile(dir.file("Sel_ok.prm"), "earlier\r\n\r\n\r\n");
#ifdef _WIN32
    // The calling program still has the earlier file open and does not let it be written, or
    // lets it be written but not replaced (the new file is written, then cannot take its
    // place): either way the earlier file stays whole.
    for (const DWORD sharing : {FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE}) {
        const HeldOpen reader(dir.file("Sel_ok.prm"), GENERIC_READ, sharing);
        ASSERT_TRUE(reader.opened());
        EXPECT_THROW(WriteResultFile(kResultFileName, {"1", "2", "3"}), FileError);
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"Sel_ok.prm"});
    }
    // A read-only file is not replaced.
    ASSERT_TRUE(SetAttributes(dir.file("Sel_ok.prm"), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(WriteResultFile(kResultFileName, {"1", "2", "3"}), FileError);
#else
    // A write that fails half-way (a full disk) is a failure too, never a success, and the
    // calling program still finds the earlier file whole.
    {
        FileSizeLimit full(4);
        EXPECT_THROW(WriteResultFile(kResultFileName, {"1", "2", "3"}), FileError);
    }
#endif
    EXPECT_EQ(ReadFile(dir.file("Sel_ok.prm")), "earlier\r\n\r\n\r\n");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"Sel_ok.prm"});
}

#ifndef _WIN32
// A link at the name is replaced by a regular file and its target is never written; a FIFO
// is refused without waiting for a reader.
TEST(ResultFile, LinksAreReplacedAndFifosRefused)
{
    struct Case
    {
        const char *what;
        bool target;
        bool fifo;
    };
    const Case cases[] = {
        {"link to a file", true, false},
        {"dangling link", false, false},
        {"FIFO", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ChangeDir cd(dir.path());
        const std::string result = dir.file("Sel_ok.prm"), target = dir.file("target");
        if (c.target)
            WriteFile(target, "other");
        ASSERT_EQ(c.fifo ? ::mkfifo(result.c_str(), 0644) : ::symlink(target.c_str(), result.c_str()), 0);
        struct stat st = {};
        if (c.fifo) {
            EXPECT_THROW(WriteResultFile(kResultFileName, {"1", "2", "3"}), FileError);
            EXPECT_TRUE(::lstat(result.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
            continue;
        }
        WriteResultFile(kResultFileName, {"1", "2", "3"});
        EXPECT_TRUE(::lstat(result.c_str(), &st) == 0 && S_ISREG(st.st_mode));
        EXPECT_EQ(ReadFile(result), "1\r\n2\r\n3\r\n");
        if (c.target) {
            EXPECT_EQ(ReadFile(target), "other");
        } else {
            EXPECT_FALSE(Exists(target));
        }
    }
}
#endif
