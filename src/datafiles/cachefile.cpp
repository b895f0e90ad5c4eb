#include "cachefile.h"

#include "bytecodec.h"
#include "filenames.h"
#include "safefile.h"

#include <bit>
#include <cstring>

namespace datafiles {

// The file: the magic line, the identity line, the bytes, and the checksum of all that
// (TextHash, eight bytes, little-endian).
namespace {

constexpr size_t kChecksumSize = 8;

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9u;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63u;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5u;

uint64_t Round(uint64_t acc, uint64_t input)
{
    return std::rotl(acc + input * kPrime2, 31) * kPrime1;
}

uint64_t Merge(uint64_t acc, uint64_t lane)
{
    return (acc ^ Round(0, lane)) * kPrime1 + kPrime4;
}

uint64_t Word(const char *p)
{
    // The bytes as a little-endian number on every machine, so that a cache moves with its
    // folder.
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

} // namespace

uint64_t Fnv1a(std::string_view bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

uint64_t TextHash(std::string_view bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    uint64_t hash;
    if (bytes.size() >= 32) {
        uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
        for (; end - p >= 32; p += 32) {
            for (int i = 0; i < 4; ++i)
                lanes[i] = Round(lanes[i], Word(p + 8 * i));
        }
        hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
        for (const uint64_t lane : lanes)
            hash = Merge(hash, lane);
    } else {
        hash = kPrime5;
    }
    hash += bytes.size();
    for (; end - p >= 8; p += 8)
        hash = std::rotl(hash ^ Round(0, Word(p)), 27) * kPrime1 + kPrime4;
    for (; p != end; ++p)
        hash = std::rotl(hash ^ (static_cast<unsigned char>(*p) * kPrime5), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    return hash ^ (hash >> 32);
}

CacheFile::CacheFile(std::string path, std::string_view magic, std::uint64_t maxSize)
    : m_path(std::move(path))
    , m_magic(magic)
    , m_maxSize(maxSize)
{
}

std::string CacheFile::head(std::string_view identity) const
{
    std::string head(m_magic);
    head += identity;
    return head + "\n";
}

std::optional<std::string> CacheFile::load(std::string_view identity) const
{
    std::string file;
    if (ReadWholeFile(m_path, file, m_maxSize) != OpenOutcome::Opened || file.size() < kChecksumSize)
        return std::nullopt;
    const size_t bodySize = file.size() - kChecksumSize;
    const uint64_t checksum = ByteReader(std::string_view(file).substr(bodySize)).number(kChecksumSize);
    const std::string expected = head(identity);
    const std::string_view body(file.data(), bodySize);
    if (checksum != TextHash(body) || body.substr(0, expected.size()) != expected)
        return std::nullopt;
    file.resize(bodySize);
    file.erase(0, expected.size());
    return file;
}

void CacheFile::store(std::string_view identity, std::string_view bytes) const
{
    std::string out = head(identity);
    if (out.size() + bytes.size() + kChecksumSize > m_maxSize)
        return;
    out += bytes;
    const uint64_t checksum = TextHash(out);
    ByteWriter(out).number(checksum, kChecksumSize);
    const std::string dir = DirectoryPart(m_path);
    MakePrivateDirectory(DirectoryPart(dir));
    if (MakePrivateDirectory(dir))
        ReplaceFile(m_path, out, Flush::None);
}

} // namespace datafiles
