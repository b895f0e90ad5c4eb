#include "startcache.h"

#include "bytecodec.h"
#include "filenames.h"

#include <cstdio>
#include <utility>

namespace datafiles {

namespace {

// The kept start's bytes: numbers as four bytes, little-endian; each text as its length and
// its bytes; each list of texts as its count and its texts.
constexpr size_t kWidth = 4;

// Callers that share a classifier often ask for regions of their own: each classifier path
// has a few files, one for the regions whose hash falls to it, so that they seldom push each
// other out, and the files stay few whatever regions are asked for.
constexpr unsigned kStartCacheSlots = 16;

std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

template<class Texts>
void PutTexts(ByteWriter &out, const Texts &texts)
{
    out.number(texts.size(), kWidth);
    for (const std::string_view text : texts)
        out.text(text, kWidth);
}

// The size of the boxes' items and the keys in the file, or more than a cache file may be
// as soon as they add up to that.
std::uint64_t KeptItemsSize(const BoxEntries &entries, const Lines &keys)
{
    std::uint64_t size = 0;
    for (const auto *items : {&entries.regions, &entries.districts}) {
        for (const std::string &item : *items)
            size += kWidth + item.size();
    }
    for (size_t r = 0; r < keys.runCount() && size <= kMaxStartCacheSize; ++r)
        size += keys.runLength(r) * (kWidth + keys.run(r).size());
    return size;
}

// A box's items, each text taking its length's bytes at least.
std::vector<std::string> GetItems(ByteReader &in)
{
    const size_t n = in.count(kWidth, kWidth);
    if (n > kMaxKeptBoxItems)
        in.fail();
    std::vector<std::string> out(in.ok() ? n : 0);
    for (std::string &s : out)
        s = in.text(kWidth);
    return out;
}

Lines GetLines(ByteReader &in)
{
    const size_t n = in.count(kWidth, kWidth);
    Lines out;
    out.reserve(n, in.left());
    for (size_t i = 0; i < n && in.ok(); ++i) {
        const std::string_view t = in.text(kWidth);
        out.appendBuilt([t](LineBuffer &buffer) { buffer.append(t.data(), t.size()); });
    }
    return out;
}

std::optional<std::string> WriteStart(std::string_view textName, const BoxEntries &entries, const ListQuery &query,
                                      const Lines &keys, const std::optional<FileParts> &parts)
{
    if (!FitsAStart(entries, keys))
        return std::nullopt;
    const std::uint64_t itemsSize = KeptItemsSize(entries, keys);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(itemsSize) + 256 + textName.size() + query.region.size() + query.filter.size()
                  + query.district.size());
    ByteWriter out(bytes);
    out.text(textName, kWidth);
    PutTexts(out, entries.regions);
    PutTexts(out, entries.districts);
    out.text(query.region, kWidth);
    out.text(query.filter, kWidth);
    out.text(query.district, kWidth);
    PutTexts(out, keys);
    // The parts, when there are any: their count, each one's offset and size, the hash.
    out.number(parts ? 1 : 0, kWidth);
    if (parts) {
        out.number(parts->ranges.size(), kWidth);
        for (const ByteRange &range : parts->ranges) {
            out.number(range.offset, kWidth);
            out.number(range.size, kWidth);
        }
        out.number(parts->hash, 2 * kWidth);
    }
    return bytes;
}

} // namespace

std::string TextName(std::string_view text)
{
    char name[48];
    std::snprintf(name, sizeof name, "%zu:%016llx", text.size(), static_cast<unsigned long long>(TextHash(text)));
    return name;
}

bool FitsAStart(const BoxEntries &entries, const Lines &keys)
{
    return KeptItemsSize(entries, keys) + 256 <= kMaxStartCacheSize;
}

std::optional<std::string> StartBytes(const Lines &lines, const BoxEntries &entries, const ListQuery &query,
                                      const Lines &keys, const std::optional<FileParts> &parts)
{
    return WriteStart(TextName(lines), entries, query, keys, parts);
}

std::optional<std::string> StartBytes(const KeptStart &kept)
{
    return WriteStart(kept.text, kept.entries, kept.query, kept.keys, kept.parts);
}

std::optional<KeptStart> KeptStartFromBytes(std::string_view bytes)
{
    ByteReader in(bytes);
    KeptStart kept;
    kept.text = in.text(kWidth);
    kept.entries.regions = GetItems(in);
    kept.entries.districts = GetItems(in);
    kept.query.region = in.text(kWidth);
    kept.query.filter = in.text(kWidth);
    kept.query.district = in.text(kWidth);
    kept.keys = GetLines(in);
    if (in.number(kWidth) == 1) {
        FileParts parts;
        // Each range takes two numbers.
        parts.ranges.resize(in.count(kWidth, 2 * kWidth));
        for (ByteRange &range : parts.ranges) {
            range.offset = in.number(kWidth);
            range.size = in.number(kWidth);
        }
        parts.hash = in.number(2 * kWidth);
        kept.parts = std::move(parts);
    }
    if (!in.atEnd())
        return std::nullopt;
    return kept;
}

std::optional<StartCache> StartCache::Locate(const std::string &dir, const std::string &classifierPath,
                                             const std::string &fileIdentity, std::string_view region,
                                             std::string_view collation)
{
    if (dir.empty() || fileIdentity.empty() || collation.empty())
        return std::nullopt;
    char name[40];
    std::snprintf(name, sizeof name, "start-%016llx-%02x.bin", static_cast<unsigned long long>(Fnv1a(classifierPath)),
                  static_cast<unsigned>(Fnv1a(region) % kStartCacheSlots));
    std::string identity = "file=" + Hex(fileIdentity) + ";region=" + Hex(region) + ";" + std::string(collation);
    return StartCache(CacheFile(JoinPath(dir, name), kStartCacheMagic, kMaxStartCacheSize), std::move(identity),
                      fileIdentity);
}

StartCache::StartCache(CacheFile file, std::string identity, std::string fileIdentity)
    : m_file(std::move(file))
    , m_identity(std::move(identity))
    , m_fileIdentity(std::move(fileIdentity))
{
}

std::optional<KeptStart> StartCache::read() const
{
    const std::optional<std::string> bytes = m_file.load(m_identity);
    return bytes ? KeptStartFromBytes(*bytes) : std::nullopt;
}

} // namespace datafiles
