#include "classifierfile.h"

#include "fileerror.h"
#include "safefile.h"
#include "textutil/textutil.h"

#include <cerrno>
#include <new>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

using textutil::SliceView;

namespace datafiles {

void LineSplitter::feed(std::string_view piece)
{
    size_t pos = 0;
    while (!m_ended && pos < piece.size()) {
        const char c = piece[pos];
        if (m_skipLf) {
            m_skipLf = false;
            if (c == '\n') {
                ++pos;
                continue;
            }
        }
        if (c == '\0') {
            // The NUL ends the text; a NUL first of all leaves it empty, with no lines.
            if (!m_atLineStart)
                m_lines.push_back(std::move(m_line));
            m_ended = true;
            return;
        }
        if (c == '\r' || c == '\n') {
            m_lines.push_back(std::move(m_line));
            m_line.clear();
            m_atLineStart = true;
            m_skipLf = c == '\r';
            ++pos;
            continue;
        }
        // The rest of the line up to the next line end or NUL in one go.
        size_t stop = pos;
        while (stop < piece.size() && piece[stop] != '\r' && piece[stop] != '\n' && piece[stop] != '\0')
            ++stop;
        if (m_atLineStart && stop < piece.size()) {
            m_lines.emplace_back(piece.substr(pos, stop - pos)); // the whole line is in this piece
            pos = stop;
            if (piece[pos] == '\0') {
                m_ended = true;
                return;
            }
            m_skipLf = piece[pos] == '\r';
            ++pos;
            continue;
        }
        m_line.append(piece.substr(pos, stop - pos));
        m_atLineStart = false;
        pos = stop;
    }
}

void LineSplitter::finish()
{
    if (!m_ended && !m_atLineStart)
        m_lines.push_back(std::move(m_line));
    m_ended = true;
}

Lines SplitLines(std::string_view data)
{
    Lines lines;
    LineSplitter splitter(lines);
    splitter.feed(data);
    splitter.finish();
    return lines;
}

namespace {

// Reads the file in pieces into lines, up to the first NUL; a shared lock keeps
// cooperating writers out while we read. No buffer of the whole file is needed.
bool ReadLines(const std::string &path, Lines &lines)
{
    int fd = -1;
    if (OpenForReading(path, fd) != OpenOutcome::Opened)
        return false;
    bool ok = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    try {
        LineSplitter splitter(lines);
        std::vector<char> buffer(1 << 16);
        while (ok && !splitter.ended()) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            splitter.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
        }
        splitter.finish();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return ok;
}

} // namespace

Lines LoadClassifier(const std::string &path)
{
    Lines lines;
    try {
        if (!ReadLines(path, lines))
            throw FileError("Cannot open file " + path);
    } catch (const std::bad_alloc &) {
        lines = Lines();
        throw FileError("Not enough memory to read " + path);
    }
    return lines;
}

std::string RegionCode(std::string_view line) { return std::string(SliceView(line, 1, 2)); }
std::string DistrictKey(std::string_view line) { return std::string(SliceView(line, 1, 5)); }
std::string EntryCode(std::string_view line) { return std::string(SliceView(line, 1, 14)); }
std::string EntryName(std::string_view line) { return std::string(SliceView(line, 15, 40)); }

bool IsRegionHeader(std::string_view line)
{
    return SliceView(line, 3, 12) == "000000000000";
}

bool IsDistrictLine(std::string_view s)
{
    return SliceView(s, 6, 9) == "000000000";
}

bool HasAreaSuffix(std::string_view trimmed)
{
    const long n = static_cast<long>(trimmed.size());
    return SliceView(trimmed, n - 2, 3) == "\xF0-\xED" || SliceView(trimmed, n, 1) == "\xE3";
}

} // namespace datafiles
