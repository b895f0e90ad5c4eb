// Locale-aware, case-insensitive ordering of Windows-1251 texts: the user's collation
// at secondary strength, with hyphen and apostrophe weighing nothing.
#pragma once

#include "datafiles/classifierfile.h"

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace ui {

class CollationTable;

class Collator
{
public:
    // The collator of the user's locale; a C or POSIX locale falls back to Russian.
    static const Collator &user();

    // cacheDir, when not empty, keeps the per-byte table between runs: read from there when
    // it was made by the same ICU for the same locale, otherwise built and stored there.
    explicit Collator(const char *locale, std::string cacheDir = {});
    ~Collator();
    Collator(const Collator &) = delete;
    Collator &operator=(const Collator &) = delete;

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b) const;
    // The same, always asked of ICU itself.
    int icuCompare(std::string_view a, std::string_view b) const;
    // A byte string whose plain byte order is the collation order.
    std::string sortKey(std::string_view text) const;
    // Whether sortKey builds keys from a per-byte table instead of asking ICU per text.
    bool hasByteTable() const { return m_table != nullptr; }
    // Whether the table came from the cache, without asking ICU for it.
    bool tableFromCache() const { return m_tableFromCache; }
    // The file the table is kept in, empty without a cache directory.
    const std::string &cachePath() const { return m_cachePath; }

    // All that the order depends on, in one line: ICU's version, the locale and our rules.
    std::string identity() const;

    enum class Method { SortKeys, Compare };
    // Sorts texts into collation order; equal texts may come in any order.
    void sort(datafiles::Lines &texts, Method method = Method::SortKeys) const;

private:
    UCollator *icu() const;

    std::string m_locale;
    std::string m_cachePath;
    bool m_tableFromCache = false;
    // Opened on first use: a table from the cache needs no ICU collator.
    mutable UCollator *m_collator = nullptr;
    std::unique_ptr<const CollationTable> m_table;
};

} // namespace ui
