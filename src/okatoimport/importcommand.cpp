#include "importcommand.h"

#include "classifierimport.h"
#include "importerror.h"

#include "datafiles/safefile.h"

namespace okatoimport {

int RunImportCommand(const std::vector<textutil::PathBytes> &args, Language language, textutil::Utf8Text &out,
                     textutil::Utf8Text &err)
{
    std::vector<textutil::PathBytes> sources;
    textutil::PathBytes output;
    bool haveOutput = false;
    bool optionsEnd = false;
    std::string usageProblem;
    for (size_t i = 0; i < args.size() && usageProblem.empty(); ++i) {
        const std::string &arg = args[i].bytes();
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            sources.push_back(args[i]);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--output" || arg.rfind("--output=", 0) == 0) {
            if (haveOutput)
                usageProblem = Say(language, "--output is given twice", "--output указан дважды");
            else if (arg != "--output")
                output = textutil::PathBytes(arg.substr(9));
            else if (i + 1 < args.size())
                output = args[++i];
            else
                usageProblem = Say(language, "--output needs a FILE", "после --output нужен ФАЙЛ");
            haveOutput = true;
            if (usageProblem.empty() && output.empty())
                usageProblem = Say(language, "--output needs a FILE", "после --output нужен ФАЙЛ");
        } else {
            usageProblem = Say(language, "unknown option ", "неизвестный параметр ") + ShownPath(args[i]).bytes();
        }
    }
    if (usageProblem.empty() && sources.empty())
        usageProblem = Say(language, "no SOURCE given", "не указан ИСТОЧНИК");
    if (!usageProblem.empty()) {
        err = textutil::Utf8Text("ter_pick --import: " + usageProblem + "\n"
                                 + Say(language, kImportUsage, kImportUsageRussian));
        return 2;
    }

    // A file size limit (ulimit -f) makes the write fail with its reason instead of ending
    // the process.
    datafiles::IgnoreFileSizeSignal();
    try {
        out = FormatSummary(ImportClassifier(sources, output, language), language);
        return 0;
    } catch (const ImportError &error) {
        err = textutil::Utf8Text("ter_pick --import: " + std::string(error.what())
                                 + Say(language, "\nNothing was written.\n", "\nНичего не записано.\n"));
        return 2;
    }
}

} // namespace okatoimport
