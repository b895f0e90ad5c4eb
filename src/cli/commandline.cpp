#include "commandline.h"

#include "okatoimport/importcommand.h"

namespace cli {

namespace {

bool IsOption(const std::string &argument)
{
    return argument == "--version" || argument == "--help" || argument == "-h" || argument == kPrintOption
        || argument == okatoimport::kImportOption;
}

} // namespace

Command ParseArguments(const std::vector<Argument> &arguments)
{
    Command command;
    const std::string first = arguments.empty() ? std::string() : arguments.front().text;
    // The options that end the program at once take no look at what follows them.
    if (first == "--version") {
        command.kind = Command::Kind::Version;
        return command;
    }
    if (first == "--help" || first == "-h") {
        command.kind = Command::Kind::Help;
        return command;
    }
    if (first == okatoimport::kImportOption) {
        command.kind = Command::Kind::Import;
        for (size_t i = 1; i < arguments.size(); ++i) {
            if (!arguments[i].path) {
                command.unconvertible = int(i) + 1;
                break;
            }
            command.importArguments.emplace_back(*arguments[i].path);
        }
        return command;
    }

    size_t regionAt = 0;
    if (first == kPrintOption) {
        command.kind = Command::Kind::Print;
        regionAt = 1;
    }
    for (size_t i = regionAt; i < arguments.size(); ++i) {
        const std::string &text = arguments[i].text;
        if (!text.empty() && text.front() == '-') {
            command.kind = Command::Kind::Error;
            command.argument = text;
            command.misplaced = IsOption(text);
            return command;
        }
    }
    if (regionAt < arguments.size())
        command.region = arguments[regionAt].region;
    return command;
}

Command ParseCommandLine(const std::vector<std::string> &arguments)
{
    std::vector<Argument> given;
    given.reserve(arguments.size());
    for (const std::string &argument : arguments)
        given.push_back({argument, argument, argument});
    return ParseArguments(given);
}

} // namespace cli
