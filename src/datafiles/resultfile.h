// The result file that hands the choice back to the calling program.
#pragma once

#include "classifierfile.h"

#include <string>

namespace datafiles {

// How a run ended, as far as the caller is concerned.
enum class RunOutcome {
    // The window closed without handing anything back: through its frame, or a choice with
    // no row selected.
    None,
    Chosen,
    Cancelled,
};

inline constexpr const char *kResultFileName = "Sel_ok.prm";
// The name the cancel path writes under. Windows matches names regardless of case, so there
// "Sel_OK.prm" is the very file "Sel_ok.prm". A file system that tells letter case apart
// would make it another file, one the calling programs never read: there a new result file
// is "Sel_ok.prm" on both paths (an existing one is still replaced under its own name).
#ifdef _WIN32
inline constexpr const char *kResultFileNameCancel = "Sel_OK.prm";
#else
inline constexpr const char *kResultFileNameCancel = kResultFileName;
#endif

// Replaces the file fileName (in the current directory, matched regardless of case)
// with lines, each followed by CR LF, bytes unchanged, all or nothing (but for a writable
// file in a directory that refuses new files, which is written in place). Raises
// "Cannot create file <fileName>" when the file cannot be created, written or closed, or
// when a directory, FIFO or device has its name.
void WriteResultFile(const std::string &fileName, const Lines &lines);

} // namespace datafiles
