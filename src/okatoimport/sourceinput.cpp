#include "sourceinput.h"

#include <cstring>

namespace okatoimport {

SourceInput::SourceInput(std::string_view bytes)
    : m_pos(bytes.data())
    , m_end(bytes.data() + bytes.size())
{
}

SourceInput::SourceInput(std::unique_ptr<SourceStream> stream)
    : m_stream(std::move(stream))
    , m_buffer(kPieceSize)
{
}

bool SourceInput::refill()
{
    if (!m_stream)
        return false;
    const long long n = m_stream->read(m_buffer.data(), m_buffer.size());
    if (n < 0)
        throw ReadFailure {m_stream->lastError()};
    m_pos = m_buffer.data();
    m_end = m_pos + n;
    return n > 0;
}

SourceInput::Line SourceInput::readLine(std::string &line, size_t limit)
{
    bool any = false;
    for (;;) {
        if (m_pos == m_end && !refill())
            return any ? Line::Read : Line::End;
        any = true;
        const size_t available = static_cast<size_t>(m_end - m_pos);
        const void *lf = std::memchr(m_pos, '\n', available);
        const size_t take = lf ? static_cast<size_t>(static_cast<const char *>(lf) - m_pos) : available;
        if (line.size() + take > limit) {
            const size_t room = limit - line.size();
            line.append(m_pos, room);
            m_pos += room;
            return Line::TooLong;
        }
        line.append(m_pos, take);
        m_pos += take;
        if (lf) {
            ++m_pos;
            return Line::Read;
        }
    }
}

} // namespace okatoimport
