// Locale-aware, case-insensitive ordering of Windows-1251 texts: the system's own
// comparison in the user's locale, which weighs hyphen and apostrophe nothing.
#pragma once

#include "datafiles/classifierfile.h"

#include <string>
#include <string_view>

namespace ui {

class Collator
{
public:
    // The collator of the user's locale.
    static const Collator &user();

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b) const;
    // A byte string whose plain byte order is the collation order.
    std::string sortKey(std::string_view text) const;
    // Sorts texts into collation order; equal texts may come in any order.
    void sort(datafiles::Lines &texts) const;
    // All that the order depends on, in one line: the user's locale and the version of the
    // system's sorting for it; empty when the system does not tell that version.
    std::string identity() const;
};

} // namespace ui
