// An ordered list of byte lines held in one buffer, with each line a view into it: no
// allocation per line, and memory close to the bytes themselves.
#pragma once

#include "largebuffer.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace datafiles {

// The bytes of a list of lines, in memory suited to large buffers.
using LineBuffer = std::basic_string<char, std::char_traits<char>, LargeBufferAllocator<char>>;

class LineList
{
public:
    LineList() = default;
    LineList(std::initializer_list<std::string_view> lines);
    explicit LineList(const std::vector<std::string> &lines);

    // The lines of text split at the given [offset, offset + length) spans, in that order.
    // Offsets of 32 bits halve the memory of the views; a text beyond 4 GiB is refused as
    // too large (see kMaxTextSize).
    struct Span
    {
        uint32_t offset;
        uint32_t length;
    };
    static constexpr size_t kMaxTextSize = UINT32_MAX;
    using Spans = std::vector<Span, LargeBufferAllocator<Span>>;
    LineList(LineBuffer text, Spans spans);

    size_t size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    std::string_view operator[](size_t i) const
    {
        const Span &s = m_spans[i];
        return {m_text.data() + s.offset, s.length};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const LineList *list, size_t index) : m_list(list), m_index(index) {}
        std::string_view operator*() const { return (*m_list)[m_index]; }
        const_iterator &operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { auto copy = *this; ++m_index; return copy; }
        difference_type operator-(const const_iterator &other) const
        {
            return static_cast<difference_type>(m_index) - static_cast<difference_type>(other.m_index);
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const LineList *m_list = nullptr;
        size_t m_index = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Room for lines lines of bytes bytes in all.
    void reserve(size_t lines, size_t bytes);
    // Appends a copy of line, which must not be a view into this list.
    void push_back(std::string_view line);
    // Appends the line that build writes at the end of the buffer it is given.
    template <class Build>
    void appendBuilt(Build &&build)
    {
        const size_t start = m_text.size();
        build(m_text);
        checkSize(m_text.size());
        addSpan(start, m_text.size() - start);
    }
    // Puts the lines in the order of the given indexes; the bytes stay where they are. The
    // lists hold no more lines than a classifier has, whose text 32 bits address.
    void reorder(const std::vector<uint32_t> &order);

    // The bytes the lines are views into: for lines split from a text, that whole text.
    std::string_view text() const { return {m_text.data(), m_text.size()}; }

    // The bytes in use, buffer and views, for measuring.
    size_t capacityBytes() const { return m_text.capacity() + m_spans.capacity() * sizeof(Span); }

    std::vector<std::string> toStrings() const;
    bool operator==(const LineList &other) const;

private:
    // Raises std::bad_alloc for a buffer the views cannot address.
    static void checkSize(size_t bytes);
    // Adds the line just written at the buffer's end; a line equal to the one before it
    // shares that one's bytes, so that long runs of equal lines cost no bytes of their own.
    void addSpan(size_t start, size_t length);

    LineBuffer m_text;
    Spans m_spans;
};

} // namespace datafiles
