// What the program writes to the console: the help, the one-line errors and the printed
// result, in UTF-8 with LF line ends (the Windows program writes them as Windows wants).
#pragma once

#include "commandline.h"

#include "okatoimport/importerror.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The import's messages follow the same choice.
using Language = okatoimport::Language;

// The language of a locale name as LC_ALL, LC_MESSAGES or LANG give it: Russian for a
// Russian locale and for the C or POSIX locale (as the window's texts are Russian),
// English otherwise.
Language LanguageOfLocale(std::string_view name);
// The user's language: from the locale on Linux, the user interface language on Windows.
Language UserLanguage();

std::string HelpText(Language language);
// The line for an argument that is not one (a Command of the kind Error).
std::string ArgumentErrorLine(const Command &command, Language language);
// The line for a window that could not be opened; display is the X display named, if any.
std::string NoDisplayLine(Language language, std::string_view display);
// The line for a result that could not be printed on the standard output.
std::string NotPrintedLine(Language language);
// The line for --print started with no standard output open.
std::string NoStandardOutputLine(Language language);
// The import's line for its argument number that cannot be a path (Command::unconvertible).
std::string UnconvertibleArgumentLine(int number);
// The line of the console companion for a window program it could not start.
std::string NotStartedLine(Language language, std::string_view program);
// The three result lines of a run (Windows-1251) as the print mode prints them.
std::string PrintedResult(const std::vector<std::string> &lines);

} // namespace cli
