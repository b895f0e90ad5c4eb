#include "linelist.h"

#include <algorithm>
#include <new>

namespace datafiles {

LineList::LineList(std::initializer_list<std::string_view> lines)
{
    for (const std::string_view line : lines)
        push_back(line);
}

LineList::LineList(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        push_back(line);
}

LineList::LineList(LineBuffer text)
    : m_text(std::move(text))
{
    checkSize(m_text.size());
}

void LineList::reserve(size_t lines, size_t bytes)
{
    m_runs.reserve(lines);
    m_text.reserve(bytes);
}

void LineList::checkSize(size_t bytes)
{
    if (bytes > kMaxTextSize)
        throw std::bad_alloc();
}

void LineList::push_back(std::string_view line, size_t count)
{
    checkSize(m_text.size() + line.size());
    const size_t start = m_text.size();
    m_text.append(line);
    addSpan(start, line.size(), count, true);
}

void LineList::countRuns()
{
    m_ends.reserve(m_runs.capacity());
    for (size_t r = 0; r < m_runs.size(); ++r)
        m_ends.push_back(static_cast<uint32_t>(r + 1));
}

void LineList::addSpan(size_t start, size_t length, size_t count, bool written)
{
    if (count == 0) {
        if (written)
            m_text.resize(start);
        return;
    }
    // Rows are counted in an int by the toolkits' lists.
    if (count > kMaxLines - size())
        throw std::bad_alloc();
    if (!m_runs.empty()) {
        const Span &last = m_runs.back();
        const std::string_view text(m_text);
        if (last.length == length && text.substr(last.offset, length) == text.substr(start, length)) {
            if (written)
                m_text.resize(start);
            if (m_ends.empty())
                countRuns();
            m_ends.back() += static_cast<uint32_t>(count);
            return;
        }
    }
    const size_t before = size();
    if (count > 1 && m_ends.empty())
        countRuns();
    const bool counted = count > 1 || !m_ends.empty();
    m_runs.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(length)});
    if (counted)
        m_ends.push_back(static_cast<uint32_t>(before + count));
}

void LineList::reorder(const std::vector<uint32_t> &runOrder)
{
    Spans runs;
    runs.reserve(runOrder.size());
    Ends ends;
    if (!m_ends.empty())
        ends.reserve(runOrder.size());
    for (const uint32_t r : runOrder) {
        runs.push_back(m_runs[r]);
        if (!m_ends.empty())
            ends.push_back(static_cast<uint32_t>((ends.empty() ? 0 : ends.back()) + runLength(r)));
    }
    m_runs = std::move(runs);
    m_ends = std::move(ends);
}

std::vector<std::string> LineList::toStrings() const
{
    std::vector<std::string> lines;
    lines.reserve(size());
    for (const std::string_view line : *this)
        lines.emplace_back(line);
    return lines;
}

bool LineList::operator==(const LineList &other) const
{
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

} // namespace datafiles
