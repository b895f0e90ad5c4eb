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

Command ParseCommandLine(const std::vector<std::string> &arguments)
{
    Command command;
    const std::string first = arguments.empty() ? std::string() : arguments.front();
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
        command.importArguments.assign(arguments.begin() + 1, arguments.end());
        return command;
    }

    size_t regionAt = 0;
    if (first == kPrintOption) {
        command.kind = Command::Kind::Print;
        regionAt = 1;
    }
    for (size_t i = regionAt; i < arguments.size(); ++i) {
        if (!arguments[i].empty() && arguments[i].front() == '-') {
            command.kind = Command::Kind::Error;
            command.argument = arguments[i];
            command.misplaced = IsOption(arguments[i]);
            return command;
        }
    }
    if (regionAt < arguments.size())
        command.region = arguments[regionAt];
    return command;
}

} // namespace cli
