// What a start keeps for the next: the boxes and the first list.
//
// They follow from the classifier's text, the region asked for and the collation alone, so
// a start with the same three takes them from a cache file in the user's cache directory
// instead of making them anew. The file's identity line names the classifier file as the
// file system knows it, the region in hexadecimal (any bytes may come from the command line)
// and the collation as the collator describes it; the kept start itself names the text it
// was made from, by its size and hash. A start that reads the file first takes it only for
// that very text; the first activation shows it before the read and makes it anew after
// the read if the text is another (TfmMain::activated). It also names the parts of the
// file that hold the lines the window uses, which the first activation reads in place of
// the whole file when it can prove the file unchanged (LoadNeededLines).
#pragma once

#include "cachefile.h"
#include "classifierentries.h"
#include "classifierfile.h"
#include "classifierparts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datafiles {

inline constexpr std::string_view kStartCacheMagic = "ter_pick first list 4\n";
// The largest file read back or written: the keys of a large region of a large classifier
// take a few megabytes.
inline constexpr std::uint64_t kMaxStartCacheSize = std::uint64_t(64) << 20;
// A real classifier has about a hundred regions and districts of a region; a kept start that
// says a box has more is refused rather than filling the boxes with millions.
inline constexpr size_t kMaxKeptBoxItems = size_t(1) << 16;

// A kept start: the text it was made from (TextName), the boxes' items in collation order,
// the first list's query and its name-order keys, and the parts of the file they need.
struct KeptStart
{
    std::string text;
    BoxEntries entries;
    ListQuery query;
    Lines keys;
    std::optional<FileParts> parts;
    bool operator==(const KeptStart &) const = default;
};

// The text of a classifier, by its size and hash.
std::string TextName(std::string_view text);
inline std::string TextName(const Lines &lines)
{
    return TextName(lines.text());
}

// Whether the boxes' items and the keys fit in a kept start, with room for the rest.
bool FitsAStart(const BoxEntries &entries, const Lines &keys);

// The kept start's bytes, for the text of lines; nothing when they would be larger than a
// cache file may be: they are then not put together at all (the keys of millions of empty
// lines would take gigabytes).
std::optional<std::string> StartBytes(const Lines &lines, const BoxEntries &entries, const ListQuery &query,
                                      const Lines &keys, const std::optional<FileParts> &parts);
// The bytes of kept as it is, its text's name included.
std::optional<std::string> StartBytes(const KeptStart &kept);
// The kept start in bytes; nothing unless they are exactly what StartBytes writes for one,
// within the bounds above.
std::optional<KeptStart> KeptStartFromBytes(std::string_view bytes);

// The file that keeps a start, and the identity it is kept under.
class StartCache
{
public:
    // For the classifier file at classifierPath, which has the identity fileIdentity
    // (FileIdentity), the region asked for and the collation's identity, in the cache
    // directory dir; nothing when any of dir, fileIdentity and collation is empty.
    static std::optional<StartCache> Locate(const std::string &dir, const std::string &classifierPath,
                                            const std::string &fileIdentity, std::string_view region,
                                            std::string_view collation);

    const CacheFile &file() const { return m_file; }
    const std::string &identity() const { return m_identity; }
    // The classifier file's identity it was located for.
    const std::string &fileIdentity() const { return m_fileIdentity; }

    // The start kept under this identity; nothing when there is none, or it is damaged,
    // foreign or out of bounds.
    std::optional<KeptStart> read() const;
    // Keeps bytes (StartBytes) in place of what the file held.
    void replace(std::string_view bytes) const { m_file.store(m_identity, bytes); }

private:
    StartCache(CacheFile file, std::string identity, std::string fileIdentity);

    CacheFile m_file;
    std::string m_identity;
    std::string m_fileIdentity;
};

} // namespace datafiles
