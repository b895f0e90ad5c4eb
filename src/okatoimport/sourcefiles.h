// Finding and opening the files of an import's sources, and what the system says when it
// cannot. The system calls are in sourcefiles_posix.cpp and sourcefiles_win32.cpp.
#pragma once

#include "importerror.h"
#include "sourceinput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace okatoimport {

// The name that stands for standard input.
inline constexpr const char *kStandardInput = "-";

// Which file a name leads to: equal identities are one file, whatever the names (links,
// letter case, "." and "..").
struct FileIdentity
{
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool known = false;
    bool operator==(const FileIdentity &other) const
    {
        return known && other.known && volume == other.volume && file == other.file;
    }
};

// What a path is, following links.
struct PathInfo
{
    enum class Kind {
        Regular,
        Directory,
        Pipe,   // a FIFO, or standard input that is a pipe
        Device, // a character or block device, the console
        Socket,
        DanglingLink, // a link whose target does not exist
        Failed,       // the system's error in error (no such file, a loop of links, ...)
    };
    Kind kind = Kind::Failed;
    int error = 0;
    FileIdentity identity;
};
PathInfo InspectPath(const std::string &path);
// The same of what standard input is open on.
PathInfo InspectStandardInput();

// Whether path is a directory (following a link).
bool IsDirectory(const std::string &path);

// The names of the entries of dir, whatever they are, in no particular order; false, with
// the system's error in error, when dir cannot be read.
bool ListNames(const std::string &dir, std::vector<std::string> &names, int &error);

// The paths of the entries of dir named *.csv and *.json (in any letter case), whatever they
// are, in byte order of their names, so that of two rows with one code the later is always
// the same one.
bool SourceFilesIn(const std::string &dir, std::vector<std::string> &paths, int &error);

// Opens path for reading in pieces (standard input for "-"): a regular file, a pipe or a
// device; only a regular file when regularOnly is set (and then without waiting on a FIFO
// put there meanwhile). A regular file is opened so that no one may write it meanwhile (as
// the classifier file is). Null, with the system's error in error, when it cannot be opened.
std::unique_ptr<SourceStream> OpenSource(const std::string &path, bool regularOnly, int &error);

// The system's error code of the last failed call (errno, GetLastError).
int LastSystemError();

// The system's reason for an error code, in the language: a short phrase ("permission
// denied", "no space left on the device") for the common ones.
std::string SystemReason(int error, Language language);

} // namespace okatoimport
