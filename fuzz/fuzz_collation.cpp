// The display boundary and the ordering: every byte string comes back unchanged from the
// display and back; the sort keys built from the per-byte table order texts exactly as
// ICU's own comparison does, for the collations the program meets; sorting gives ordered
// output holding the same texts.
//
// Input: texts as FuzzedDataProvider strings (each ends at a backslash followed by any
// byte; two backslashes stand for one). The whole input also goes through the code page.
#include "fuzzsupport.h"

#include "ui/codepage.h"
#include "ui/collator.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <memory>
#include <vector>

using ui::Collator;

namespace {

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

const std::vector<std::unique_ptr<Collator>> &Collators()
{
    static const auto collators = [] {
        std::vector<std::unique_ptr<Collator>> list;
        for (const char *locale : {"ru", "en", "root"}) {
            list.push_back(std::make_unique<Collator>(locale));
            FUZZ_CHECK(list.back()->hasByteTable());
        }
        return list;
    }();
    return collators;
}

void CheckSorted(const Collator &collator, const datafiles::Lines &texts, Collator::Method method)
{
    datafiles::Lines sorted = texts;
    collator.sort(sorted, method);
    for (size_t i = 1; i < sorted.size(); ++i)
        FUZZ_CHECK(collator.compare(sorted[i - 1], sorted[i]) <= 0);
    std::vector<std::string> a = texts.toStrings(), b = sorted.toStrings();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    FUZZ_CHECK(a == b);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Collators();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const std::string whole(reinterpret_cast<const char *>(bytes), size);
    const QString shown = ui::ToDisplay(whole);
    FUZZ_CHECK(shown.size() == static_cast<qsizetype>(whole.size()));
    FUZZ_CHECK(ui::FromUser(shown) == whole);
    for (qsizetype i = 0; i < shown.size(); ++i)
        FUZZ_CHECK(shown.at(i).unicode() == ui::CharOf(static_cast<unsigned char>(whole[static_cast<size_t>(i)])));

    FuzzedDataProvider input(bytes, size);
    datafiles::Lines texts;
    while (input.remaining_bytes() > 0 && texts.size() < 24)
        texts.push_back(input.ConsumeRandomLengthString(size));

    for (const auto &collator : Collators()) {
        std::vector<std::string> keys;
        for (const std::string_view text : texts)
            keys.push_back(collator->sortKey(text));
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i; j < texts.size(); ++j) {
                const int byIcu = Sign(collator->icuCompare(texts[i], texts[j]));
                FUZZ_CHECK(Sign(keys[i].compare(keys[j])) == byIcu);
                FUZZ_CHECK(Sign(collator->icuCompare(texts[j], texts[i])) == -byIcu);
                FUZZ_CHECK(Sign(collator->compare(texts[i], texts[j])) == byIcu);
            }
        }
        CheckSorted(*collator, texts, Collator::Method::SortKeys);
        CheckSorted(*collator, texts, Collator::Method::Compare);
    }
    return 0;
}
