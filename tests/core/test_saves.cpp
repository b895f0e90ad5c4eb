// How the program's saves meet the file system: bounded reads, the leftovers of killed
// saves, a directory that refuses new files, and a file size limit.
#include "datafiles/fileerror.h"
#include "datafiles/resultfile.h"
#include "datafiles/safefile.h"
#include "datafiles/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#ifdef _WIN32
#include "datafiles/winapi.h"
#else
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace datafiles;
using namespace testsupport;

namespace {

// The message of the FileError that action raises, or "no error".
std::string ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &error) {
        return error.what();
    }
    return "no error";
}

// The first bytes of path, without reading a huge file whole.
std::string HeadOf(const std::string &path, size_t count)
{
    InputFile file;
    std::string head(count, '\0');
    if (file.open(path) != OpenOutcome::Opened)
        return "missing";
    const long long n = file.read(head.data(), head.size());
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return head;
}

#ifndef _WIN32
bool IsLink(const std::string &path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs body in a child process as the user nobody when we are root (CI is), as ourselves
// otherwise, so that permissions apply; true when the child ran body without a failure.
bool RunAsOrdinaryUser(const std::function<void()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0))
            ::_exit(3);
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

} // namespace

// A read takes at most its limit: the size the system reports refuses a larger file at once
// (a 1 TiB sparse one included), and the count of bytes read stops one whose size says less
// than it holds.
TEST(Saves, ReadWholeFileStopsAtItsLimit)
{
    TempDir dir;
    const std::string path = dir.file("f");
    struct Case
    {
        const char *what;
        std::string data;
        long long sparseSize;
        std::uint64_t limit;
        OpenOutcome outcome;
    };
    const Case cases[] = {
        {"within the limit", "12345", 0, 5, OpenOutcome::Opened},
        {"one byte beyond", "123456", 0, 5, OpenOutcome::TooLarge},
        {"empty", "", 0, 0, OpenOutcome::Opened},
        {"1 TiB sparse", "[SAVE]\r\n", 1LL << 40, std::uint64_t(64) << 20, OpenOutcome::TooLarge},
        {"beyond in a later piece", std::string(100000, 'x'), 0, 99999, OpenOutcome::TooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.data);
        if (c.sparseSize) {
            ASSERT_TRUE(MakeSparse(path, c.sparseSize));
        }
        std::string data = "stale";
        EXPECT_EQ(ReadWholeFile(path, data, c.limit), c.outcome);
        EXPECT_EQ(data, c.outcome == OpenOutcome::Opened ? c.data : std::string());
    }
    std::string data;
    EXPECT_EQ(ReadWholeFile(dir.file("none"), data, 10), OpenOutcome::Missing);
#ifndef _WIN32
    // A file of the system's that reports no size at all but holds far more than 16 bytes.
    EXPECT_EQ(ReadWholeFile("/proc/self/maps", data, 16), OpenOutcome::TooLarge);
    EXPECT_EQ(data, "");
    EXPECT_EQ(ReadWholeFile("/proc/self/maps", data, 1 << 24), OpenOutcome::Opened);
    EXPECT_NE(data, "");
#endif
}

// A settings file beyond the limit is refused at once, by a read and by a save, and never
// written; one at the limit is read.
TEST(Saves, SettingsFileBeyondTheLimitIsRefusedAndNeverWritten)
{
    const std::string head = "[SAVE]\r\nREGION=45\r\n";
    struct Case
    {
        const char *what;
        long long size;
        bool refused;
    };
    const Case cases[] = {
        {"at the limit", static_cast<long long>(kMaxSettingsFileSize), false},
        {"one byte beyond", static_cast<long long>(kMaxSettingsFileSize) + 1, true},
        {"1 TiB sparse", 1LL << 40, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const IniFile ini(dir.file(kSettingsFileName));
        WriteFile(ini.path(), head);
        ASSERT_TRUE(MakeSparse(ini.path(), c.size));
        if (!c.refused) {
            EXPECT_EQ(ini.read(kSavedRegionSetting, "dflt"), "45");
            continue;
        }
        EXPECT_EQ(ErrorOf([&] { ini.read(kSavedRegionSetting, "dflt"); }), "File too large to read " + ini.path());
        EXPECT_EQ(ErrorOf([&] { ini.writeAll({kSavedRegionSetting.with("46")}); }), "Unable to write to " + ini.path());
        EXPECT_EQ(SizeOf(ini.path()), c.size);
        EXPECT_EQ(HeadOf(ini.path(), head.size()), head);
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {kSettingsFileName});
    }
}

// Hidden temporaries that killed saves of ter_pick.ini and Sel_ok.prm left behind go at the
// next save in their directory, of either file; nothing else does, and nothing while
// another writer holds the directory.
TEST(Saves, LeftoversOfKilledSavesAreRemovedAndNothingElse)
{
    enum Kind { File, HiddenFile, Directory, Link };
    struct Entry
    {
        const char *name;
        Kind kind;
        bool fresh;
        bool removed;
    };
    const Entry entries[] = {
        {".ter_pick.ini.abcdefghij", File, false, true},
        {".Sel_ok.prm.0123456789", HiddenFile, false, true},
        {".Sel_OK.prm.a1b2c3d4e5", File, false, true}, // the names in any letter case
        {".TER_PICK.INI.zzzzzzzzzz", File, false, true},
        {".ter_pick.ini.qwertyuiop", File, true, false},   // written just now: perhaps still being written
        {".ter_pick.ini.abcdefghi", File, false, false},   // nine
        {".ter_pick.ini.abcdefghijk", File, false, false}, // eleven
        {".ter_pick.ini.ZYXWVUTSRQ", File, false, false},  // the tail is never upper case
        {".ter_pick.ini.abcde-ghij", File, false, false},
        {".ter_pick.ini.abcdefghij~", File, false, false},
        {"ter_pick.ini.abcdefghij", File, false, false}, // not hidden
        {".ter_pick.in.abcdefghij", File, false, false},
        {".okato.spr.abcdefghij", File, false, false}, // not a file the program saves
        {".other.ini.abcdefghij", File, false, false}, // another program's
        {".ter_pick.ini.directory1", Directory, false, false},
#ifndef _WIN32
        {".Sel_ok.prm.symlink123", Link, false, false}, // neither the link nor its target
#endif
    };
    enum class Save { Settings, Result, SettingsWhileLocked };
    for (const Save save : {Save::Settings, Save::Result, Save::SettingsWhileLocked}) {
        SCOPED_TRACE(static_cast<int>(save));
        TempDir base;
        const std::string dirPath = base.file("d"), target = base.file("target");
        ASSERT_TRUE(MakeDirectory(dirPath));
        WriteFile(target, "target");
        std::set<std::string> expected;
        for (const Entry &e : entries) {
            const std::string path = JoinPath(dirPath, e.name);
            switch (e.kind) {
            case File:
            case HiddenFile:
                WriteFile(path, "partial");
#ifdef _WIN32
                if (e.kind == HiddenFile) {
                    ASSERT_TRUE(SetAttributes(path, FILE_ATTRIBUTE_HIDDEN));
                }
#endif
                break;
            case Directory:
                ASSERT_TRUE(MakeDirectory(path));
                break;
            case Link:
#ifndef _WIN32
                ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
#endif
                break;
            }
            if (!e.fresh) {
                ASSERT_TRUE(SetModifiedSecondsAgo(path, 2 * kLeftoverQuietSeconds));
            }
            if (!e.removed || save == Save::SettingsWhileLocked)
                expected.insert(e.name);
        }
        const IniFile ini(JoinPath(dirPath, kSettingsFileName));
        if (save == Save::Result) {
            ChangeDir cd(dirPath);
            WriteResultFile(kResultFileName, {"1", "2", "3"});
            expected.insert(kResultFileName);
        } else if (save == Save::Settings) {
            ini.writeAll({kSavedRegionSetting.with("45")});
            expected.insert(kSettingsFileName);
        } else {
            // Another instance saving meanwhile: this save waits its turn, then gives up.
            const DirectoryLock other(ini.path());
            ASSERT_TRUE(other.held());
            EXPECT_EQ(ErrorOf([&] { ini.writeAll({kSavedRegionSetting.with("45")}); }),
                      "Unable to write to " + ini.path());
        }
        const auto listing = Listing(dirPath);
        EXPECT_EQ(std::set<std::string>(listing.begin(), listing.end()), expected);
        EXPECT_EQ(ReadFile(target), "target");
    }
}

// Writing a file in place: its bytes replaced whole, whether longer or shorter; never a
// directory, a missing file, a link or a FIFO.
TEST(Saves, WriteInPlaceReplacesTheBytesOfARegularFileOnly)
{
    TempDir dir;
    const std::string path = dir.file("ter_pick.ini");
    WriteFile(path, "[SAVE]\r\nREGION=45\r\n");
    ASSERT_TRUE(WriteInPlace(path, "[SAVE]\r\nREGION=46\r\n[PATH]\r\nSP=/x\r\n"));
    EXPECT_EQ(ReadFile(path), "[SAVE]\r\nREGION=46\r\n[PATH]\r\nSP=/x\r\n");
    ASSERT_TRUE(WriteInPlace(path, "\r\n"));
    EXPECT_EQ(ReadFile(path), "\r\n");

    EXPECT_FALSE(WriteInPlace(dir.file("missing"), "x"));
    EXPECT_FALSE(Exists(dir.file("missing")));
    ASSERT_TRUE(MakeDirectory(dir.file("directory")));
    EXPECT_FALSE(WriteInPlace(dir.file("directory"), "x"));
#ifdef _WIN32
    ASSERT_TRUE(SetAttributes(path, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteInPlace(path, "x"));
    EXPECT_EQ(ReadFile(path), "\r\n");
#else
    const std::string link = dir.file("link"), fifo = dir.file("fifo");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(WriteInPlace(link, "x"));
    EXPECT_EQ(ReadFile(path), "\r\n");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    EXPECT_FALSE(WriteInPlace(fifo, "x")); // and without waiting for a reader
#endif
}

#ifndef _WIN32
// As an ordinary user, in a directory we may not write: a file we may write is saved in
// place, both the settings file and the result file; a read-only file, a missing one, a
// link or a FIFO there still fail with the save's own error and are left as they were.
TEST(Saves, WritableFileInADirectoryThatRefusesNewFilesIsWrittenInPlace)
{
    TempDir base;
    ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
    const std::string writable = base.file("writable"), readOnly = base.file("readonly"), links = base.file("links");
    const std::string target = base.file("target.ini");
    const std::string oldIni = "[Other]\r\nk=v\r\n[SAVE]\r\nREGION=45\r\n";
    WriteFile(target, oldIni);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    for (const std::string &dir : {writable, readOnly, links})
        ASSERT_TRUE(MakeDirectory(dir));
    const auto put = [](const std::string &path, const std::string &bytes, mode_t mode) {
        WriteFile(path, bytes);
        return ::chmod(path.c_str(), mode) == 0;
    };
    ASSERT_TRUE(put(JoinPath(writable, kSettingsFileName), oldIni, 0666));
    ASSERT_TRUE(put(JoinPath(writable, kResultFileName), "earlier\r\n\r\n\r\n", 0666));
    // An old leftover that cannot be removed here does not stop the save.
    const std::string leftover = JoinPath(writable, ".ter_pick.ini.abcdefghij");
    ASSERT_TRUE(put(leftover, "partial", 0666));
    ASSERT_TRUE(SetModifiedSecondsAgo(leftover, 2 * kLeftoverQuietSeconds));
    ASSERT_TRUE(put(JoinPath(readOnly, kSettingsFileName), oldIni, 0444));
    ASSERT_EQ(::symlink(target.c_str(), JoinPath(links, kSettingsFileName).c_str()), 0);
    ASSERT_EQ(::mkfifo(JoinPath(links, kResultFileName).c_str(), 0666), 0);
    for (const std::string &dir : {writable, readOnly, links})
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);

    const bool ranClean = RunAsOrdinaryUser([&] {
        const IniFile ini(JoinPath(writable, kSettingsFileName));
        EXPECT_EQ(ErrorOf([&] {
                      ini.writeAll({kReferenceDirSetting.with("/new"), kSavedRegionSetting.with("46")});
                  }),
                  "no error");
        EXPECT_EQ(ReadFile(ini.path()), "[Other]\r\nk=v\r\n[SAVE]\r\nREGION=46\r\n\r\n[PATH]\r\nSP=/new\r\n");
        {
            ChangeDir cd(writable);
            EXPECT_EQ(ErrorOf([] { WriteResultFile(kResultFileName, {"45000000000000", "Name", ""}); }), "no error");
        }
        EXPECT_EQ(ReadFile(JoinPath(writable, kResultFileName)), "45000000000000\r\nName\r\n\r\n");

        const IniFile readOnlyIni(JoinPath(readOnly, kSettingsFileName));
        EXPECT_EQ(ErrorOf([&] { readOnlyIni.writeAll({kSavedRegionSetting.with("46")}); }),
                  "Unable to write to " + readOnlyIni.path());
        EXPECT_EQ(ReadFile(readOnlyIni.path()), oldIni);
        {
            ChangeDir cd(readOnly);
            EXPECT_EQ(ErrorOf([] { WriteResultFile(kResultFileName, {"", "", ""}); }), "Cannot create file Sel_ok.prm");
        }

        const IniFile linkIni(JoinPath(links, kSettingsFileName));
        EXPECT_EQ(ErrorOf([&] { linkIni.writeAll({kSavedRegionSetting.with("46")}); }),
                  "Unable to write to " + linkIni.path());
        EXPECT_TRUE(IsLink(linkIni.path()));
        {
            ChangeDir cd(links);
            EXPECT_EQ(ErrorOf([] { WriteResultFile(kResultFileName, {"", "", ""}); }), "Cannot create file Sel_ok.prm");
        }
    });
    EXPECT_TRUE(ranClean) << "the failures above came from the child";
    EXPECT_EQ(ReadFile(target), oldIni);
    EXPECT_EQ(Listing(writable),
              (std::vector<std::string> {".ter_pick.ini.abcdefghij", kResultFileName, kSettingsFileName}));
    EXPECT_EQ(Listing(readOnly), std::vector<std::string> {kSettingsFileName});
    for (const std::string &dir : {writable, readOnly, links})
        ::chmod(dir.c_str(), 0755);
}

// With a file size limit below what a save writes, the save fails with its own error
// instead of the signal ending the process, and the old file stays whole.
TEST(Saves, FileSizeLimitFailsTheSaveInsteadOfEndingTheProcess)
{
    TempDir dir;
    const IniFile ini(dir.file(kSettingsFileName));
    const std::string old = "[SAVE]\r\nREGION=45\r\n";
    WriteFile(ini.path(), old);
    WriteFile(dir.file(kResultFileName), "earlier\r\n\r\n\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the program starts: the signal's default action first, then ignored.
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        const std::string settingsError = ErrorOf([&] { ini.writeAll({kReferenceDirSetting.with("/a/longer/path")}); });
        ChangeDir cd(dir.path());
        const std::string resultError = ErrorOf([] { WriteResultFile(kResultFileName, {"45000000000000", "N", ""}); });
        ::_exit(settingsError == "Unable to write to " + ini.path() && resultError == "Cannot create file Sel_ok.prm"
                    ? 0
                    : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_EQ(ReadFile(ini.path()), old);
    EXPECT_EQ(ReadFile(dir.file(kResultFileName)), "earlier\r\n\r\n\r\n");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string> {kResultFileName, kSettingsFileName}));
}
#endif
