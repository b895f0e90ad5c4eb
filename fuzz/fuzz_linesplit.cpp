// The classifier's line splitter: fed in pieces of any size (empty, 1 byte, a few, all
// split points of a short input) it gives exactly the lines of the whole-buffer split,
// which follows the loading rules written out plainly below; and the file loader gives
// the same lines for a real file that holds the input across its read boundary.
#include "fuzzsupport.h"

#include "datafiles/classifierfile.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using datafiles::Lines;

namespace {

// The loading rules step by step: a line runs up to CR, LF, NUL or the end; CR, then LF,
// after it are skipped; a NUL or the end stops. An empty text has no lines.
Lines ReferenceLines(std::string_view data)
{
    Lines lines;
    if (data.empty())
        return lines;
    size_t pos = 0;
    for (;;) {
        size_t end = pos;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n' && data[end] != '\0')
            ++end;
        lines.emplace_back(data.substr(pos, end - pos));
        pos = end;
        if (pos < data.size() && data[pos] == '\r')
            ++pos;
        if (pos < data.size() && data[pos] == '\n')
            ++pos;
        if (pos >= data.size() || data[pos] == '\0')
            return lines;
    }
}

Lines SplitInPieces(std::string_view data, const std::vector<size_t> &sizes)
{
    Lines lines;
    datafiles::LineSplitter splitter(lines);
    size_t pos = 0;
    for (size_t i = 0; pos < data.size(); ++i) {
        const size_t size = std::min(sizes[i % sizes.size()], data.size() - pos);
        splitter.feed(data.substr(pos, size));
        pos += size;
    }
    splitter.feed({});
    splitter.finish();
    return lines;
}

// Piece sizes mostly tiny, empty ones among them, now and then a long one.
std::vector<size_t> RandomSizes(uint64_t seed, size_t total)
{
    std::vector<size_t> sizes;
    size_t sum = 0;
    while (sum < total || sizes.empty()) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned pick = static_cast<unsigned>(seed >> 59);
        const size_t size = pick < 6 ? 0 : pick < 20 ? pick % 4 : (seed >> 20) % (total + 1);
        sizes.push_back(size);
        sum += size;
    }
    if (sum == 0)
        sizes.push_back(1);
    return sizes;
}

constexpr size_t kReadSize = 1 << 16; // the loader's read size, or a multiple of it

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const std::string_view data(reinterpret_cast<const char *>(bytes), size);
    const Lines whole = datafiles::SplitLines(data);
    FUZZ_CHECK(whole == ReferenceLines(data));

    FUZZ_CHECK(SplitInPieces(data, {1}) == whole);
    FUZZ_CHECK(SplitInPieces(data, {0, 1}) == whole);
    FUZZ_CHECK(SplitInPieces(data, {2, 0, 3}) == whole);
    const uint64_t hash = fuzzsupport::Hash(data);
    for (uint64_t round = 0; round < 3; ++round)
        FUZZ_CHECK(SplitInPieces(data, RandomSizes(hash + round, size)) == whole);
    if (size <= 256) {
        for (size_t split = 0; split <= size; ++split)
            FUZZ_CHECK(SplitInPieces(data, {split, size}) == whole);
    }

    // A file of one filler line, then data: the loader's first read ends just before byte
    // `offset` of data. After the filler's LF the splitter is where it is at the start of
    // a text, but for a leading NUL, which then ends the text without a line.
    const size_t offset = hash % (std::min(size, kReadSize) + 1);
    std::string content;
    Lines expected;
    if (offset < kReadSize) {
        const std::string filler(kReadSize - offset - 1, 'x');
        content = filler + "\n";
        expected.push_back(filler);
    }
    content += data;
    if (content.size() == data.size() || data.empty() || data.front() != '\0')
        expected.insert(expected.end(), whole.begin(), whole.end());
    const std::string path = fuzzsupport::TempDir() + "/okato.spr";
    fuzzsupport::WriteFile(path, content);
    FUZZ_CHECK(datafiles::LoadClassifier(path) == expected);
    return 0;
}
