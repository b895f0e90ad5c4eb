// Sorting texts by keys whose plain byte order is the order wanted (collation keys): each
// text's key built once, a text equal to the one before it sharing that one's, so that a
// long run of equal lines costs one key; then a sort that compares each key's first eight
// bytes as one number and reads the keys themselves only where those are equal. Every
// comparison gives what comparing the whole keys gives, so the texts come in the order a
// sort of their indexes by whole keys gives them, equal keys included.
#pragma once

#include "linelist.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace datafiles {

// A key's first eight bytes as one number in the keys' byte order, a shorter key padded with
// zeros: two keys whose heads differ are ordered as their heads are.
inline uint64_t KeyHead(std::string_view key)
{
    uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return head;
}

// Sorts texts by the keys appendKey(out, text) appends to out, building them in keys (which
// may have room reserved for them). A run of equal texts is one text here, sorted with its
// count. Memory beyond the keys: 8 bytes a run, as for the indexes alone, and 8 bytes a key
// for its head.
template<class AppendKey>
void SortByKeys(LineList &texts, LineList &keys, AppendKey appendKey)
{
    const size_t runs = texts.runCount();
    std::vector<uint32_t> keyOf(runs);
    std::vector<uint64_t> heads;
    for (size_t r = 0; r < runs; ++r) {
        const std::string_view text = texts.run(r);
        if (r == 0 || text != texts.run(r - 1)) {
            // Equal keys in a row are one run of keys, with one head.
            const size_t before = keys.runCount();
            keys.appendBuilt([&appendKey, text](LineBuffer &out) { appendKey(out, text); });
            if (keys.runCount() != before)
                heads.push_back(KeyHead(keys.back()));
        }
        keyOf[r] = static_cast<uint32_t>(keys.runCount() - 1);
    }
    std::vector<uint32_t> order(runs);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const uint32_t keyA = keyOf[a], keyB = keyOf[b];
        if (keyA == keyB) // equal texts in a row: one key
            return false;
        if (heads[keyA] != heads[keyB])
            return heads[keyA] < heads[keyB];
        return keys.run(keyA) < keys.run(keyB);
    });
    texts.reorder(order);
}

} // namespace datafiles
