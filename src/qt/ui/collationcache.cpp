#include "collationcache.h"

#include <cctype>

namespace ui {

namespace {

constexpr std::string_view kCacheMagic = "ter_pick collation table 2\n";

// The largest cache file: a real table takes a few kilobytes (2.5 for Russian). A larger
// table is never stored, and a larger file is not read but built anew and replaced.
constexpr std::uint64_t kMaxCacheSize = 1 << 20;

std::string CacheFileName(std::string_view locale)
{
    std::string name;
    for (const char c : locale)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return "collation-" + name + ".bin";
}

} // namespace

CollationCache::CollationCache(const std::string &dir, std::string_view locale)
    : m_file(dir + "/" + CacheFileName(locale), kCacheMagic, kMaxCacheSize)
{
}

} // namespace ui
