#include "collator.h"

#include "collationcache.h"
#include "collationtable.h"

#include <unicode/uloc.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

namespace ui {

namespace {

const char *UserLocale()
{
    const char *locale = uloc_getDefault();
    if (!locale || !*locale || std::strcmp(locale, "en_US_POSIX") == 0 || std::strcmp(locale, "c") == 0
        || std::strcmp(locale, "C") == 0)
        return "ru";
    return locale;
}

} // namespace

const Collator &Collator::user()
{
    static const Collator instance(UserLocale(), UserCacheDirectory());
    return instance;
}

Collator::Collator(const char *locale, std::string cacheDir)
    : m_locale(locale)
{
    std::optional<CollationCache> cache;
    if (!cacheDir.empty()) {
        cache.emplace(cacheDir, m_locale);
        m_cachePath = cache->path();
        if (const auto bytes = cache->load(identity())) {
            m_table = CollationTable::fromBytes(*bytes);
            if (m_table) {
                m_tableFromCache = true;
                return;
            }
        }
    }
    m_table = CollationTable::build(icu());
    if (m_table && cache)
        cache->store(identity(), m_table->toBytes());
}

Collator::~Collator()
{
    CloseIcuCollator()(m_collator);
}

UCollator *Collator::icu() const
{
    if (!m_collator)
        m_collator = OpenCollation(m_locale).release();
    return m_collator;
}

std::string Collator::identity() const
{
    UVersionInfo version;
    u_getVersion(version);
    char versionText[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, versionText);
    const std::string identity = "icu=" + std::string(versionText) + ";locale=" + m_locale
        + ";strength=secondary;rules=";
    return identity
        + std::to_string(Fnv1a(std::string_view(reinterpret_cast<const char *>(kCollationRules.data()),
                                                kCollationRules.size() * sizeof(char16_t))));
}

int Collator::compare(std::string_view a, std::string_view b) const
{
    if (m_table) {
        datafiles::LineBuffer keyA, keyB;
        m_table->appendKey(keyA, a);
        m_table->appendKey(keyB, b);
        return std::string_view(keyA).compare(std::string_view(keyB));
    }
    return icuCompare(a, b);
}

int Collator::icuCompare(std::string_view a, std::string_view b) const
{
    return IcuCompare(icu(), a, b);
}

std::string Collator::sortKey(std::string_view text) const
{
    if (!m_table)
        return IcuSortKey(icu(), text);
    datafiles::LineBuffer key;
    m_table->appendKey(key, text);
    return std::string(key.data(), key.size());
}

void Collator::sort(datafiles::Lines &texts, Method method) const
{
    if (method == Method::SortKeys) {
        if (m_table)
            SortByKeys(texts, *m_table);
        else
            SortByKeys(texts, icu());
        return;
    }
    // Runs of equal texts are sorted as one.
    std::vector<uint32_t> order(texts.runCount());
    std::iota(order.begin(), order.end(), uint32_t(0));
    std::sort(order.begin(), order.end(),
              [this, &texts](uint32_t a, uint32_t b) { return compare(texts.run(a), texts.run(b)) < 0; });
    texts.reorder(order);
}

} // namespace ui
