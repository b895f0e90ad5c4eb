// The kept start, whose file comes from a directory any program of the user can write.
// Any bytes are either refused or give a start that is written back as those very bytes
// (a parts flag other than one reads as no parts, and is written as zero); and the start the
// input's lines give, written, read back and stored, comes back as it was, while every cut
// of its bytes is refused and any one changed byte gives a start by the rule above or none.
//
// Input: the bytes of a kept start, and the text of a classifier.
#include "fuzzsupport.h"

#include "datafiles/classifierentries.h"
#include "datafiles/classifierparts.h"
#include "datafiles/startcache.h"

using namespace datafiles;

namespace {

// Bytes that are a kept start are written back as they are.
void CheckReadOrRefused(std::string_view bytes)
{
    const std::optional<KeptStart> kept = KeptStartFromBytes(bytes);
    if (!kept)
        return;
    const std::optional<std::string> again = StartBytes(*kept);
    FUZZ_CHECK(again);
    if (kept->parts) {
        FUZZ_CHECK(*again == bytes);
    } else {
        // All but the parts flag, which is the last number.
        FUZZ_CHECK(again->size() == bytes.size());
        FUZZ_CHECK(std::string_view(*again).substr(0, bytes.size() - 4) == bytes.substr(0, bytes.size() - 4));
        FUZZ_CHECK(again->substr(again->size() - 4) == std::string(4, '\0'));
    }
    FUZZ_CHECK(KeptStartFromBytes(*again) == kept);
}

// The start a window of the lines' first region would keep, its keys in file order (their
// order does not matter to the file).
KeptStart StartOfLines(const Lines &lines)
{
    KeptStart kept;
    kept.text = TextName(lines);
    kept.query.region = lines.empty() ? std::string() : std::string(RegionCode(lines[0]));
    kept.entries = RegionAndDistrictEntries(lines, kept.query.region);
    for (const std::string_view line : SelectLines(lines, kept.query.region, "", ""))
        kept.keys.push_back(NameOrderKey(line));
    if (lines.size() % 2)
        kept.parts = PartsOfRegions(lines, RegionsShownWith(lines, kept.query.region));
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CheckReadOrRefused(bytes);

    const Lines lines = SplitLines(bytes);
    const KeptStart kept = StartOfLines(lines);
    const std::optional<std::string> written = StartBytes(lines, kept.entries, kept.query, kept.keys, kept.parts);
    FUZZ_CHECK(written);
    FUZZ_CHECK(StartBytes(kept) == written);
    FUZZ_CHECK(KeptStartFromBytes(*written) == kept);

    // Every cut refused, in a few hundred steps at most.
    const size_t step = written->size() / 256 + 1;
    for (size_t cut = fuzzsupport::Hash(bytes) % step; cut < written->size(); cut += step)
        FUZZ_CHECK(!KeptStartFromBytes(std::string_view(*written).substr(0, cut)));
    // One byte changed, at a place and to a value the input chooses.
    if (!written->empty()) {
        std::string changed = *written;
        const uint64_t choice = fuzzsupport::Hash(changed);
        changed[choice % changed.size()] = static_cast<char>(choice >> 56);
        CheckReadOrRefused(changed);
    }

    // Through the file, under the identity of the file, the region and the collation.
    const std::optional<StartCache> cache = StartCache::Locate(fuzzsupport::TempDir(), "okato.spr", "file",
                                                               kept.query.region, "collation");
    FUZZ_CHECK(cache);
    cache->replace(*written);
    FUZZ_CHECK(cache->read() == kept);
    return 0;
}
