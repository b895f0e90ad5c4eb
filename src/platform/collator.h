// Locale-aware, case-insensitive ordering of Windows-1251 texts: the user's collation
// at secondary strength, with hyphen and apostrophe weighing nothing.
#pragma once

#include "datafiles/classifierfile.h"

#include <string>
#include <string_view>

struct UCollator;

namespace platform {

class Collator
{
public:
    // The collator of the user's locale; a C or POSIX locale falls back to Russian.
    static const Collator &user();

    explicit Collator(const char *locale);
    ~Collator();
    Collator(const Collator &) = delete;
    Collator &operator=(const Collator &) = delete;

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b) const;
    // A byte string whose plain byte order is the collation order.
    std::string sortKey(std::string_view text) const;

    enum class Method { SortKeys, Compare };
    // Sorts texts into collation order; equal texts may come in any order.
    void sort(datafiles::Lines &texts, Method method = Method::SortKeys) const;

private:
    UCollator *m_collator = nullptr;
};

} // namespace platform
