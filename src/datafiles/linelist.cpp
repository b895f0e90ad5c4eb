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

LineList::LineList(LineBuffer text, Spans spans)
    : m_text(std::move(text))
    , m_spans(std::move(spans))
{
    checkSize(m_text.size());
}

void LineList::reserve(size_t lines, size_t bytes)
{
    m_spans.reserve(lines);
    m_text.reserve(bytes);
}

void LineList::checkSize(size_t bytes)
{
    if (bytes > kMaxTextSize)
        throw std::bad_alloc();
}

void LineList::push_back(std::string_view line)
{
    checkSize(m_text.size() + line.size());
    const size_t start = m_text.size();
    m_text.append(line);
    addSpan(start, line.size());
}

void LineList::addSpan(size_t start, size_t length)
{
    if (!m_spans.empty()) {
        const Span &last = m_spans.back();
        if (last.length == length && std::string_view(m_text).substr(last.offset, length)
                                         == std::string_view(m_text).substr(start, length)) {
            m_text.resize(start);
            m_spans.push_back(last);
            return;
        }
    }
    m_spans.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(length)});
}

void LineList::reorder(const std::vector<uint32_t> &order)
{
    Spans spans;
    spans.reserve(order.size());
    for (const uint32_t i : order)
        spans.push_back(m_spans[i]);
    m_spans = std::move(spans);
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
