#include "collator.h"

#include "text.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "datafiles/winapi.h"

namespace ui {

namespace {

constexpr DWORD kFlags = NORM_IGNORECASE;

} // namespace

const Collator &Collator::user()
{
    static const Collator collator;
    return collator;
}

int Collator::compare(std::string_view a, std::string_view b) const
{
    const std::wstring wa = datafiles::ToWide(a), wb = datafiles::ToWide(b);
    return CompareStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, wa.c_str(), int(wa.size()), wb.c_str(), int(wb.size()),
                           nullptr, nullptr, 0)
           - CSTR_EQUAL;
}

std::string Collator::sortKey(std::string_view text) const
{
    const std::wstring wide = datafiles::ToWide(text);
    const int length = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kFlags, wide.c_str(), int(wide.size()),
                                     nullptr, 0, nullptr, nullptr, 0);
    std::string key(size_t(std::max(length, 0)), '\0');
    if (length > 0)
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kFlags, wide.c_str(), int(wide.size()),
                      reinterpret_cast<LPWSTR>(key.data()), length, nullptr, nullptr, 0);
    // The key ends in a zero byte, which plays no part in the order.
    while (!key.empty() && key.back() == '\0')
        key.pop_back();
    return key;
}

void Collator::sort(datafiles::Lines &texts) const
{
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string_view text : texts)
        keys.push_back(sortKey(text));
    std::vector<uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), uint32_t(0));
    std::sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    texts.reorder(order);
}

} // namespace ui
