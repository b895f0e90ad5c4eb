// Paths as file-system bytes: the start directory's form, joining and splitting names, and
// the lookups that ask the file system.
#include "datafiles/classifierfile.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "datafiles/resultfile.h"
#include "datafiles/settingsfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "datafiles/winapi.h"
#include "datafiles/wintext.h"

#include <filesystem>
#include <fstream>
#endif

using namespace datafiles;
using namespace testsupport;

TEST(FileNames, StartDirectoryKeepsTheRootWhole)
{
    // One trailing delimiter goes, except the root's, which is its whole name. On Windows a
    // drive's root loses it too, and joining puts it back.
    struct Case
    {
        std::string path, withoutDelimiter, settingsPath;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"C:\\", "C:", "C:\\ter_pick.ini"},
        {"C:\\work", "C:\\work", "C:\\work\\ter_pick.ini"},
        {"C:\\work\\", "C:\\work", "C:\\work\\ter_pick.ini"},
        {"C:/work/", "C:/work", "C:/work\\ter_pick.ini"},
        {"\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share\\ter_pick.ini"},
        {"\\", "\\", "\\ter_pick.ini"},
#else
        {"/", "/", "/ter_pick.ini"},
        {"/work", "/work", "/work/ter_pick.ini"},
        {"/work/", "/work", "/work/ter_pick.ini"},
#endif
        {"", "", "ter_pick.ini"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WithoutTrailingDelimiter(c.path), c.withoutDelimiter) << c.path;
        EXPECT_EQ(JoinPath(WithoutTrailingDelimiter(c.path), "ter_pick.ini"), c.settingsPath) << c.path;
    }
}

TEST(FileNames, ReferenceDirectoryEndsInADelimiter)
{
    // One delimiter is added where the last character is none; an empty path stays empty.
    struct Case
    {
        std::string path, withDelimiter;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"C:", "C:\\"}, {"C:\\SPR", "C:\\SPR\\"}, {"C:\\SPR\\", "C:\\SPR\\"}, {"C:/SPR/", "C:/SPR/"}, {"SPR", "SPR\\"},
#else
        {"/", "/"}, {"/spr", "/spr/"}, {"/spr/", "/spr/"}, {"/spr//", "/spr//"}, {"spr\\", "spr\\/"}, {" ", " /"},
#endif
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithTrailingDelimiter(c.path), c.withDelimiter) << c.path;
}

TEST(FileNames, SplitsAtTheLastDelimiterKeepingRoots)
{
    // SplitPath's directory and name, and DirectoryPart's folder.
    struct Case
    {
        std::string path, dir, name, folder;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"C:\\okato.spr", "C:\\", "okato.spr", "C:\\"},
        {"C:\\SPR\\okato.spr", "C:\\SPR", "okato.spr", "C:\\SPR"},
        {"C:\\SPR\\", "C:\\SPR", "", "C:\\SPR"},
        {"C:\\", "C:\\", "", "C:\\"},
        {"C:/SPR/okato.spr", "C:/SPR", "okato.spr", "C:/SPR"},
        {"SPR/a\\okato.spr", "SPR/a", "okato.spr", "SPR/a"},
        {"\\okato.spr", "\\", "okato.spr", "\\"},
        {"C:", "", "C:", "C:"},
        {"C:okato.spr", "", "C:okato.spr", "C:"},
        {"\\\\server\\share\\okato.spr", "\\\\server\\share", "okato.spr", "\\\\server\\share"},
#else
        {"/okato.spr", "/", "okato.spr", "/"},
        {"/SPR/okato.spr", "/SPR", "okato.spr", "/SPR"},
        {"/SPR/", "/SPR", "", "/SPR"},
        {"/", "/", "", "/"},
        {"//x", "/", "x", "//"},
        {"SPR\\okato.spr", "", "SPR\\okato.spr", ""},
        {"C:okato.spr", "", "C:okato.spr", ""},
#endif
        {"okato.spr", "", "okato.spr", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        std::string dir = "x", name = "x";
        SplitPath(c.path, dir, name);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(DirectoryPart(c.path), c.folder) << c.path;
    }
}

TEST(FileNames, LooksUpTheFileSystem)
{
    TempDir dir;
    WriteFile(dir.file("OKATO.SPR"), "A\r\n");
    ASSERT_TRUE(MakeDirectory(dir.file("sub")));

    // The name as the directory holds it, whatever the case of the one asked for.
    EXPECT_EQ(ResolvePath(dir.file("okato.spr")), dir.file("OKATO.SPR"));
    EXPECT_EQ(ResolveFileName(dir.path(), "Okato.Spr"), dir.file("OKATO.SPR"));
    EXPECT_EQ(ResolvePath(dir.file("none.spr")), dir.file("none.spr"));

    EXPECT_TRUE(IsRegularFile(dir.file("OKATO.SPR")));
    EXPECT_FALSE(IsRegularFile(dir.file("sub")));
    EXPECT_FALSE(IsRegularFile(dir.file("none.spr")));
    EXPECT_FALSE(IsRegularFile(""));
#ifdef _WIN32
    EXPECT_FALSE(IsRegularFile("NUL"));
#else
    EXPECT_FALSE(IsRegularFile("/dev/null"));
#endif

    const std::string before = CurrentDirectory();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(ChangeDirectory(dir.file("sub")));
    EXPECT_EQ(CurrentDirectory(), dir.file("sub"));
    EXPECT_FALSE(ChangeDirectory(dir.file("none")));
    EXPECT_EQ(CurrentDirectory(), dir.file("sub"));
    ASSERT_TRUE(ChangeDirectory(before));
    EXPECT_EQ(CurrentDirectory(), before);
}

// A directory with a Cyrillic name (Windows-1251 bytes): created, looked up, made current
// and written to; on Windows its name on disk is the Unicode one, whatever the system's
// ANSI code page.
TEST(FileNames, CyrillicDirectory)
{
    TempDir dir;
    const std::string cyrillic = "\xd1\xef\xf0\xe0\xe2\xee\xf7\xed\xe8\xea"; // Справочник
    const std::string spr = dir.file(cyrillic);
    ASSERT_TRUE(MakeDirectory(spr));
#ifdef _WIN32
    const auto entry = *std::filesystem::directory_iterator(std::filesystem::path(ToWide(dir.path())));
    EXPECT_EQ(entry.path().filename().wstring(), L"\u0421\u043f\u0440\u0430\u0432\u043e\u0447\u043d\u0438\u043a");
#endif
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string> {cyrillic});

    WriteFile(JoinPath(spr, "OKATO.SPR"), "45000000000000\xcc\xee\xf1\xea\xe2\xe0\r\n");
    const std::string classifier = ResolvePath(JoinPath(spr, kClassifierFileName));
    EXPECT_EQ(classifier, JoinPath(spr, "OKATO.SPR"));
    EXPECT_TRUE(IsRegularFile(classifier));
    EXPECT_EQ(LoadClassifier(classifier), Lines {"45000000000000\xcc\xee\xf1\xea\xe2\xe0"});

    const IniFile ini(JoinPath(spr, kSettingsFileName));
    ini.writeAll({kReferenceDirSetting.with(spr), kSavedRegionSetting.with("45")});
    EXPECT_EQ(ini.read(kReferenceDirSetting, ""), spr);

    const std::string before = CurrentDirectory();
    {
        ChangeDir cd(spr);
        EXPECT_EQ(CurrentDirectory(), spr);
        WriteResultFile(kResultFileName, {"1", "\xc0", ""});
    }
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_EQ(ReadFile(JoinPath(spr, kResultFileName)), "1\r\n\xc0\r\n\r\n");
    EXPECT_EQ(Listing(spr), (std::vector<std::string> {"OKATO.SPR", "Sel_ok.prm", "ter_pick.ini"}));
}

#ifdef _WIN32
// A name that Windows-1251 cannot hold, or a NUL in a path, names no file of ours: the
// functions fail instead of using a '?' or a cut-off name.
TEST(FileNames, NamesOutsideWindows1251Fail)
{
    TempDir dir;
    const std::filesystem::path base(ToWide(dir.path()));
    ASSERT_TRUE(::CreateDirectoryW((base / L"\u4e2d").c_str(), nullptr));
    {
        std::ofstream((base / L"okato\u4e2d.spr"), std::ios::binary) << "A\r\n";
    }
    // Listed as '?', which no lookup takes for the real name or a wildcard.
    EXPECT_EQ(FromWide(L"okato\u4e2d.spr"), "okato?.spr");
    const std::string lossy = dir.file("okato?.spr");
    EXPECT_EQ(ResolvePath(lossy), lossy);
    EXPECT_FALSE(IsRegularFile(lossy));
    EXPECT_THROW(LoadClassifier(lossy), FileError);
    EXPECT_FALSE(ChangeDirectory(dir.file("?")));

    const std::string withNul("okato.spr\0x", 11);
    WriteFile(dir.file("okato.spr"), "A\r\n");
    EXPECT_FALSE(IsRegularFile(dir.file(withNul)));
    EXPECT_THROW(LoadClassifier(dir.file(withNul)), FileError);
    EXPECT_THROW(IniFile(dir.file(withNul)).write(kReferenceDirSetting, "x"), FileError);
    EXPECT_EQ(ReadFile(dir.file("okato.spr")), "A\r\n");

    // A current directory that Windows-1251 cannot name is not reported under another name.
    const std::string before = CurrentDirectory();
    ASSERT_TRUE(::SetCurrentDirectoryW((base / L"\u4e2d").c_str()));
    EXPECT_EQ(CurrentDirectory(), "");
    ASSERT_TRUE(ChangeDirectory(before));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string> {"?", "okato.spr", "okato?.spr"}));
}

TEST(FileNames, TextConversion)
{
    // Every byte has its character and comes back unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::wstring wide = ToWide(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide.substr(0xC0 - 1, 2), L"\u0410\u0411"); // А Б
    EXPECT_EQ(wide[0xB8 - 1], L'\u0451');                 // ё
    EXPECT_EQ(FromWide(wide), all);
    std::string back;
    EXPECT_TRUE(PathFromWide(wide, back));
    EXPECT_EQ(back, all);
    // No best fit: what the code page lacks becomes '?' in text and fails as a path.
    EXPECT_EQ(FromWide(L"\u00e9\u4e2dA"), "??A");
    EXPECT_FALSE(PathFromWide(L"\u00e9", back));
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(ToWide(""), L"");
}
#endif
