// Files the program keeps between runs in the user's cache directory, so that a start can
// skip work an earlier one did. Each holds its bytes under an identity (one line: all that
// the bytes depend on) and a checksum, and is read back only for the same identity, whole,
// intact and no larger than its limit. A cache that is missing, damaged, foreign or cannot be
// written costs the work again, nothing more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datafiles {

// Where the user's caches go, in a folder of the program's: $XDG_CACHE_HOME or ~/.cache on
// POSIX systems, %LOCALAPPDATA% on Windows; empty without them.
std::string UserCacheDirectory();
// Makes the folder path, which only the user may enter on POSIX systems; true when it is a
// folder afterwards.
bool MakePrivateDirectory(const std::string &path);

// The identity of the regular file path as the file system keeps it, in one line: its
// device and file number, size, and the times of its last change of content and of any
// change at all (which no program can set back on POSIX systems); empty when path is no
// regular file. A file written again, replaced or touched gets another identity.
std::string FileIdentity(const std::string &path);
// How many seconds ago the regular file path was last written, by its modification time and
// the system's clock (less than 0 for a time ahead of it); nothing when path is no regular
// file.
std::optional<double> SecondsSinceWritten(const std::string &path);

// 64-bit FNV-1a of bytes: a short name for a longer text.
uint64_t Fnv1a(std::string_view bytes);
// A 64-bit hash of a text of megabytes, eight bytes at a time in four lanes (the rounds and
// the final mix of xxHash64), which tells one text from another as well as FNV-1a does at a
// small part of its cost: the cache files' checksum, and the name of a classifier's text.
uint64_t TextHash(std::string_view bytes);

class CacheFile
{
public:
    // The file path, its first line magic (the kind and format of the file, ending in a line
    // feed), and the largest file that is read back or written.
    CacheFile(std::string path, std::string_view magic, std::uint64_t maxSize);

    const std::string &path() const { return m_path; }
    // The bytes stored for identity; nothing when the file is missing, not a regular file,
    // larger than the limit, damaged, cut short, of another kind or of another identity.
    std::optional<std::string> load(std::string_view identity) const;
    // Stores bytes for identity in place of what the file held, making its folder (and the
    // folder's parent) when missing. What would be too large to read back is not stored.
    // The file is replaced whole but not flushed to disk: a crash may leave it cut short or
    // empty, which load refuses.
    void store(std::string_view identity, std::string_view bytes) const;

private:
    std::string head(std::string_view identity) const;

    std::string m_path;
    std::string m_magic;
    std::uint64_t m_maxSize;
};

} // namespace datafiles
