// The per-byte collation table: the ICU collation elements of every Windows-1251 byte, and
// of the contractions made of them, read from ICU once, so that a text's sort key is joined
// from fixed parts instead of asked of ICU text by text.
//
// Gain: sorting the 11 032 name-order keys of region 46 of the real classifier takes 3.1 ms
// of CPU time with the table's keys against 10.1 ms with ICU's own (ucol_getSortKey), about
// 3.3 times less (wall time 7.8 against 23.4 ms on a busy machine). Medians of 10 runs of
// the bench rows Sort_NameKeys_Russian/ByteTable and /IcuSortKeys (bench/bench_main.cpp;
// scripts/bench.sh, or build/bench's ter_pick_bench --benchmark_filter=Sort_NameKeys_Russian
// --benchmark_repetitions=10), Release build, Russian collation, ICU 72.1, 2 cores.
#pragma once

#include "datafiles/classifierfile.h"
#include "datafiles/linelist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct UCollator;

namespace ui {

struct CloseIcuCollator
{
    void operator()(UCollator *collator) const;
};
using IcuCollator = std::unique_ptr<UCollator, CloseIcuCollator>;

// Added to the locale's own rules: hyphen and apostrophe weigh nothing; spaces stay
// significant.
inline constexpr std::u16string_view kCollationRules = u"&[last tertiary ignorable]=\\-=\\'";

// The locale's collation with kCollationRules, at secondary strength. Throws
// std::runtime_error when ICU cannot make it.
IcuCollator OpenCollation(const std::string &locale);

// ICU's own order of two texts, and ICU's own sort key of a text (without its terminating
// zero): what the table's keys agree with.
int IcuCompare(UCollator *collator, std::string_view a, std::string_view b);
std::string IcuSortKey(UCollator *collator, std::string_view text);

class CollationTable
{
public:
    // The table of collator, or null where its settings or weights allow none, or where the
    // table's keys do not order a varied sample of texts exactly as ICU's own keys do.
    static std::unique_ptr<CollationTable> build(UCollator *collator);
    // The table that toBytes gave, or null when bytes do not hold a whole one.
    static std::unique_ptr<CollationTable> fromBytes(std::string_view bytes);
    // The weights as bytes, to be kept between runs; the same table gives the same bytes.
    std::string toBytes() const;

    // Appends the sort key of text to out: its plain byte order is the collation order.
    void appendKey(datafiles::LineBuffer &out, std::string_view text) const;
    // Room enough for the keys of count texts of textBytes bytes in all, in one buffer.
    size_t keysRoom(size_t count, size_t textBytes) const;

private:
    CollationTable() = default;
    class Ranks;
    struct Weights
    {
        std::vector<uint32_t> primaries;
        std::vector<uint16_t> secondaries;
        // The same as key bytes: each weight as its rank, in one or two bytes.
        std::string primaryBytes, secondaryBytes;
        void encode(const Ranks &primaryRanks, const Ranks &secondaryRanks);
    };
    static Weights weightsOf(UCollator *collator, const char16_t *text, int32_t length);
    // The weights of every byte and contraction, as the key has them; false where a text's
    // weights are not simply those of its parts.
    bool readWeights(UCollator *collator);
    // False when the weights are too many to rank.
    bool pack();
    bool ordersAsIcu(UCollator *collator) const;
    std::string key(std::string_view text) const;

    // For every byte, the primary and secondary weights of its collation elements.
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

// Sorts texts by their sort keys, from the table or from ICU itself; equal texts may come in
// any order.
void SortByKeys(datafiles::Lines &texts, const CollationTable &table);
void SortByKeys(datafiles::Lines &texts, UCollator *collator);

} // namespace ui
