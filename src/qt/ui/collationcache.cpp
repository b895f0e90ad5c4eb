#include "collationcache.h"

#include "datafiles/safefile.h"

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

namespace ui {

// The file: a magic line, the identity line, the table's bytes, and the checksum of all that
// (eight bytes, little-endian).
namespace {

constexpr std::string_view kCacheMagic = "ter_pick collation table 1\n";

// The largest cache file: a real table takes a few kilobytes (2.5 for Russian). A larger
// table is never stored, and a larger file is not read but built anew and replaced.
constexpr std::uint64_t kMaxCacheSize = 1 << 20;

constexpr int kChecksumSize = 8;

std::string Head(std::string_view identity)
{
    std::string head(kCacheMagic);
    head += identity;
    return head + "\n";
}

} // namespace

std::string UserCacheDirectory()
{
    const char *xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/ter_pick";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/ter_pick";
    return {};
}

uint64_t Fnv1a(std::string_view bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

CollationCache::CollationCache(const std::string &dir, std::string_view locale)
{
    std::string name;
    for (const char c : locale)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    m_path = dir + "/collation-" + name + ".bin";
}

std::optional<std::string> CollationCache::load(std::string_view identity) const
{
    std::string file;
    if (datafiles::ReadWholeFile(m_path, file, kMaxCacheSize) != datafiles::OpenOutcome::Opened
        || file.size() < kChecksumSize)
        return std::nullopt;
    const std::string_view body(file.data(), file.size() - kChecksumSize);
    uint64_t checksum = 0;
    for (int i = 0; i < kChecksumSize; ++i)
        checksum |= static_cast<uint64_t>(static_cast<unsigned char>(file[body.size() + static_cast<size_t>(i)])) << (8 * i);
    const std::string head = Head(identity);
    if (checksum != Fnv1a(body) || body.substr(0, head.size()) != head)
        return std::nullopt;
    return std::string(body.substr(head.size()));
}

void CollationCache::store(std::string_view identity, std::string_view table) const
{
    std::string out = Head(identity);
    out += table;
    const uint64_t checksum = Fnv1a(out);
    for (int i = 0; i < kChecksumSize; ++i)
        out += static_cast<char>(checksum >> (8 * i));
    if (out.size() > kMaxCacheSize)
        return;
    const std::string dir = m_path.substr(0, m_path.rfind('/'));
    ::mkdir(dir.substr(0, dir.rfind('/')).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    datafiles::ReplaceFile(m_path, out);
}

} // namespace ui
