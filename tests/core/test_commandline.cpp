#include "cli/commandline.h"
#include "cli/consoletexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cli;
using Kind = Command::Kind;

TEST(CommandLine, WhatEachArgumentAsksFor)
{
    struct Case { std::vector<std::string> arguments; Kind kind; std::string region; std::string argument; bool misplaced; };
    const Case cases[] = {
        {{}, Kind::Window, "", "", false},
        {{"45"}, Kind::Window, "45", "", false},
        {{""}, Kind::Window, "", "", false},                        // an empty parameter: the saved region
        {{"45", "extra"}, Kind::Window, "45", "", false},           // only parameter 1 counts
        {{"\xc0\xc1"}, Kind::Window, "\xc0\xc1", "", false},        // bytes as passed
        {{"--print"}, Kind::Print, "", "", false},
        {{"--print", "46"}, Kind::Print, "46", "", false},
        {{"--version", "-x"}, Kind::Version, "", "", false},
        {{"--help"}, Kind::Help, "", "", false},
        {{"-h"}, Kind::Help, "", "", false},
        {{"--import", "a.json", "--output", "x"}, Kind::Import, "", "", false},
        {{"-reverse"}, Kind::Error, "", "-reverse", false},
        {{"--Help"}, Kind::Error, "", "--Help", false},
        {{"--region=45"}, Kind::Error, "", "--region=45", false},
        {{"-"}, Kind::Error, "", "-", false},
        {{"--print", "-platform", "offscreen"}, Kind::Error, "", "-platform", false},
        {{"45", "--print"}, Kind::Error, "", "--print", true},
        {{"45", "-h"}, Kind::Error, "", "-h", true},
        {{"--print", "--print"}, Kind::Error, "", "--print", true},
    };
    for (const auto &c : cases) {
        const Command command = ParseCommandLine(c.arguments);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(command.kind, c.kind) << shown;
        EXPECT_EQ(command.region, c.region) << shown;
        EXPECT_EQ(command.argument, c.argument) << shown;
        EXPECT_EQ(command.misplaced, c.misplaced) << shown;
    }
    EXPECT_EQ(ParseCommandLine({"--import", "a.json", "--output", "x"}).importArguments,
              (std::vector<std::string> {"a.json", "--output", "x"}));
}

TEST(CommandLine, LanguageOfTheLocale)
{
    struct Case { const char *locale; Language language; };
    const Case cases[] = {
        {"", Language::Russian},         {"C", Language::Russian},           {"POSIX", Language::Russian},
        {"C.UTF-8", Language::Russian},  {"ru_RU.UTF-8", Language::Russian}, {"ru_UA", Language::Russian},
        {"en_US.UTF-8", Language::English}, {"de_DE", Language::English},    {"CA", Language::English},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(CommandLine, ConsoleTexts)
{
    // Every line of the help fits a terminal of 80 columns, in both languages.
    for (const Language language : {Language::Russian, Language::English}) {
        const std::string help = HelpText(language);
        size_t start = 0;
        for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
            size_t columns = 0;
            for (size_t i = start; i < end; ++i)
                columns += (static_cast<unsigned char>(help[i]) & 0xC0) != 0x80;
            EXPECT_LE(columns, 80u) << help.substr(start, end - start);
        }
        EXPECT_EQ(help.back(), '\n');
    }
    EXPECT_EQ(ArgumentErrorLine(ParseCommandLine({"-x"}), Language::English),
              "ter_pick: unknown option \"-x\"; see ter_pick --help\n");
    EXPECT_EQ(ArgumentErrorLine(ParseCommandLine({"45", "--print"}), Language::Russian),
              "ter_pick: параметр «--print» должен быть первым; см. ter_pick --help\n");
    // The result lines: Windows-1251 to UTF-8, trailing blanks kept, LF after each.
    EXPECT_EQ(PrintedResult({"46202804004000", "\xe4 \xc0\xeb\xe5\xea\xf1", "\xd0\xe0\xe9\xee\xed  "}),
              "46202804004000\nд Алекс\nРайон  \n");
    EXPECT_EQ(PrintedResult({"", "", ""}), "\n\n\n");
}
