// The import alone, "okato_import SOURCE... [--output FILE]": what "ter_pick --import" does,
// without a toolkit, so that a build converts the shipped data on the build machine.
#include "importcommand.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    textutil::Utf8Text out, err;
    const int status = okatoimport::RunImportCommand(std::vector<textutil::PathBytes>(argv + 1, argv + argc),
                                                     okatoimport::Language::English, out, err);
    std::fputs(out.bytes().c_str(), stdout);
    std::fputs(err.bytes().c_str(), stderr);
    return status;
}
