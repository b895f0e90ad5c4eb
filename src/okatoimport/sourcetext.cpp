#include "sourcetext.h"

#include "cp1251.h"

#include <algorithm>

namespace okatoimport {

size_t LineAt(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

size_t FindControl(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F)
            return i;
    }
    return std::string_view::npos;
}

size_t AppendName(std::string_view name, bool utf8, bool caretIsBlank, std::string &out)
{
    const size_t start = out.size();
    size_t unmappable = 0;
    if (utf8)
        unmappable = AppendUtf8AsCp1251(name, out);
    else
        out.append(name);
    if (caretIsBlank)
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '^', ' ');
    return unmappable;
}

} // namespace okatoimport
