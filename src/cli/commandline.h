// The program's command line: what a run is asked to do, decided before any window system
// starts.
#pragma once

#include "textutil/texttypes.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// The exit statuses. A run of the window exits with kExitDone when it ran; with --print the
// status tells the outcome.
inline constexpr int kExitDone = 0;
inline constexpr int kExitChosen = 0;
inline constexpr int kExitCancelled = 1;
inline constexpr int kExitCannotStart = 2; // no window could be opened, or a bad argument
inline constexpr int kExitClosed = 3;      // the window closed without a choice

struct Command
{
    enum class Kind {
        Window, // the window; the result goes to the result file
        Print,  // the window; the result is printed on the standard output
        Import, // the import of the official data
        Version,
        Help,
        Error, // an argument that is not one: see argument
    };
    Kind kind = Kind::Window;
    // Window and Print: parameter 1, the region in force when not empty, as the platform gives
    // the window it (Argument::region).
    std::string region;
    // Import: the arguments after "--import" as the import's paths (Argument::path).
    std::vector<textutil::PathBytes> importArguments;
    // Import: the number of the first argument that cannot be a path, counted as on the
    // command line ("--import" is 1), or 0; importArguments then ends before it.
    int unconvertible = 0;
    // Error: the argument at fault, and whether it is an option in the wrong place.
    std::string argument;
    bool misplaced = false;
};

inline constexpr const char *kPrintOption = "--print";

// One argument as the platform gives it: the text its options are read from, and the bytes
// the window and the import take from it. On Linux all three are the bytes as passed; on
// Windows the wide command line gives UTF-8, Windows-1251 and the core's path form.
struct Argument
{
    std::string text;
    std::string region;
    // Empty when the argument cannot be a path (a character that Windows-1251 cannot hold).
    std::optional<std::string> path;
};

// Reads the arguments after the program's name. The first one may be an option; anything
// else is parameter 1, the region. An argument that begins with "-" is never a region code:
// one that is no option, or an option anywhere but first, is an error.
Command ParseArguments(const std::vector<Argument> &arguments);
// The same for arguments whose bytes serve as they are.
Command ParseCommandLine(const std::vector<std::string> &arguments);

} // namespace cli
