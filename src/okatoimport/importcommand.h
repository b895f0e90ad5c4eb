// The command line of the import, "--import SOURCE... [--output FILE]", answered by the
// program before any window system starts; each program prints what it returns.
#pragma once

#include "importerror.h"
#include "textutil/texttypes.h"

#include <string>
#include <vector>

namespace okatoimport {

inline constexpr const char *kImportOption = "--import";
inline constexpr const char *kImportUsage = "Usage: ter_pick --import SOURCE... [--output FILE]\n";
inline constexpr const char *kImportUsageRussian = "Использование: ter_pick --import ИСТОЧНИК... [--output ФАЙЛ]\n";

// Runs the import with the arguments that follow "--import": the summary goes to out and an
// error to err, both with LF line ends and in language. Returns the exit status: 0 on
// success, 2 on any error.
int RunImportCommand(const std::vector<textutil::PathBytes> &args, Language language, textutil::Utf8Text &out,
                     textutil::Utf8Text &err);

} // namespace okatoimport
