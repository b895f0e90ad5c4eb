// An ordered list of byte lines held in one buffer, with each line a view into it: no
// allocation per line, and memory close to the bytes themselves. Equal lines in a row are
// held as one run of them (one view and a count), so that a million empty lines cost no more
// than one: a file of line ends, or the rows it lists, is as cheap as its first line.
#pragma once

#include "largebuffer.h"

#include <algorithm>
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

    // A line's [offset, offset + length) in the buffer. Offsets of 32 bits halve the memory
    // of the views; a text beyond 4 GiB is refused as too large (see kMaxTextSize).
    struct Span
    {
        uint32_t offset;
        uint32_t length;
    };
    static constexpr size_t kMaxTextSize = UINT32_MAX;
    // The most lines a list holds: beyond it, appending raises std::bad_alloc.
    static constexpr size_t kMaxLines = INT32_MAX;
    using Spans = std::vector<Span, LargeBufferAllocator<Span>>;
    // Holds text, with no lines yet: addLineOf adds them.
    explicit LineList(LineBuffer text);
    // Appends the line at [offset, offset + length) of the text the list was made with.
    void addLineOf(size_t offset, size_t length) { addSpan(offset, length, 1, false); }
    // Room for runs runs (lines in a row that are equal take one).
    void reserveRuns(size_t runs) { m_runs.reserve(runs); }
    size_t runCapacity() const { return m_runs.capacity(); }

    size_t size() const { return m_ends.empty() ? m_runs.size() : m_ends.back(); }
    bool empty() const { return m_runs.empty(); }
    std::string_view operator[](size_t i) const { return run(runOf(i)); }
    std::string_view front() const { return run(0); }
    std::string_view back() const { return run(runCount() - 1); }

    // The runs: each one line and how many times it stands there in a row. Two runs side by
    // side may hold equal lines (after reorder, say); a run holds at least one line.
    size_t runCount() const { return m_runs.size(); }
    std::string_view run(size_t r) const { return {m_text.data() + m_runs[r].offset, m_runs[r].length}; }
    size_t runLength(size_t r) const { return m_ends.empty() ? 1 : m_ends[r] - (r ? m_ends[r - 1] : 0); }
    // The run that holds line i.
    size_t runOf(size_t i) const
    {
        if (m_ends.empty())
            return i;
        return static_cast<size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), i) - m_ends.begin());
    }
    // Calls f(line, count) for each run in order.
    template<class F>
    void forEachRun(F &&f) const
    {
        for (size_t r = 0; r < runCount(); ++r)
            f(run(r), runLength(r));
    }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const LineList *list, size_t index)
            : m_list(list)
            , m_index(index)
            , m_run(index < list->size() ? list->runOf(index) : list->runCount())
        {
            m_runEnd = m_run < list->runCount() ? list->runEnd(m_run) : index;
        }
        std::string_view operator*() const { return m_list->run(m_run); }
        const_iterator &operator++()
        {
            if (++m_index == m_runEnd && ++m_run < m_list->runCount())
                m_runEnd = m_list->runEnd(m_run);
            return *this;
        }
        const_iterator operator++(int)
        {
            auto copy = *this;
            ++*this;
            return copy;
        }
        difference_type operator-(const const_iterator &other) const
        {
            return static_cast<difference_type>(m_index) - static_cast<difference_type>(other.m_index);
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const LineList *m_list = nullptr;
        size_t m_index = 0;
        size_t m_run = 0;
        size_t m_runEnd = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Room for lines runs of bytes bytes in all.
    void reserve(size_t lines, size_t bytes);
    // Appends count copies of line, which must not be a view into this list.
    void push_back(std::string_view line, size_t count = 1);
    // Appends count copies of the line that build writes at the end of the buffer it is given.
    template<class Build>
    void appendBuilt(Build &&build, size_t count = 1)
    {
        const size_t start = m_text.size();
        build(m_text);
        checkSize(m_text.size());
        addSpan(start, m_text.size() - start, count, true);
    }
    // Puts the runs in the order of the given run indexes; the bytes stay where they are.
    void reorder(const std::vector<uint32_t> &runOrder);

    // The bytes the lines are views into: for lines split from a text, that whole text.
    std::string_view text() const { return {m_text.data(), m_text.size()}; }

    // The bytes in use, buffer and views, for measuring.
    size_t capacityBytes() const
    {
        return m_text.capacity() + m_runs.capacity() * sizeof(Span) + m_ends.capacity() * sizeof(uint32_t);
    }

    std::vector<std::string> toStrings() const;
    bool operator==(const LineList &other) const;

private:
    using Ends = std::vector<uint32_t, LargeBufferAllocator<uint32_t>>;

    // Raises std::bad_alloc for a buffer the views cannot address.
    static void checkSize(size_t bytes);
    size_t runEnd(size_t r) const { return m_ends.empty() ? r + 1 : m_ends[r]; }
    // Adds count copies of the line at start in the buffer, written there just now when
    // written: a line equal to the one before it joins that one's run (and gives the bytes
    // just written back).
    void addSpan(size_t start, size_t length, size_t count, bool written);
    // Gives every run its own end, once a run of more than one line begins.
    void countRuns();

    LineBuffer m_text;
    Spans m_runs;
    // The number of lines up to and including each run; empty while every run is one line,
    // so that a list without repeated lines costs nothing more.
    Ends m_ends;
};

} // namespace datafiles
