#include "datafiles/fileerror.h"
#include "datafiles/safefile.h"
#include "datafiles/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <optional>

#ifdef _WIN32
#include "datafiles/winapi.h"

#include <thread>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace datafiles;
using testsupport::Exists;
using testsupport::Listing;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

#ifndef _WIN32
mode_t ModeOf(const std::string &path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}
#endif

void ExpectUnableToWrite(const IniFile &ini, const std::vector<IniEntry> &entries)
{
    try {
        ini.writeAll(entries);
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + ini.path());
    }
}

} // namespace

TEST(SettingsFile, ReadingRules)
{
    struct Case
    {
        const char *content;
        const char *section, *key;
        std::string expected;
    };
    const std::string longValue(3000, 'v');
    const Case cases[] = {
        {"[PATH]\r\nSP=/spr\r\n", "PATH", "SP", "/spr"},
        {"[path]\r\nSp=/spr\r\n", "PATH", "SP", "/spr"},             // names regardless of case
        {"[SAVE]\r\nREGION= 45 \r\n", "SAVE", "REGION", "45"},       // blanks removed
        {"[SAVE]\r\nREGION=\t\"45 \"\r\n", "SAVE", "REGION", "45 "}, // one pair of quotes
        {"[SAVE]\r\nREGION='45'\r\n", "SAVE", "REGION", "45"},
        {"[SAVE]\r\nREGION=\"45'\r\n", "SAVE", "REGION", "\"45'"}, // unmatched quotes stay
        {"[SAVE]\r\nREGION=\"\"x\"\"\r\n", "SAVE", "REGION", "\"x\""},
        {"[SAVE]\r\nREGION=\r\n", "SAVE", "REGION", ""},          // present and empty
        {"[SAVE]\r\n", "SAVE", "REGION", "default"},              // key missing
        {"[OTHER]\r\nREGION=1\r\n", "SAVE", "REGION", "default"}, // section missing
        {"[A]\r\nK=1\r\n[SAVE]\r\nK=2\r\n", "SAVE", "K", "2"},
        {"  [SAVE]  \nREGION = 77\n", "SAVE", "REGION", "77"}, // LF ends, blanks around
        {"[SAVE]\r\nREGION=1=2\r\n", "SAVE", "REGION", "1=2"},
        {"[SAVE]\r\nREGION=1\r\nREGION=2\r\n", "SAVE", "REGION", "1"},
        {"[SAVE]\r\nREGION=4\x1a"
         "5\r\n",
         "SAVE", "REGION",
         "4\x1a"
         "5"}, // 0x1A ends nothing
    };
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    for (const auto &c : cases) {
        WriteFile(ini.path(), c.content);
        EXPECT_EQ(ini.read(c.section, c.key, "default"), c.expected) << c.content;
    }
    WriteFile(ini.path(), "[PATH]\r\nSP=" + longValue + "\r\n");
    EXPECT_EQ(ini.read(kReferenceDirSetting, ""), longValue.substr(0, 2047));
}

TEST(SettingsFile, MissingOrDirectoryGivesDefault)
{
    TempDir dir;
    EXPECT_EQ(IniFile(dir.file("none.ini")).read(kReferenceDirSetting, "dflt"), "dflt");
    EXPECT_EQ(IniFile(dir.path()).read(kReferenceDirSetting, "dflt"), "dflt");
}

TEST(SettingsFile, CreationWritesBothKeysInOrder)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    ini.write(kReferenceDirSetting, "/start");
    ini.write(kSavedRegionSetting, "");
    EXPECT_EQ(ReadFile(ini.path()), "[PATH]\r\nSP=/start\r\n\r\n[SAVE]\r\nREGION=\r\n");
    EXPECT_EQ(ini.read(kReferenceDirSetting, "x"), "/start");
    EXPECT_EQ(ini.read(kSavedRegionSetting, "x"), "");
}

TEST(SettingsFile, WritesKeepForeignLinesByteForByte)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    WriteFile(ini.path(), "; comment\x1a\n[Other]\nkey = value \r\n\r\n[path]\r\nsp=/old\r\nX=1\n[SAVE]\nREGION=45");
    ini.write(kReferenceDirSetting, "/new/");
    ini.write(kSavedRegionSetting, "01");
    ini.write("SAVE", "EXTRA", "e");
    ini.write("NEW", "K", "v");
    EXPECT_EQ(ReadFile(ini.path()),
              "; comment\x1a\n[Other]\nkey = value \r\n\r\n[path]\r\nSP=/new/\r\nX=1\n"
              "[SAVE]\nREGION=01\r\nEXTRA=e\r\n\r\n[NEW]\r\nK=v\r\n");
}

TEST(SettingsFile, NewKeyGoesAfterTheSectionsLastLine)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    WriteFile(ini.path(), "[PATH]\r\nA=1\r\n\r\n[SAVE]\r\nB=2\r\n");
    ini.write(kReferenceDirSetting, "/x");
    EXPECT_EQ(ReadFile(ini.path()), "[PATH]\r\nA=1\r\nSP=/x\r\n\r\n[SAVE]\r\nB=2\r\n");
}

TEST(SettingsFile, UnwritableRaisesUnableToWrite)
{
    TempDir dir;
    // A directory of that name stands in for a file that cannot be written (CI runs as root).
    const std::string path = dir.file("ter_pick.ini");
    ASSERT_TRUE(testsupport::MakeDirectory(path));
    try {
        IniFile(path).write(kReferenceDirSetting, "/x");
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
}

TEST(SettingsFile, SaveWritesAllKeysInOneGoKeepingModeAndForeignLines)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    ini.writeAll({kReferenceDirSetting.with("/start"), kSavedRegionSetting.with("")});
    EXPECT_EQ(ReadFile(ini.path()), "[PATH]\r\nSP=/start\r\n\r\n[SAVE]\r\nREGION=\r\n");

    WriteFile(ini.path(), "[Other]\nk=v\n[SAVE]\nREGION=45\n");
#ifdef _WIN32
    ASSERT_TRUE(testsupport::SetAttributes(ini.path(), FILE_ATTRIBUTE_HIDDEN));
#else
    ASSERT_EQ(::chmod(ini.path().c_str(), 0604), 0);
#endif
    ini.writeAll({kReferenceDirSetting.with("/x/"), kSavedRegionSetting.with("01")});
    EXPECT_EQ(ReadFile(ini.path()), "[Other]\nk=v\n[SAVE]\nREGION=01\n\r\n[PATH]\r\nSP=/x/\r\n");
#ifdef _WIN32
    // Windows marks a new file for archiving.
    EXPECT_EQ(testsupport::AttributesOf(ini.path()) & ~FILE_ATTRIBUTE_ARCHIVE,
              static_cast<unsigned long>(FILE_ATTRIBUTE_HIDDEN));
#else
    EXPECT_EQ(ModeOf(ini.path()), S_IFREG | 0604);
#endif
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"ter_pick.ini"});
}

// A save that fails at any point leaves the old bytes and no temporary file.
TEST(SettingsFile, FailedSaveChangesNothing)
{
    const std::string old = "[Other]\r\n" + std::string(6000, 'x') + "\r\n[PATH]\r\nSP=/old\r\n[SAVE]\r\nREGION=45\r\n";
    // What stands in the way besides the entries themselves.
    enum class Obstacle { None, DiskFull, OtherWriter, ReadOnly, HeldOpen };
    struct Case
    {
        const char *what;
        std::vector<IniEntry> entries;
        Obstacle obstacle;
    };
    const Case cases[] = {
#ifndef _WIN32
        {"disk full half-way", {kReferenceDirSetting.with("/new"), kSavedRegionSetting.with("46")}, Obstacle::DiskFull},
#endif
        {"LF in the second value",
         {kReferenceDirSetting.with("/new"), kSavedRegionSetting.with("4\n[PATH]\nSP=/evil")},
         Obstacle::None},
        {"CR in a value", {kReferenceDirSetting.with("/a\rREGION=99")}, Obstacle::None},
        {"LF in a key", {{"SAVE", "A\nB", "1"}}, Obstacle::None},
        {"another writer holds the directory", {kSavedRegionSetting.with("46")}, Obstacle::OtherWriter},
#ifdef _WIN32
        {"a read-only file", {kSavedRegionSetting.with("46")}, Obstacle::ReadOnly},
        // It lets others read and write the file, so the save gets as far as the rename.
        {"another program holds the file open, not letting it be replaced",
         {kSavedRegionSetting.with("46")},
         Obstacle::HeldOpen},
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const IniFile ini(dir.file("ter_pick.ini"));
        WriteFile(ini.path(), old);
#ifdef _WIN32
        {
            // A second instance saving meanwhile holds the directory's lock.
            std::optional<DirectoryLock> other;
            if (c.obstacle == Obstacle::OtherWriter) {
                ASSERT_TRUE(other.emplace(ini.path()).held());
            }
            if (c.obstacle == Obstacle::ReadOnly) {
                ASSERT_TRUE(testsupport::SetAttributes(ini.path(), FILE_ATTRIBUTE_READONLY));
            }
            std::optional<testsupport::HeldOpen> reader;
            if (c.obstacle == Obstacle::HeldOpen) {
                ASSERT_TRUE(reader.emplace(ini.path(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).opened());
            }
            ExpectUnableToWrite(ini, c.entries);
        }
        if (c.obstacle == Obstacle::ReadOnly) {
            EXPECT_TRUE(testsupport::AttributesOf(ini.path()) & FILE_ATTRIBUTE_READONLY);
        }
#else
        // A second instance saving meanwhile holds the directory's lock.
        const int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_EQ(c.obstacle == Obstacle::OtherWriter ? ::flock(other, LOCK_EX) : 0, 0);
        {
            std::optional<testsupport::FileSizeLimit> full;
            if (c.obstacle == Obstacle::DiskFull)
                full.emplace(4096);
            ExpectUnableToWrite(ini, c.entries);
        }
        ::close(other);
#endif
        EXPECT_EQ(ReadFile(ini.path()), old);
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"ter_pick.ini"});
    }
}

#ifndef _WIN32
// A link is replaced by a regular file and what it points to is never written; a FIFO is
// refused without waiting for a reader or writer.
TEST(SettingsFile, LinksAreReplacedAndFifosRefused)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    const std::string elsewhere = dir.file("elsewhere.ini");

    WriteFile(elsewhere, "[PATH]\r\nSP=/kept\r\n");
    ASSERT_EQ(::symlink(elsewhere.c_str(), ini.path().c_str()), 0);
    EXPECT_EQ(ini.read(kReferenceDirSetting, "x"), "/kept");
    ini.writeAll({kSavedRegionSetting.with("45")});
    EXPECT_TRUE(S_ISREG(ModeOf(ini.path())));
    EXPECT_EQ(ReadFile(ini.path()), "[PATH]\r\nSP=/kept\r\n\r\n[SAVE]\r\nREGION=45\r\n");
    EXPECT_EQ(ReadFile(elsewhere), "[PATH]\r\nSP=/kept\r\n");

    // A dangling link creates nothing where it points.
    ASSERT_EQ(::unlink(ini.path().c_str()), 0);
    ASSERT_EQ(::unlink(elsewhere.c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), ini.path().c_str()), 0);
    ini.writeAll({kSavedRegionSetting.with("46")});
    EXPECT_TRUE(S_ISREG(ModeOf(ini.path())));
    EXPECT_FALSE(Exists(elsewhere));

    ASSERT_EQ(::unlink(ini.path().c_str()), 0);
    ASSERT_EQ(::mkfifo(ini.path().c_str(), 0644), 0);
    EXPECT_EQ(ini.read(kSavedRegionSetting, "dflt"), "dflt");
    ExpectUnableToWrite(ini, {kSavedRegionSetting.with("46")});
    EXPECT_TRUE(S_ISFIFO(ModeOf(ini.path())));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"ter_pick.ini"});
}

#endif

// Two processes saving into one file at once: each save is applied whole, none is lost.
// Windows has no fork; there two threads save, each through handles of its own, which
// the lock file keeps apart just as it keeps two processes.
TEST(SettingsFile, TwoWritersInOneDirectoryLoseNothing)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    constexpr int kKeys = 60;
    // Writer w saves its keys one by one; 0 when every save succeeded.
    const auto saveKeys = [&ini](int w) {
        int status = 0;
        for (int k = 0; k < kKeys; ++k) {
            try {
                ini.writeAll(
                    {kReferenceDirSetting.with("/start"), {"W" + std::to_string(w), "K" + std::to_string(k), "v"}});
            } catch (...) {
                status = 1;
            }
        }
        return status;
    };
#ifdef _WIN32
    int statuses[2] = {-1, -1};
    std::thread writers[2];
    for (int w = 0; w < 2; ++w)
        writers[w] = std::thread([&saveKeys, &statuses, w] { statuses[w] = saveKeys(w); });
    for (std::thread &writer : writers)
        writer.join();
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[1], 0);
#else
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0)
            ::_exit(saveKeys(w));
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
#endif
    EXPECT_EQ(ini.read(kReferenceDirSetting, "x"), "/start");
    for (int w = 0; w < 2; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(ini.read("W" + std::to_string(w), "K" + std::to_string(k), "lost"), "v") << w << " " << k;
        }
    }
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {"ter_pick.ini"});
}
