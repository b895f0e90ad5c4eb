// The import alone, "okato_import SOURCE... [--output FILE]": what "ter_pick --import" does,
// without a toolkit, so that a build converts the shipped data on the build machine.
#include "importcommand.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    std::string out, err;
    const int status = okatoimport::RunImportCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                       okatoimport::Language::English, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
