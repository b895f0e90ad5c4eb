#include "collationtable.h"

#include "codepage.h"
#include "datafiles/bytecodec.h"
#include "datafiles/sortbykeys.h"

#include <QString>

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ui {

namespace {

// Texts are converted through a buffer on the stack when they fit.
class Utf16
{
public:
    explicit Utf16(std::string_view bytes)
    {
        if (bytes.size() > kInline)
            m_heap.resize(bytes.size());
        char16_t *out = data();
        for (size_t i = 0; i < bytes.size(); ++i)
            out[i] = CharOf(static_cast<unsigned char>(bytes[i]));
        m_size = static_cast<int32_t>(bytes.size());
    }
    const UChar *data() const { return m_heap.empty() ? m_inline : m_heap.data(); }
    char16_t *data() { return m_heap.empty() ? m_inline : m_heap.data(); }
    int32_t size() const { return m_size; }

private:
    static constexpr size_t kInline = 256;
    char16_t m_inline[kInline];
    std::vector<char16_t> m_heap;
    int32_t m_size = 0;
};

} // namespace

void CloseIcuCollator::operator()(UCollator *collator) const
{
    ucol_close(collator);
}

IcuCollator OpenCollation(const std::string &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *base = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("cannot open the collation of " + locale);
    int32_t length = 0;
    const UChar *baseRules = ucol_getRules(base, &length);
    std::u16string rules(reinterpret_cast<const char16_t *>(baseRules), static_cast<size_t>(length));
    ucol_close(base);
    rules += kCollationRules;
    UParseError parseError {};
    IcuCollator collator(ucol_openRules(reinterpret_cast<const UChar *>(rules.data()),
                                        static_cast<int32_t>(rules.size()), UCOL_DEFAULT, UCOL_SECONDARY, &parseError,
                                        &status));
    if (U_FAILURE(status))
        throw std::runtime_error("cannot build the collation rules for " + locale);
    return collator;
}

int IcuCompare(UCollator *collator, std::string_view a, std::string_view b)
{
    const Utf16 ua(a), ub(b);
    return ucol_strcoll(collator, ua.data(), ua.size(), ub.data(), ub.size());
}

std::string IcuSortKey(UCollator *collator, std::string_view text)
{
    const Utf16 u(text);
    std::string key(64, '\0');
    int32_t needed = ucol_getSortKey(collator, u.data(), u.size(), reinterpret_cast<uint8_t *>(key.data()),
                                     static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed = ucol_getSortKey(collator, u.data(), u.size(), reinterpret_cast<uint8_t *>(key.data()), needed);
    }
    key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0); // without the terminating zero
    return key;
}

// ---- the table's keys

std::string CollationTable::key(std::string_view text) const
{
    datafiles::LineBuffer key;
    appendKey(key, text);
    return std::string(key.data(), key.size());
}

// Every Windows-1251 character, or contraction of them, maps to a fixed list of collation
// elements, so a text's weights are the concatenation of its parts' weights: all primaries,
// a separator, all secondaries; that compares exactly as ICU's own key does.
void CollationTable::appendKey(datafiles::LineBuffer &out, std::string_view text) const
{
    // Primaries go straight to out, secondaries to a buffer appended after the separator;
    // both have room for every byte's fixed slots, and grow only for the rare long parts.
    size_t primaries = out.size();
    // Each byte copies all its slots, so the room runs one slot past the last byte's.
    out.resize(primaries + text.size() * m_packedPrimaryRoom + sizeof(Packed::primaries) + 1);
    // One scratch buffer for every key, so that a key costs no allocation of its own.
    thread_local std::string secondaryBuffer;
    if (secondaryBuffer.size() < text.size() * sizeof(Packed::secondaries))
        secondaryBuffer.resize(text.size() * sizeof(Packed::secondaries));
    size_t secondaries = 0;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const Packed &packed = m_packed[byte];
        if (packed.fits) {
            std::memcpy(out.data() + primaries, packed.primaries, sizeof packed.primaries);
            primaries += packed.primaryLength;
            std::memcpy(secondaryBuffer.data() + secondaries, packed.secondaries, sizeof packed.secondaries);
            secondaries += packed.secondaryLength;
            ++i;
            continue;
        }
        const Weights *weights = &m_weights[byte];
        size_t length = 1;
        for (const auto &[contraction, contractionWeights] : m_contractions) {
            if (text.substr(i, contraction.size()) == contraction) {
                weights = &contractionWeights;
                length = contraction.size();
                break;
            }
        }
        out.resize(out.size() + weights->primaryBytes.size());
        std::memcpy(out.data() + primaries, weights->primaryBytes.data(), weights->primaryBytes.size());
        primaries += weights->primaryBytes.size();
        const size_t room = secondaries + weights->secondaryBytes.size()
            + (text.size() - i - length) * sizeof(Packed::secondaries);
        if (secondaryBuffer.size() < room)
            secondaryBuffer.resize(room);
        std::memcpy(secondaryBuffer.data() + secondaries, weights->secondaryBytes.data(),
                    weights->secondaryBytes.size());
        secondaries += weights->secondaryBytes.size();
        i += length;
    }
    out[primaries++] = '\x01';
    out.resize(primaries);
    out.append(secondaryBuffer.data(), secondaries);
}

size_t CollationTable::keysRoom(size_t count, size_t textBytes) const
{
    return textBytes * (m_packedPrimaryRoom + m_packedSecondaryRoom) + count + sizeof(Packed::primaries);
}

// ---- building the table

// A key carries each weight as its rank among the weights the table holds, in one byte when
// there are few enough of them and in two otherwise: ranks keep the weights' order, and a
// key shrinks to about a third. Every rank's first byte is at least 2, above the separator
// between primaries and secondaries.
class CollationTable::Ranks
{
public:
    static constexpr size_t kMaxCount = 254 * 256;

    template<class Values>
    void add(const Values &values)
    {
        m_values.insert(m_values.end(), values.begin(), values.end());
    }
    // False when there are too many weights for two bytes.
    bool seal()
    {
        std::sort(m_values.begin(), m_values.end());
        m_values.erase(std::unique(m_values.begin(), m_values.end()), m_values.end());
        m_wide = m_values.size() > 254;
        return m_values.size() <= kMaxCount;
    }
    void append(std::string &out, uint32_t value) const
    {
        const auto rank = static_cast<size_t>(std::lower_bound(m_values.begin(), m_values.end(), value)
                                              - m_values.begin());
        if (m_wide) {
            out += static_cast<char>(rank / 256 + 2);
            out += static_cast<char>(rank % 256);
        } else {
            out += static_cast<char>(rank + 2);
        }
    }

private:
    std::vector<uint32_t> m_values;
    bool m_wide = false;
};

void CollationTable::Weights::encode(const Ranks &primaryRanks, const Ranks &secondaryRanks)
{
    primaryBytes.clear();
    secondaryBytes.clear();
    for (const uint32_t p : primaries)
        primaryRanks.append(primaryBytes, p);
    for (const uint16_t s : secondaries)
        secondaryRanks.append(secondaryBytes, s);
}

// The collation elements of a text: a 64-bit element comes as a first half (upper primary,
// upper secondary and tertiary bytes) and a continuation half with the lower bytes.
CollationTable::Weights CollationTable::weightsOf(UCollator *collator, const char16_t *text, int32_t length)
{
    Weights weights;
    UErrorCode status = U_ZERO_ERROR;
    UCollationElements *elements = ucol_openElements(collator, text, length, &status);
    if (U_FAILURE(status))
        return weights;
    std::vector<uint32_t> halves;
    for (int32_t order; (order = ucol_next(elements, &status)) != UCOL_NULLORDER && U_SUCCESS(status);)
        halves.push_back(static_cast<uint32_t>(order));
    ucol_closeElements(elements);
    for (size_t i = 0; i < halves.size(); ++i) {
        const uint32_t first = halves[i];
        uint32_t second = 0;
        if (i + 1 < halves.size() && (halves[i + 1] & 0xC0) == 0xC0)
            second = halves[++i];
        const uint32_t primary = (first & 0xFFFF0000u) | (second >> 16);
        const auto secondary = static_cast<uint16_t>(((first >> 8) & 0xFF) << 8 | ((second >> 8) & 0xFF));
        if (primary != 0)
            weights.primaries.push_back(primary);
        if (secondary != 0)
            weights.secondaries.push_back(secondary);
    }
    return weights;
}

std::unique_ptr<CollationTable> CollationTable::build(UCollator *collator)
{
    std::unique_ptr<CollationTable> table(new CollationTable);
    if (!table->readWeights(collator) || !table->pack() || !table->ordersAsIcu(collator))
        return nullptr;
    return table;
}

bool CollationTable::readWeights(UCollator *collator)
{
    UErrorCode status = U_ZERO_ERROR;
    // Settings under which a text's weights are not simply those of its characters.
    if (ucol_getAttribute(collator, UCOL_FRENCH_COLLATION, &status) != UCOL_OFF
        || ucol_getAttribute(collator, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE
        || ucol_getAttribute(collator, UCOL_CASE_LEVEL, &status) != UCOL_OFF
        || ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &status) != UCOL_OFF || U_FAILURE(status))
        return false;

    for (int b = 0; b < 256; ++b) {
        const char16_t ch = CharOf(static_cast<unsigned char>(b));
        m_weights[b] = weightsOf(collator, &ch, 1);
    }

    // Contractions and prefixes whose characters are all ours.
    USet *contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, contractions, nullptr, true, &status);
    USet *repertoire = uset_openEmpty();
    for (int b = 0; b < 256; ++b)
        uset_add(repertoire, CharOf(static_cast<unsigned char>(b)));
    char16_t buffer[64];
    for (int32_t i = 0; U_SUCCESS(status) && i < uset_getItemCount(contractions); ++i) {
        UChar32 start = 0, end = 0;
        UErrorCode itemStatus = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &start, &end, buffer, 64, &itemStatus);
        if (length <= 1 || U_FAILURE(itemStatus) || !uset_containsAllCodePoints(repertoire, buffer, length))
            continue;
        const std::string bytes = FromUser(QString(reinterpret_cast<const QChar *>(buffer), length));
        m_contractions.emplace_back(bytes, weightsOf(collator, buffer, length));
        m_startsContraction[static_cast<unsigned char>(bytes[0])] = true;
    }
    uset_close(contractions);
    uset_close(repertoire);
    if (U_FAILURE(status))
        return false;
    std::sort(m_contractions.begin(), m_contractions.end(),
              [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });

    // Script reordering moves primary lead bytes in the key but not in the elements: read
    // where each lead byte goes from ICU's key of a character that has it first.
    int leadMap[256];
    std::fill(std::begin(leadMap), std::end(leadMap), -1);
    for (int b = 0; b < 256; ++b) {
        if (m_weights[b].primaries.empty())
            continue;
        const std::string key = IcuSortKey(collator, std::string(1, static_cast<char>(b)));
        const int lead = static_cast<int>(m_weights[b].primaries.front() >> 24);
        const int moved = key.empty() ? -1 : static_cast<unsigned char>(key[0]);
        if (leadMap[lead] >= 0 && leadMap[lead] != moved)
            return false;
        leadMap[lead] = moved;
    }
    auto reorder = [&leadMap](Weights &weights) {
        for (uint32_t &p : weights.primaries) {
            if (leadMap[p >> 24] < 0)
                return false;
            p = (static_cast<uint32_t>(leadMap[p >> 24]) << 24) | (p & 0xFFFFFF);
        }
        return true;
    };
    for (Weights &weights : m_weights) {
        if (!reorder(weights))
            return false;
    }
    for (auto &contraction : m_contractions) {
        if (!reorder(contraction.second))
            return false;
    }
    return true;
}

// Trust the table only where it orders a varied sample exactly as ICU does.
bool CollationTable::ordersAsIcu(UCollator *collator) const
{
    std::vector<std::string> sample;
    uint32_t seed = 1251;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const std::string alphabet =
        "  --''0123456789aAlLzZ()./\xb7\xb8\xa8\xe5\xc5\xe0\xc0\xff\xdf\xe9\xf0\xed\xe3\xbf\xb9\x85";
    for (int i = 0; i < 256; ++i)
        sample.emplace_back(1, static_cast<char>(i));
    for (const auto &contraction : m_contractions)
        sample.push_back(contraction.first + "a");
    for (int i = 0; i < 1500; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(next() % 8);
        for (int k = 0; k < length; ++k)
            text += (next() % 4 == 0) ? static_cast<char>(next() % 256) : alphabet[next() % alphabet.size()];
        sample.push_back(text);
    }
    std::vector<std::string> icuKeys, tableKeys;
    for (const auto &text : sample) {
        icuKeys.push_back(IcuSortKey(collator, text));
        tableKeys.push_back(key(text));
    }
    for (size_t i = 0; i < sample.size(); ++i) {
        for (size_t j : {i + 1, (i * 7919) % sample.size()}) {
            if (j >= sample.size())
                continue;
            const int expected = icuKeys[i].compare(icuKeys[j]);
            const int actual = tableKeys[i].compare(tableKeys[j]);
            if ((expected < 0) != (actual < 0) || (expected == 0) != (actual == 0))
                return false;
        }
    }
    return true;
}

// Each byte's key bytes, and its fixed slots where they fit.
bool CollationTable::pack()
{
    Ranks primaryRanks, secondaryRanks;
    for (const Weights &weights : m_weights) {
        primaryRanks.add(weights.primaries);
        secondaryRanks.add(weights.secondaries);
    }
    for (const auto &contraction : m_contractions) {
        primaryRanks.add(contraction.second.primaries);
        secondaryRanks.add(contraction.second.secondaries);
    }
    if (!primaryRanks.seal() || !secondaryRanks.seal())
        return false;
    m_packedPrimaryRoom = 0;
    m_packedSecondaryRoom = 0;
    for (int b = 0; b < 256; ++b) {
        Weights &weights = m_weights[b];
        weights.encode(primaryRanks, secondaryRanks);
        Packed &packed = m_packed[b];
        packed = Packed();
        packed.fits = !m_startsContraction[b] && weights.primaryBytes.size() <= sizeof packed.primaries
            && weights.secondaryBytes.size() <= sizeof packed.secondaries;
        if (packed.fits) {
            std::memcpy(packed.primaries, weights.primaryBytes.data(), weights.primaryBytes.size());
            std::memcpy(packed.secondaries, weights.secondaryBytes.data(), weights.secondaryBytes.size());
            packed.primaryLength = static_cast<uint8_t>(weights.primaryBytes.size());
            packed.secondaryLength = static_cast<uint8_t>(weights.secondaryBytes.size());
            m_packedPrimaryRoom = std::max<size_t>(m_packedPrimaryRoom, packed.primaryLength);
            m_packedSecondaryRoom = std::max<size_t>(m_packedSecondaryRoom, packed.secondaryLength);
        }
    }
    for (auto &contraction : m_contractions)
        contraction.second.encode(primaryRanks, secondaryRanks);
    return true;
}

// ---- the table as bytes: every byte's weights, then the contractions with theirs, each
// number little-endian

namespace {

using datafiles::ByteReader;
using datafiles::ByteWriter;

void PutWeights(ByteWriter &out, const std::vector<uint32_t> &primaries, const std::vector<uint16_t> &secondaries)
{
    out.number(primaries.size(), 2);
    for (const uint32_t p : primaries)
        out.number(p, 4);
    out.number(secondaries.size(), 2);
    for (const uint16_t w : secondaries)
        out.number(w, 2);
}

template<class Weights>
void GetWeights(ByteReader &in, Weights &weights)
{
    weights.primaries.resize(in.number(2));
    for (uint32_t &p : weights.primaries)
        p = static_cast<uint32_t>(in.number(4));
    weights.secondaries.resize(in.number(2));
    for (uint16_t &w : weights.secondaries)
        w = static_cast<uint16_t>(in.number(2));
}

} // namespace

std::string CollationTable::toBytes() const
{
    std::string bytes;
    ByteWriter out(bytes);
    for (const Weights &weights : m_weights)
        PutWeights(out, weights.primaries, weights.secondaries);
    out.number(m_contractions.size(), 4);
    for (const auto &[contraction, weights] : m_contractions) {
        out.text(contraction, 2);
        PutWeights(out, weights.primaries, weights.secondaries);
    }
    return bytes;
}

std::unique_ptr<CollationTable> CollationTable::fromBytes(std::string_view bytes)
{
    std::unique_ptr<CollationTable> table(new CollationTable);
    ByteReader in(bytes);
    for (Weights &weights : table->m_weights)
        GetWeights(in, weights);
    const uint64_t count = in.number(4);
    for (uint64_t i = 0; in.ok() && i < count; ++i) {
        std::string contraction(in.text(2));
        Weights weights;
        GetWeights(in, weights);
        if (contraction.empty())
            in.fail();
        table->m_contractions.emplace_back(std::move(contraction), std::move(weights));
    }
    if (!in.atEnd())
        return nullptr;
    for (const auto &contraction : table->m_contractions)
        table->m_startsContraction[static_cast<unsigned char>(contraction.first[0])] = true;
    if (!table->pack())
        return nullptr;
    return table;
}

// ---- sorting by keys

void SortByKeys(datafiles::Lines &texts, const CollationTable &table)
{
    // All keys in one buffer, with room for every key at once, so that it never moves while
    // it fills.
    size_t distinct = 0, textBytes = 0;
    for (size_t r = 0; r < texts.runCount(); ++r) {
        if (r == 0 || texts.run(r) != texts.run(r - 1)) {
            ++distinct;
            textBytes += texts.run(r).size();
        }
    }
    datafiles::LineList keys;
    keys.reserve(distinct, table.keysRoom(distinct, textBytes));
    datafiles::SortByKeys(texts, keys,
                          [&table](datafiles::LineBuffer &out, std::string_view text) { table.appendKey(out, text); });
}

void SortByKeys(datafiles::Lines &texts, UCollator *collator)
{
    datafiles::LineList keys;
    datafiles::SortByKeys(texts, keys, [collator](datafiles::LineBuffer &out, std::string_view text) {
        const std::string key = IcuSortKey(collator, text);
        out.append(key.data(), key.size());
    });
}

} // namespace ui
