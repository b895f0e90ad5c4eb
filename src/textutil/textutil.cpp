#include "textutil.h"

#include <algorithm>
#include <array>

namespace textutil {

namespace {
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

std::string_view SliceView(std::string_view s, long start, long count)
{
    if (start < 1)
        start = 1;
    const auto size = static_cast<long>(s.size());
    if (count <= 0 || start > size)
        return {};
    return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::min(count, size - start + 1)));
}

std::string_view TrimView(std::string_view s)
{
    size_t first = 0;
    while (first < s.size() && IsBlank(s[first]))
        ++first;
    size_t last = s.size();
    while (last > first && IsBlank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

std::string Slice(std::string_view s, long start, long count)
{
    return std::string(SliceView(s, start, count));
}

std::string TrimText(std::string_view s)
{
    return std::string(TrimView(s));
}

long FindText(std::string_view sub, std::string_view s)
{
    if (sub.empty())
        return 0;
    const auto pos = s.find(sub);
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

std::string UpperCyr(std::string_view s)
{
    std::string result(s);
    for (char &c : result) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 97 && b <= 122) || b >= 224)
            c = static_cast<char>(b - 32);
    }
    return result;
}

namespace {
// The byte each byte folds to for matching: a-z, а-я raised, ё and Ё to Е.
constexpr std::array<unsigned char, 256> kMatchFold = [] {
    std::array<unsigned char, 256> fold {};
    for (int b = 0; b < 256; ++b)
        fold[b] = static_cast<unsigned char>(((b >= 97 && b <= 122) || b >= 224) ? b - 32 : b);
    fold[0xA8] = fold[0xB8] = 0xC5;
    return fold;
}();

void FoldInto(std::string &out, std::string_view s)
{
    out.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<char>(kMatchFold[static_cast<unsigned char>(s[i])]);
}
} // namespace

std::string FoldForMatch(std::string_view s)
{
    std::string result;
    FoldInto(result, s);
    return result;
}

MatchFinder::MatchFinder(std::string_view wanted)
    : m_wanted(FoldForMatch(wanted))
{
}

bool MatchFinder::foundIn(std::string_view text)
{
    if (m_wanted.empty() || text.size() < m_wanted.size())
        return false;
    FoldInto(m_folded, text);
    return FindText(m_wanted, m_folded) > 0;
}

std::string PadRight(std::string_view s, long width)
{
    if (width <= 0)
        return {};
    std::string result(s.substr(0, std::min(s.size(), static_cast<size_t>(width))));
    result.resize(static_cast<size_t>(width), ' ');
    return result;
}

std::string FieldAt(std::string_view s, long n, char delim)
{
    if (n < 1)
        return {};
    size_t begin = 0;
    for (long field = 1; field < n; ++field) {
        const auto next = s.find(delim, begin);
        if (next == std::string_view::npos)
            return {};
        begin = next + 1;
    }
    const auto end = s.find(delim, begin);
    return std::string(s.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

} // namespace textutil
