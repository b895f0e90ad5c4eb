#include "classifierrows.h"

#include "cp1251.h"

#include <algorithm>
#include <new>

namespace okatoimport {

namespace {

// "район", "улус", "кожуун" in Windows-1251.
constexpr std::string_view kDistrictWords[] = {"\xF0\xE0\xE9\xEE\xED", "\xF3\xEB\xF3\xF1", "\xEA\xEE\xE6\xF3\xF3\xED"};

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

NameTraits TraitsOf(std::string_view name)
{
    name = TrimBlanks(name);
    NameTraits traits;
    if (name.empty())
        return traits;
    traits.empty = false;
    traits.first = static_cast<unsigned char>(name.front());
    traits.last = static_cast<unsigned char>(name.back());
    const size_t blank = name.rfind(' ');
    traits.lastWord = blank == std::string_view::npos ? name : name.substr(blank + 1);
    return traits;
}

TypeMark MarkOf(std::string_view code, const NameTraits &name)
{
    if (!name.empty && name.last == '/')
        return TypeMark::None;
    const bool secondLevel = code.substr(5) == "000000";
    if (secondLevel && code[2] == '2' && !name.lastWordTooLong) {
        const std::string_view word = name.lastWord;
        if (std::find(std::begin(kDistrictWords), std::end(kDistrictWords), word) != std::end(kDistrictWords))
            return TypeMark::District;
    }
    if (secondLevel && code[2] == '4')
        return TypeMark::Town;
    const bool thirdLevel = code.substr(8) == "000" && code.substr(5, 3) != "000";
    if (thirdLevel && code[5] == '5' && !(!name.empty && IsCp1251Lower(name.first)))
        return TypeMark::Town;
    return TypeMark::None;
}

void ClassifierRows::add(std::string_view code, std::string_view name)
{
    name = TrimBlanks(name);
    add(code, name.substr(0, kNameWidth), MarkOf(code, name));
}

void ClassifierRows::add(std::string_view code, std::string_view written, TypeMark mark)
{
    const std::string_view kept = TrimBlanks(written.substr(0, kNameWidth));
    uint64_t number = 0;
    for (const char digit : code)
        number = number * 10 + static_cast<uint64_t>(digit - '0');
    if (m_names.size() + kept.size() > UINT32_MAX)
        throw std::bad_alloc();
    m_rows.push_back({number, static_cast<uint32_t>(m_names.size()), static_cast<uint8_t>(kept.size()), mark});
    m_names.append(kept);
    ++m_rowsRead;
}

std::string ClassifierRows::write()
{
    // By code, and of one code the row that came last first: that one is kept. A row with
    // an empty name adds no bytes, so the next row shares its offset and is told later by
    // its length; rows that share both are the same row.
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
        if (a.code != b.code)
            return a.code < b.code;
        return a.offset != b.offset ? a.offset > b.offset : a.length > b.length;
    });
    std::string out;
    out.reserve(m_rows.size() * (14 + kNameWidth + 2) + m_rows.size() / 8 * 4);
    uint64_t lastCode = UINT64_MAX;
    uint64_t lastRegion = UINT64_MAX;
    m_duplicates = m_lines = m_regions = 0;
    for (const Row &row : m_rows) {
        if (row.code == lastCode) {
            ++m_duplicates;
            continue;
        }
        lastCode = row.code;
        const uint64_t region = row.code / 1000000000;
        if (region != lastRegion)
            ++m_regions;
        lastRegion = region;
        ++m_lines;

        char digits[11];
        uint64_t rest = row.code;
        for (int i = 10; i >= 0; --i, rest /= 10)
            digits[i] = static_cast<char>('0' + rest % 10);
        out.append(digits, 11);
        out.append("000", 3);
        out.append(m_names, row.offset, row.length);
        out.append(kNameWidth - row.length, ' ');
        if (row.mark == TypeMark::District)
            out.append(" \xF0-\xED"); // " р-н"
        else if (row.mark == TypeMark::Town)
            out.append(" \xE3"); // " г"
        out.append("\r\n", 2);
    }
    std::vector<Row>().swap(m_rows);
    std::string().swap(m_names);
    return out;
}

} // namespace okatoimport
