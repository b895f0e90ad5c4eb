// The bytes of one source, read in pieces of a fixed size: a file of any size, a pipe or
// standard input costs the same memory, and a reader stops at the first thing it cannot use
// without reading the rest.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace okatoimport {

// Where the pieces come from: an open file, pipe or device (sourcefiles_*.cpp).
class SourceStream
{
public:
    virtual ~SourceStream() = default;
    // At most size bytes into buffer: how many, 0 at the end, -1 on a failure.
    virtual long long read(char *buffer, size_t size) = 0;
    // The system's error code of the last failure.
    virtual int lastError() const = 0;
};

// A read that failed part-way, with the system's error code.
struct ReadFailure
{
    int systemError;
};

class SourceInput
{
public:
    static constexpr size_t kPieceSize = 1 << 16;

    // The bytes themselves (they must outlive the input).
    explicit SourceInput(std::string_view bytes);
    explicit SourceInput(std::unique_ptr<SourceStream> stream);

    // The next byte, or -1 at the end. Throws ReadFailure.
    int get()
    {
        if (m_pos == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(*m_pos++);
    }
    int peek()
    {
        if (m_pos == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(*m_pos);
    }

    // The next line without its LF, appended to line. End: no byte was left; TooLong: line
    // holds limit bytes of a line that goes on (the rest is not read).
    enum class Line { Read, End, TooLong };
    Line readLine(std::string &line, size_t limit);

private:
    bool refill();

    std::unique_ptr<SourceStream> m_stream;
    std::vector<char> m_buffer;
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
};

} // namespace okatoimport
