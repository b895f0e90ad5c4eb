#include "classifierfile.h"

#include "fileerror.h"
#include "safefile.h"
#include "textutil/textutil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(_WIN32) && defined(__SSE2__)
#include <emmintrin.h>
#endif

using textutil::SliceView;

namespace datafiles {

namespace {

// The first NUL of the n bytes at p, or null. A text is searched for it whole, and under
// Wine the Windows C library looks at one byte at a time: 12 ms over the national
// classifier, at every start. There sixteen bytes are compared at once, and the C library
// takes only the last few.
const char *FindNul(const char *p, size_t n)
{
    // An empty view may have no bytes at all behind it, which memchr must not be given.
    if (n == 0)
        return nullptr;
#if defined(_WIN32) && defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; n >= 16; p += 16, n -= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))))
            return p + __builtin_ctz(nuls);
    }
#endif
    return static_cast<const char *>(std::memchr(p, '\0', n));
}

} // namespace

Lines SplitLines(std::string_view data)
{
    const char *const nul = FindNul(data.data(), data.size());
    const std::string_view text = nul ? data.substr(0, static_cast<size_t>(nul - data.data())) : data;
    return SplitText(LineBuffer(text.data(), text.size()));
}

namespace {

// The first CR or LF at or after p, or end. A classifier's lines are short: over a line's
// first 64 bytes, eight bytes are looked at together while a word holds neither (a byte
// equals CR or LF exactly when that byte of the word XOR the byte repeated is zero, which
// the subtraction below finds without false alarms), then byte by byte within the word
// that does. A longer line is searched by the C library, window by window, so that the
// search for one kind of line end never runs on past the other: each byte is looked at a
// few times at most, and a split stays linear whatever ends the lines, with no call to the
// library for a short line.
const char *FirstLineEnd(const char *p, const char *end)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    constexpr ptrdiff_t kShortLine = 64;
    constexpr size_t kWindow = 4096;
    const char *const shortEnd = end - p > kShortLine ? p + kShortLine : end;
    while (shortEnd - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t cr = word ^ (kOnes * '\r');
        const uint64_t lf = word ^ (kOnes * '\n');
        if ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs)
            break;
        p += 8;
    }
    for (; p != shortEnd; ++p) {
        if (*p == '\r' || *p == '\n')
            return p;
    }
    while (p != end) {
        const size_t n = std::min(kWindow, static_cast<size_t>(end - p));
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', n));
        const auto *lf = static_cast<const char *>(std::memchr(p, '\n', cr ? static_cast<size_t>(cr - p) : n));
        if (lf)
            return lf;
        if (cr)
            return cr;
        p += n;
    }
    return end;
}

} // namespace

Lines SplitText(LineBuffer text)
{
    if (text.size() > LineList::kMaxTextSize)
        throw std::bad_alloc();
    // Room for the views of lines of 32 bytes on average: real classifiers' lines are longer,
    // and room never filled is never touched. Counting the line ends first would take
    // another pass over the text. Equal lines in a row take one view (a file of line ends
    // one in all), so the room is seldom filled.
    const size_t size = text.size();
    Lines lines(std::move(text));
    lines.reserveRuns(size / 32 + 1);
    SplitInto(lines, 0, size);
    return lines;
}

void SplitInto(Lines &lines, size_t from, size_t to)
{
    const char *const begin = lines.text().data();
    const char *const end = begin + to;
    const char *p = begin + from;
    while (p != end) {
        // Every line but the last ends in a CR or an LF, so when the room runs out, the line
        // ends still ahead bound the lines still to come.
        if (lines.runCount() == lines.runCapacity())
            lines.reserveRuns(
                lines.runCount()
                + static_cast<size_t>(std::count_if(p, end, [](char c) { return c == '\n' || c == '\r'; })) + 1);
        // The line runs to the first CR or LF.
        const char *stop = FirstLineEnd(p, end);
        lines.addLineOf(static_cast<size_t>(p - begin), static_cast<size_t>(stop - p));
        p = stop;
        if (p != end && *p == '\r')
            ++p;
        if (p != end && *p == '\n')
            ++p;
    }
}

namespace {

enum class ReadOutcome { Read, CannotOpen, TooLarge, Stopped };

// Reads the file in pieces up to its first NUL into text, stopping with TooLarge as soon as
// that text would pass limit bytes, and with Stopped when progress says so; while we read,
// others may read the file but not write it.
ReadOutcome ReadText(const std::string &path, LineBuffer &text, size_t limit, const ReadProgress &progress)
{
    InputFile file;
    if (file.open(path, InputFile::Sharing::ReadOnly) != OpenOutcome::Opened)
        return ReadOutcome::CannotOpen;
    // The size is a hint for the buffer and the progress, never trusted further: a sparse
    // file may claim far more than its text, which ends at the first NUL.
    const std::uint64_t size = file.sizeHint();
    std::uint64_t read = 0;
    if (size)
        text.reserve(static_cast<size_t>(std::min<std::uint64_t>({size, std::uint64_t(1) << 28, limit})) + 1);
    std::vector<char> piece(kReadPieceSize);
    ReadOutcome outcome = ReadOutcome::Read;
    for (;;) {
        const long long n = file.read(piece.data(), piece.size());
        if (n < 0)
            outcome = ReadOutcome::CannotOpen;
        if (n <= 0)
            break;
        const char *const nul = FindNul(piece.data(), static_cast<size_t>(n));
        const size_t take = nul ? static_cast<size_t>(nul - piece.data()) : static_cast<size_t>(n);
        if (take > limit - text.size()) {
            outcome = ReadOutcome::TooLarge;
            break;
        }
        text.append(piece.data(), take);
        if (nul)
            break;
        read += static_cast<std::uint64_t>(n);
        if (progress && !progress(read, std::max(size, read))) {
            outcome = ReadOutcome::Stopped;
            break;
        }
    }
    if (outcome == ReadOutcome::TooLarge || outcome == ReadOutcome::Stopped) {
        text = LineBuffer();
        return outcome;
    }
    // A hint much larger than the text (a sparse file) is given back.
    if (text.capacity() > 2 * text.size() + kReadPieceSize)
        text.shrink_to_fit();
    return outcome;
}

} // namespace

Lines LoadClassifier(const std::string &path)
{
    return LoadClassifier(path, LineList::kMaxTextSize);
}

Lines LoadClassifier(const std::string &path, size_t textLimit)
{
    return LoadClassifier(path, textLimit, ReadProgress());
}

Lines LoadClassifier(const std::string &path, const ReadProgress &progress)
{
    return LoadClassifier(path, LineList::kMaxTextSize, progress);
}

Lines LoadClassifier(const std::string &path, size_t textLimit, const ReadProgress &progress)
{
    try {
        LineBuffer text;
        switch (ReadText(path, text, std::min(textLimit, LineList::kMaxTextSize), progress)) {
        case ReadOutcome::CannotOpen:
            throw FileError("Cannot open file " + path);
        case ReadOutcome::TooLarge:
            throw FileError("File too large to read " + path);
        case ReadOutcome::Stopped:
            throw ReadStopped();
        case ReadOutcome::Read:
            break;
        }
        return SplitText(std::move(text));
    } catch (const std::bad_alloc &) {
        throw FileError("Not enough memory to read " + path);
    }
}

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
