// Paths as file-system bytes: the start directory's form and joining names to it.
#include "datafiles/filenames.h"

#include <gtest/gtest.h>

using namespace datafiles;

TEST(FileNames, StartDirectoryKeepsTheRootWhole)
{
    // One trailing delimiter goes, except the root's, which is its whole name.
    struct Case { std::string path, withoutDelimiter, settingsPath; };
    const Case cases[] = {
        {"/", "/", "/ter_pick.ini"},
        {"/work", "/work", "/work/ter_pick.ini"},
        {"/work/", "/work", "/work/ter_pick.ini"},
        {"", "", "ter_pick.ini"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WithoutTrailingDelimiter(c.path), c.withoutDelimiter) << c.path;
        EXPECT_EQ(JoinPath(WithoutTrailingDelimiter(c.path), "ter_pick.ini"), c.settingsPath) << c.path;
    }
}
