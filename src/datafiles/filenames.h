// Paths as file-system bytes, and the lookup of the program's fixed file names.
//
// On Linux a path's bytes are the file system's own. On Windows they are Windows-1251, and
// every function that touches the file system converts them exactly (wintext.h): a path
// holding a character that Windows-1251 cannot express names no file, so such a function
// fails (IsRegularFile false, ChangeDirectory false, CurrentDirectory empty) instead of
// using another name.
#pragma once

#include <string>

namespace datafiles {

// The path delimiter: '/' on Linux, where "/" is the root of the file system; '\\' on
// Windows, where "C:\\" is the root of a drive and '/' is taken as a delimiter too.
#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
#else
inline constexpr char kPathDelimiter = '/';
#endif

// Whether c separates the components of a path on this system.
constexpr bool IsPathDelimiter(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Whether a regular file (not a directory, nor a device) exists at path.
bool IsRegularFile(const std::string &path);

// dir (may be empty, meaning the current directory) joined with name, where name is
// matched in dir without regard to the case of ASCII letters: an exact match wins, then
// the first entry in name order that differs only in case, else name as given. On Windows
// the file system itself matches names regardless of case, and the name comes back as the
// directory holds it.
std::string ResolveFileName(const std::string &dir, const std::string &name);

// path with its last component matched in its directory as ResolveFileName does.
std::string ResolvePath(const std::string &path);

// Splits a path in the form ResolveFileName takes: the directory part (without the
// delimiter, but "/" or "C:\\" for a root, empty for a bare name) and the name.
void SplitPath(const std::string &path, std::string &dir, std::string &name);

// The current directory of the process, as file-system bytes; empty when it cannot be had.
std::string CurrentDirectory();
// Makes dir the current directory of the process; false when it cannot be entered.
bool ChangeDirectory(const std::string &dir);

// path without one trailing delimiter. A path that is only a delimiter keeps it: on Linux
// "/" is the root's whole name. On Windows the root of a drive loses it ("C:\\" gives "C:",
// and JoinPath puts it back: "C:\\ter_pick.ini").
std::string WithoutTrailingDelimiter(const std::string &path);

// path ending in a delimiter: one is added when its last character is none. An empty path
// stays empty, naming the current directory still.
std::string WithTrailingDelimiter(const std::string &path);

// dir and name with one delimiter between them ("/" and "a" give "/a", "C:" and "a" give
// "C:\\a"); an empty dir gives name alone.
std::string JoinPath(const std::string &dir, const std::string &name);

// The folder part of t: up to its last delimiter, without that delimiter unless it is the
// root's. "/SPR/" and "/SPR/okato.spr" give "/SPR", "/" gives "/". On Windows the colon of
// a drive ends the folder part as well: "C:\\SPR\\okato.spr" gives "C:\\SPR", "C:\\" gives
// "C:\\", "C:" and "C:okato.spr" give "C:".
std::string DirectoryPart(const std::string &t);

} // namespace datafiles
