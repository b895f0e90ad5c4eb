#include "datafiles/fileerror.h"
#include "datafiles/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace datafiles;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(SettingsFile, ReadingRules)
{
    struct Case { const char *content; const char *section, *key; std::string expected; };
    const std::string longValue(3000, 'v');
    const Case cases[] = {
        {"[PATH]\r\nSP=/spr\r\n", "PATH", "SP", "/spr"},
        {"[path]\r\nSp=/spr\r\n", "PATH", "SP", "/spr"},           // names regardless of case
        {"[SAVE]\r\nREGION= 45 \r\n", "SAVE", "REGION", "45"},     // blanks removed
        {"[SAVE]\r\nREGION=\t\"45 \"\r\n", "SAVE", "REGION", "45 "}, // one pair of quotes
        {"[SAVE]\r\nREGION='45'\r\n", "SAVE", "REGION", "45"},
        {"[SAVE]\r\nREGION=\"45'\r\n", "SAVE", "REGION", "\"45'"},  // unmatched quotes stay
        {"[SAVE]\r\nREGION=\"\"x\"\"\r\n", "SAVE", "REGION", "\"x\""},
        {"[SAVE]\r\nREGION=\r\n", "SAVE", "REGION", ""},           // present and empty
        {"[SAVE]\r\n", "SAVE", "REGION", "default"},               // key missing
        {"[OTHER]\r\nREGION=1\r\n", "SAVE", "REGION", "default"},  // section missing
        {"[A]\r\nK=1\r\n[SAVE]\r\nK=2\r\n", "SAVE", "K", "2"},
        {"  [SAVE]  \nREGION = 77\n", "SAVE", "REGION", "77"},     // LF ends, blanks around
        {"[SAVE]\r\nREGION=1=2\r\n", "SAVE", "REGION", "1=2"},
        {"[SAVE]\r\nREGION=1\r\nREGION=2\r\n", "SAVE", "REGION", "1"},
    };
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    for (const auto &c : cases) {
        WriteFile(ini.path(), c.content);
        EXPECT_EQ(ini.read(c.section, c.key, "default"), c.expected) << c.content;
    }
    WriteFile(ini.path(), "[PATH]\r\nSP=" + longValue + "\r\n");
    EXPECT_EQ(ini.read("PATH", "SP", ""), longValue.substr(0, 2047));
}

TEST(SettingsFile, MissingOrDirectoryGivesDefault)
{
    TempDir dir;
    EXPECT_EQ(IniFile(dir.file("none.ini")).read("PATH", "SP", "dflt"), "dflt");
    EXPECT_EQ(IniFile(dir.path()).read("PATH", "SP", "dflt"), "dflt");
}

TEST(SettingsFile, CreationWritesBothKeysInOrder)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    ini.write("PATH", "SP", "/start");
    ini.write("SAVE", "REGION", "");
    EXPECT_EQ(ReadFile(ini.path()), "[PATH]\r\nSP=/start\r\n\r\n[SAVE]\r\nREGION=\r\n");
    EXPECT_EQ(ini.read("PATH", "SP", "x"), "/start");
    EXPECT_EQ(ini.read("SAVE", "REGION", "x"), "");
}

TEST(SettingsFile, WritesKeepForeignLinesByteForByte)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    WriteFile(ini.path(), "; comment\n[Other]\nkey = value \r\n\r\n[path]\r\nsp=/old\r\nX=1\n[SAVE]\nREGION=45");
    ini.write("PATH", "SP", "/new/");
    ini.write("SAVE", "REGION", "01");
    ini.write("SAVE", "EXTRA", "e");
    ini.write("NEW", "K", "v");
    EXPECT_EQ(ReadFile(ini.path()), "; comment\n[Other]\nkey = value \r\n\r\n[path]\r\nSP=/new/\r\nX=1\n"
                                    "[SAVE]\nREGION=01\r\nEXTRA=e\r\n\r\n[NEW]\r\nK=v\r\n");
}

TEST(SettingsFile, NewKeyGoesAfterTheSectionsLastLine)
{
    TempDir dir;
    const IniFile ini(dir.file("ter_pick.ini"));
    WriteFile(ini.path(), "[PATH]\r\nA=1\r\n\r\n[SAVE]\r\nB=2\r\n");
    ini.write("PATH", "SP", "/x");
    EXPECT_EQ(ReadFile(ini.path()), "[PATH]\r\nA=1\r\nSP=/x\r\n\r\n[SAVE]\r\nB=2\r\n");
}

TEST(SettingsFile, UnwritableRaisesUnableToWrite)
{
    TempDir dir;
    // A directory of that name stands in for a file that cannot be written (CI runs as root).
    const std::string path = dir.file("ter_pick.ini");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    try {
        IniFile(path).write("PATH", "SP", "/x");
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
}
