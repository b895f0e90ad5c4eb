// The collation table kept between runs, one file per locale in the user's cache directory:
// a start that finds it needs neither ICU's collation nor the table's build. The file holds
// the table's bytes under an identity; it is read back only for the same identity, and only
// whole, intact and no larger than any table.
#pragma once

#include "datafiles/cachefile.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

using datafiles::Fnv1a;
using datafiles::UserCacheDirectory;

class CollationCache
{
public:
    // The cache of the locale's table in dir, which need not exist yet.
    CollationCache(const std::string &dir, std::string_view locale);

    const std::string &path() const { return m_file.path(); }
    // The table stored for identity (one line, what the table depends on); nothing when the
    // file is missing, not a regular file, larger than any table, damaged, cut short or of
    // another identity.
    std::optional<std::string> load(std::string_view identity) const { return m_file.load(identity); }
    // Stores table for identity in place of what the file held, making the folder (and its
    // parent) when missing. A table too large to be read back is not stored, and a cache
    // that cannot be written costs the next start the build again, nothing more.
    void store(std::string_view identity, std::string_view table) const { m_file.store(identity, table); }

private:
    datafiles::CacheFile m_file;
};

} // namespace ui
