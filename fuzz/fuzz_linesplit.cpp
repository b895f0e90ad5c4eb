// The classifier's line splitter gives exactly the lines of the loading rules written out
// plainly below; and the file loader, which reads in pieces, gives the same lines for a
// real file that holds the input across its read boundary.
#include "fuzzsupport.h"

#include "datafiles/classifierfile.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using datafiles::Lines;

namespace {

// The loading rules step by step: a line runs up to CR, LF, NUL or the end; CR, then LF,
// after it are skipped; a NUL or the end stops. An empty text, or one that starts with a
// NUL, has no lines.
Lines ReferenceLines(std::string_view data)
{
    Lines lines;
    if (data.empty() || data.front() == '\0')
        return lines;
    size_t pos = 0;
    for (;;) {
        size_t end = pos;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n' && data[end] != '\0')
            ++end;
        lines.push_back(data.substr(pos, end - pos));
        pos = end;
        if (pos < data.size() && data[pos] == '\r')
            ++pos;
        if (pos < data.size() && data[pos] == '\n')
            ++pos;
        if (pos >= data.size() || data[pos] == '\0')
            return lines;
    }
}

constexpr size_t kReadSize = 1 << 16; // the loader's read size, or a multiple of it

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const std::string_view data(reinterpret_cast<const char *>(bytes), size);
    const Lines whole = datafiles::SplitLines(data);
    FUZZ_CHECK(whole == ReferenceLines(data));

    const uint64_t hash = fuzzsupport::Hash(data);

    // A file of one filler line, then data: the loader's first read ends just before byte
    // `offset` of data. After the filler's LF the lines are those of data, but for a leading
    // NUL, which ends the text there.
    const size_t offset = hash % (std::min(size, kReadSize) + 1);
    std::string content;
    Lines expected;
    if (offset < kReadSize) {
        const std::string filler(kReadSize - offset - 1, 'x');
        content = filler + "\n";
        expected.push_back(filler);
    }
    content += data;
    for (const std::string_view line : whole)
        expected.push_back(line);
    const std::string path = fuzzsupport::TempDir() + "/okato.spr";
    fuzzsupport::WriteFile(path, content);
    FUZZ_CHECK(datafiles::LoadClassifier(path) == expected);
    return 0;
}
