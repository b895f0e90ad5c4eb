#include "cli/commandline.h"
#include "cli/consoletexts.h"
#include "cli/program.h"
#include "okatoimport/importcommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace cli;
using Kind = Command::Kind;

// The import's paths as their bytes, to compare with a list of strings.
std::vector<std::string> BytesOf(const std::vector<textutil::PathBytes> &paths)
{
    std::vector<std::string> bytes;
    for (const textutil::PathBytes &path : paths)
        bytes.push_back(path.bytes());
    return bytes;
}

TEST(CommandLine, WhatEachArgumentAsksFor)
{
    struct Case
    {
        std::vector<std::string> arguments;
        Kind kind;
        std::string region;
        std::string argument;
        bool misplaced;
    };
    const Case cases[] = {
        {{}, Kind::Window, "", "", false},
        {{"45"}, Kind::Window, "45", "", false},
        {{""}, Kind::Window, "", "", false},                 // an empty parameter: the saved region
        {{"45", "extra"}, Kind::Window, "45", "", false},    // only parameter 1 counts
        {{"\xc0\xc1"}, Kind::Window, "\xc0\xc1", "", false}, // bytes as passed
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
    EXPECT_EQ(BytesOf(ParseCommandLine({"--import", "a.json", "--output", "x"}).importArguments),
              (std::vector<std::string> {"a.json", "--output", "x"}));
}

// The platform's forms of an argument: the region and the path come from them, never from
// the text the options are read from.
TEST(CommandLine, WhatThePlatformGives)
{
    const auto given = [](const std::string &text) { return Argument {text, "r:" + text, "p:" + text}; };
    const Argument noPath {"\xd0\xaf\xe2\x82\xac", "\xdf?", std::nullopt};
    struct Case
    {
        std::vector<Argument> arguments;
        Kind kind;
        std::string region;
        std::vector<std::string> paths;
        int unconvertible;
    };
    const Case cases[] = {
        {{given("45")}, Kind::Window, "r:45", {}, 0},
        {{given("--print"), given("46")}, Kind::Print, "r:46", {}, 0},
        {{noPath}, Kind::Window, "\xdf?", {}, 0}, // a region needs no path
        {{given("--import"), given("a"), given("--output"), given("b")},
         Kind::Import,
         "",
         {"p:a", "p:--output", "p:b"},
         0},
        {{given("--import")}, Kind::Import, "", {}, 0},
        // Counted as on the command line: "--import" is argument 1.
        {{given("--import"), noPath}, Kind::Import, "", {}, 2},
        {{given("--import"), given("a"), noPath, given("b")}, Kind::Import, "", {"p:a"}, 3},
        {{given("--help"), noPath}, Kind::Help, "", {}, 0},
    };
    for (const auto &c : cases) {
        const Command command = ParseArguments(c.arguments);
        const std::string shown = c.arguments.empty() ? "" : c.arguments.front().text + " ...";
        EXPECT_EQ(command.kind, c.kind) << shown;
        EXPECT_EQ(command.region, c.region) << shown;
        EXPECT_EQ(BytesOf(command.importArguments), c.paths) << shown;
        EXPECT_EQ(command.unconvertible, c.unconvertible) << shown;
    }
}

namespace {

// A console that records what is written to it.
struct RecordingConsole : Console
{
    bool hasOutput = true;
    bool printWorks = true;
    std::string output, error, printed;
    void Output(const std::string &text) override { output += text; }
    void Error(const std::string &text) override { error += text; }
    bool PrintResult(const std::string &text) override
    {
        printed += text;
        return printWorks;
    }
    bool HasOutput() override { return hasOutput; }
};

} // namespace

// The console texts are those of the user's language, whichever it is where the test runs.
TEST(CommandLine, AnsweredWithoutWindow)
{
    const Language language = UserLanguage();
    const Command bad = ParseCommandLine({"-x"});
    struct Case
    {
        Command command;
        bool hasOutput;
        std::optional<int> status;
        std::string output, error;
    };
    const Case cases[] = {
        {ParseCommandLine({"--version"}), true, kExitDone, "ter_pick " TER_PICK_VERSION "\n", ""},
        {ParseCommandLine({"--help"}), true, kExitDone, HelpText(language), ""},
        {bad, true, kExitCannotStart, "", ArgumentErrorLine(bad, language)},
        // An argument that cannot be a path stops the import before it reads anything.
        {ParseArguments({{"--import", "", ""}, {"\xe2\x82\xac", "?", std::nullopt}}), true, kExitCannotStart, "",
         "ter_pick --import: argument 2 holds a character that Windows-1251 cannot hold\n"},
        // --print is refused without a standard output; the window runs otherwise.
        {ParseCommandLine({"--print", "45"}), false, kExitCannotStart, "", NoStandardOutputLine(language)},
        {ParseCommandLine({"--print", "45"}), true, std::nullopt, "", ""},
        {ParseCommandLine({"45"}), false, std::nullopt, "", ""},
    };
    for (const auto &c : cases) {
        RecordingConsole console;
        console.hasOutput = c.hasOutput;
        EXPECT_EQ(AnswerWithoutWindow(c.command, console), c.status) << int(c.command.kind);
        EXPECT_EQ(console.output, c.output) << int(c.command.kind);
        EXPECT_EQ(console.error, c.error) << int(c.command.kind);
        EXPECT_EQ(console.printed, "");
    }
    // The import's own answer goes to the console as the import gives it.
    RecordingConsole console;
    textutil::Utf8Text out, err;
    const int status = okatoimport::RunImportCommand({}, language, out, err);
    EXPECT_EQ(AnswerWithoutWindow(ParseCommandLine({"--import"}), console), status);
    EXPECT_EQ(console.output, out.bytes());
    EXPECT_EQ(console.error, err.bytes());
    EXPECT_EQ(status, kExitCannotStart);
}

TEST(CommandLine, EndOfTheWindowsRun)
{
    const datafiles::Lines chosen {"46202804004000", "\xe4 \xc0\xeb\xe5\xea\xf1", "\xd0\xe0\xe9\xee\xed  "};
    const datafiles::Lines cancelled {"", "", ""};
    const std::string chosenText = "46202804004000\nд Алекс\nРайон  \n";
    const std::string notPrinted = NotPrintedLine(UserLanguage());
    using datafiles::RunOutcome;
    struct Case
    {
        std::vector<std::string> arguments;
        RunOutcome outcome;
        const datafiles::Lines &lines;
        bool printWorks;
        int status;
        std::string printed, error;
    };
    const Case cases[] = {
        // Without --print the result went to the file: the run is done, whatever its outcome.
        {{"45"}, RunOutcome::Chosen, chosen, true, kExitDone, "", ""},
        {{}, RunOutcome::None, cancelled, false, kExitDone, "", ""},
        {{"--print"}, RunOutcome::Chosen, chosen, true, kExitChosen, chosenText, ""},
        {{"--print", "46"}, RunOutcome::Cancelled, cancelled, true, kExitCancelled, "\n\n\n", ""},
        {{"--print"}, RunOutcome::None, chosen, true, kExitClosed, "", ""},
        // A result the caller cannot read is no result.
        {{"--print"}, RunOutcome::Chosen, chosen, false, kExitCannotStart, chosenText, notPrinted},
        {{"--print"}, RunOutcome::Cancelled, cancelled, false, kExitCannotStart, "\n\n\n", notPrinted},
        {{"--print"}, RunOutcome::None, cancelled, false, kExitClosed, "", ""},
    };
    for (const auto &c : cases) {
        RecordingConsole console;
        console.printWorks = c.printWorks;
        const std::string shown = testing::PrintToString(c.arguments) + " " + std::to_string(int(c.outcome));
        EXPECT_EQ(EndOfRun(ParseCommandLine(c.arguments), c.outcome, c.lines, console), c.status) << shown;
        EXPECT_EQ(console.printed, c.printed) << shown;
        EXPECT_EQ(console.error, c.error) << shown;
        EXPECT_EQ(console.output, "") << shown;
    }
}

TEST(CommandLine, LanguageOfTheLocale)
{
    struct Case
    {
        const char *locale;
        Language language;
    };
    const Case cases[] = {
        {"", Language::Russian},
        {"C", Language::Russian},
        {"POSIX", Language::Russian},
        {"C.UTF-8", Language::Russian},
        {"ru_RU.UTF-8", Language::Russian},
        {"ru_UA", Language::Russian},
        {"en_US.UTF-8", Language::English},
        {"de_DE", Language::English},
        {"CA", Language::English},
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
