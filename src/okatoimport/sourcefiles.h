// Finding the files of an import's sources. The system calls are in sourcefiles_posix.cpp
// and sourcefiles_win32.cpp.
#pragma once

#include <string>
#include <vector>

namespace okatoimport {

// Whether path is a directory (following a link).
bool IsDirectory(const std::string &path);

// The names of the entries of dir that are regular files, in no particular order; false
// when dir cannot be read.
bool ListRegularFiles(const std::string &dir, std::vector<std::string> &names);

// The paths of the *.csv and *.json files (in any letter case) of dir, in byte order of
// their names, so that of two rows with one code the later is always the same one.
bool SourceFilesIn(const std::string &dir, std::vector<std::string> &paths);

} // namespace okatoimport
