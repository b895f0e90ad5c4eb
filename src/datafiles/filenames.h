// Paths as file-system bytes, and the lookup of the program's fixed file names.
#pragma once

#include <string>

namespace datafiles {

// The path delimiter; the root "/" is the root of the file system.
inline constexpr char kPathDelimiter = '/';

// Whether a regular file (not a directory) exists at path.
bool IsRegularFile(const std::string &path);

// dir (may be empty, meaning the current directory) joined with name, where name is
// matched in dir without regard to the case of ASCII letters: an exact match wins, then
// the first entry in name order that differs only in case, else name as given.
std::string ResolveFileName(const std::string &dir, const std::string &name);

// path with its last component matched in its directory as ResolveFileName does.
std::string ResolvePath(const std::string &path);

// Splits a path in the form ResolveFileName takes: the directory part
// (without the delimiter, "/" for the root, empty for a bare name) and the name.
void SplitPath(const std::string &path, std::string &dir, std::string &name);

// The current directory of the process, as file-system bytes.
std::string CurrentDirectory();
// Makes dir the current directory; false when it cannot be entered.
bool ChangeDirectory(const std::string &dir);

// path without one trailing delimiter; the root "/" keeps it, since it is the root's
// whole name.
std::string WithoutTrailingDelimiter(const std::string &path);

// dir and name with one delimiter between them ("/" and "a" give "/a"); an empty dir
// gives name alone.
std::string JoinPath(const std::string &dir, const std::string &name);

// The folder part of t: up to its last delimiter, without that delimiter
// unless it is the root's. "/SPR/" and "/SPR/okato.spr" give "/SPR", "/" gives "/".
std::string DirectoryPart(const std::string &t);

} // namespace datafiles
