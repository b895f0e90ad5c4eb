// The bytes of the files the program keeps for itself: numbers little-endian in a fixed
// number of bytes, texts as their length and their bytes. The reader checks every step
// against the bytes it has, as such files come from a directory any program of the user can
// write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace datafiles {

class ByteWriter
{
public:
    explicit ByteWriter(std::string &out)
        : m_out(out)
    {
    }

    // The lowest width bytes of value.
    void number(std::uint64_t value, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            m_out += static_cast<char>(value >> (8 * i));
    }
    // The length in width bytes, then the bytes.
    void text(std::string_view text, size_t width)
    {
        number(text.size(), width);
        m_out += text;
    }

private:
    std::string &m_out;
};

// Any step that runs past the end fails the whole: the reader is then no longer ok, and every
// later step gives zero or nothing.
class ByteReader
{
public:
    explicit ByteReader(std::string_view bytes)
        : m_rest(bytes)
    {
    }

    bool ok() const { return m_ok; }
    // Whether everything was read, and read well.
    bool atEnd() const { return m_ok && m_rest.empty(); }
    // Fails the whole, for a value the caller finds out of bounds.
    void fail()
    {
        m_ok = false;
        m_rest = {};
    }

    std::uint64_t number(size_t width)
    {
        if (m_rest.size() < width) {
            fail();
            return 0;
        }
        std::uint64_t value = 0;
        for (size_t i = width; i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(m_rest[i]);
        m_rest.remove_prefix(width);
        return value;
    }
    std::string_view bytes(std::uint64_t count)
    {
        if (count > m_rest.size()) {
            fail();
            return {};
        }
        const std::string_view out = m_rest.substr(0, static_cast<size_t>(count));
        m_rest.remove_prefix(static_cast<size_t>(count));
        return out;
    }
    // What ByteWriter::text wrote.
    std::string_view text(size_t width) { return bytes(number(width)); }
    // A count of items that take at least itemSize bytes each: no more than the bytes left
    // could hold.
    size_t count(size_t width, size_t itemSize)
    {
        const std::uint64_t n = number(width);
        if (n > m_rest.size() / itemSize) {
            fail();
            return 0;
        }
        return static_cast<size_t>(n);
    }
    size_t left() const { return m_rest.size(); }

private:
    std::string_view m_rest;
    bool m_ok = true;
};

} // namespace datafiles
