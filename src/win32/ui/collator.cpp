#include "collator.h"

#include "text.h"

#include "datafiles/sortbykeys.h"

#include <algorithm>
#include <cstdio>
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

namespace {

// Appends text's sort key to out: the system's key in the user's locale, less the zero byte
// it ends in, which plays no part in the order. One call where the key fits the room a
// key of this length usually takes, a second to learn the size where it does not.
void AppendSortKey(datafiles::LineBuffer &out, std::string_view text)
{
    const std::wstring wide = datafiles::ToWide(text);
    const size_t start = out.size();
    int room = int(wide.size()) * 8 + 16;
    out.resize(start + size_t(room));
    int length = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kFlags, wide.c_str(), int(wide.size()),
                               reinterpret_cast<LPWSTR>(out.data() + start), room, nullptr, nullptr, 0);
    if (length == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        room = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kFlags, wide.c_str(), int(wide.size()), nullptr,
                             0, nullptr, nullptr, 0);
        out.resize(start + size_t(std::max(room, 0)));
        length = room > 0
            ? LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kFlags, wide.c_str(), int(wide.size()),
                            reinterpret_cast<LPWSTR>(out.data() + start), room, nullptr, nullptr, 0)
            : 0;
    }
    size_t end = start + size_t(std::max(length, 0));
    while (end > start && out[end - 1] == '\0')
        --end;
    out.resize(end);
}

} // namespace

std::string Collator::sortKey(std::string_view text) const
{
    datafiles::LineBuffer key;
    AppendSortKey(key, text);
    return std::string(key.data(), key.size());
}

void Collator::sort(datafiles::Lines &texts) const
{
    datafiles::LineList keys;
    datafiles::SortByKeys(texts, keys, AppendSortKey);
}

std::string Collator::identity() const
{
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) <= 0)
        return {};
    NLSVERSIONINFOEX version {};
    version.dwNLSVersionInfoSize = sizeof version;
    if (!GetNLSVersionEx(COMPARE_STRING, locale, &version))
        return {};
    const GUID &g = version.guidCustomVersion;
    char text[160];
    std::snprintf(
        text, sizeof text, "nls=%lx.%lx.%lx;custom=%08lx-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x;flags=%lx",
        static_cast<unsigned long>(version.dwNLSVersion), static_cast<unsigned long>(version.dwDefinedVersion),
        static_cast<unsigned long>(version.dwEffectiveId), static_cast<unsigned long>(g.Data1), g.Data2, g.Data3,
        g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
        static_cast<unsigned long>(kFlags));
    return "locale=" + Utf8Wide(locale) + ";" + text;
}

} // namespace ui
