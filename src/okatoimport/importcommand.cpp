#include "importcommand.h"

#include "classifierimport.h"
#include "importerror.h"

namespace okatoimport {

int RunImportCommand(const std::vector<std::string> &args, std::string &out, std::string &err)
{
    std::vector<std::string> sources;
    std::string output;
    bool haveOutput = false;
    bool optionsEnd = false;
    std::string usageProblem;
    for (size_t i = 0; i < args.size() && usageProblem.empty(); ++i) {
        const std::string &arg = args[i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            sources.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--output" || arg.rfind("--output=", 0) == 0) {
            if (haveOutput)
                usageProblem = "--output is given twice";
            else if (arg != "--output")
                output = arg.substr(9);
            else if (i + 1 < args.size())
                output = args[++i];
            else
                usageProblem = "--output needs a FILE";
            haveOutput = true;
            if (usageProblem.empty() && output.empty())
                usageProblem = "--output needs a FILE";
        } else {
            usageProblem = "unknown option " + ShownPath(arg);
        }
    }
    if (usageProblem.empty() && sources.empty())
        usageProblem = "no SOURCE given";
    if (!usageProblem.empty()) {
        err = "ter_pick --import: " + usageProblem + "\n" + kImportUsage;
        return 2;
    }

    try {
        out = FormatSummary(ImportClassifier(sources, output));
        return 0;
    } catch (const ImportError &error) {
        err = "ter_pick --import: " + std::string(error.what()) + "\nNothing was written.\n";
        return 2;
    }
}

} // namespace okatoimport
