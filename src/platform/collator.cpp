#include "collator.h"

#include "codepage.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace platform {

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
    static const Collator instance(UserLocale());
    return instance;
}

Collator::Collator(const char *locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *base = ucol_open(locale, &status);
    if (U_FAILURE(status))
        throw std::runtime_error("cannot open the collation of " + std::string(locale));
    int32_t length = 0;
    const UChar *baseRules = ucol_getRules(base, &length);
    std::u16string rules(reinterpret_cast<const char16_t *>(baseRules), static_cast<size_t>(length));
    ucol_close(base);
    // Hyphen and apostrophe weigh nothing; spaces stay significant.
    rules += u"&[last tertiary ignorable]=\\-=\\'";
    UParseError parseError {};
    m_collator = ucol_openRules(reinterpret_cast<const UChar *>(rules.data()), static_cast<int32_t>(rules.size()),
                                UCOL_DEFAULT, UCOL_SECONDARY, &parseError, &status);
    if (U_FAILURE(status))
        throw std::runtime_error("cannot build the collation rules for " + std::string(locale));
}

Collator::~Collator()
{
    ucol_close(m_collator);
}

int Collator::compare(std::string_view a, std::string_view b) const
{
    const Utf16 ua(a), ub(b);
    return ucol_strcoll(m_collator, ua.data(), ua.size(), ub.data(), ub.size());
}

std::string Collator::sortKey(std::string_view text) const
{
    const Utf16 u(text);
    std::string key(64, '\0');
    int32_t needed = ucol_getSortKey(m_collator, u.data(), u.size(), reinterpret_cast<uint8_t *>(key.data()),
                                     static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed = ucol_getSortKey(m_collator, u.data(), u.size(), reinterpret_cast<uint8_t *>(key.data()), needed);
    }
    key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0); // without the terminating zero
    return key;
}

void Collator::sort(datafiles::Lines &texts, Method method) const
{
    if (method == Method::Compare) {
        std::sort(texts.begin(), texts.end(),
                  [this](const std::string &a, const std::string &b) { return compare(a, b) < 0; });
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const auto &text : texts)
        keys.push_back(sortKey(text));
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    datafiles::Lines sorted;
    sorted.reserve(texts.size());
    for (const size_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

} // namespace platform
