// Locale-aware, case-insensitive ordering of Windows-1251 texts: the user's collation
// at secondary strength, with hyphen and apostrophe weighing nothing.
#pragma once

#include "datafiles/classifierfile.h"

#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

struct UCollator;

namespace ui {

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
    bool hasByteTable() const { return m_byteTable; }
    // Whether the table came from the cache, without asking ICU for it.
    bool tableFromCache() const { return m_tableFromCache; }
    // The file the table is kept in, empty without a cache directory.
    const std::string &cachePath() const { return m_cachePath; }

    enum class Method { SortKeys, Compare };
    // Sorts texts into collation order; equal texts may come in any order.
    void sort(datafiles::Lines &texts, Method method = Method::SortKeys) const;

private:
    std::string icuSortKey(std::string_view text) const;
    std::string tableSortKey(std::string_view text) const;
    // Appends the sort key of text to out.
    void appendSortKey(datafiles::LineBuffer &out, std::string_view text) const;
    void appendTableSortKey(datafiles::LineBuffer &out, std::string_view text) const;
    void buildByteTable();
    // False when the weights are too many to rank.
    bool packByteTable();
    std::string cacheIdentity() const;
    bool loadCache();
    void storeCache() const;
    UCollator *icu() const;
    class Ranks;
    struct Weights
    {
        std::vector<uint32_t> primaries;
        std::vector<uint16_t> secondaries;
        // The same as key bytes: each weight as its rank, in one or two bytes.
        std::string primaryBytes, secondaryBytes;
        void encode(const Ranks &primaryRanks, const Ranks &secondaryRanks);
    };
    Weights weightsOf(const char16_t *text, int32_t length) const;

    std::string m_locale;
    std::string m_cachePath;
    bool m_tableFromCache = false;
    // Opened on first use: a table from the cache needs no ICU collator.
    mutable UCollator *m_collator = nullptr;
    // For every byte, the primary and secondary weights of its collation elements.
    bool m_byteTable = false;
    Weights m_weights[256];
    // Contractions made only of our characters ("L·"), longest first, with their weights.
    std::vector<std::pair<std::string, Weights>> m_contractions;
    bool m_startsContraction[256] = {};
    // Each byte's key bytes in fixed slots, for bytes whose weights fit them.
    struct Packed
    {
        char primaries[8];
        char secondaries[4];
        uint8_t primaryLength = 0, secondaryLength = 0;
        bool fits = false;
    };
    Packed m_packed[256];
    // The most key bytes a byte with fixed slots gives, among primaries and secondaries.
    size_t m_packedPrimaryRoom = 0;
    size_t m_packedSecondaryRoom = 0;
};

} // namespace ui
