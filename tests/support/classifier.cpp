#include "classifier.h"

#include <stdexcept>

namespace testsupport {

namespace {

struct Entry
{
    std::string_view code, name, tail;
};

// Regions 46 and 45 with districts, a town of region 46 and streets below both; two more
// regions for the region list.
constexpr Entry kEntries[] = {
    {"46000000000000", "Московская область", ""},
    {"46202000000000", "Волоколамский район", " р-н"},
    {"46202501000000", "г Волоколамск", ""},
    {"46202804004000", "д Александровка", ""},
    {"46241000000000", "Дубна", " г"},
    {"46241501000000", "ул Берёзовая (часть)", ""},
    {"46000501000000", "г Окружной", ""},
    {"45000000000000", "Город Москва", ""},
    {"45263000000000", "Восточный", ""},
    {"79000000000000", "Республика Адыгея (Адыгея)", ""},
    {"01000000000000", "Алтайский край", ""},
};

} // namespace

std::string Cp1251(std::string_view utf8)
{
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        if ((c & 0xE0) != 0xC0 || i + 1 == utf8.size())
            throw std::invalid_argument("not ASCII or Cyrillic: " + std::string(utf8));
        const unsigned code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (code >= 0x410 && code <= 0x44F)
            bytes += char(0xC0 + (code - 0x410));
        else if (code == 0x401) // Ё
            bytes += char(0xA8);
        else if (code == 0x451) // ё
            bytes += char(0xB8);
        else
            throw std::invalid_argument("not ASCII or Cyrillic: " + std::string(utf8));
    }
    return bytes;
}

std::string ClassifierLine(const std::string &code, std::string_view name, std::string_view tail)
{
    std::string line = code + Cp1251(name);
    if (line.size() < 54)
        line.resize(54, ' ');
    return line + Cp1251(tail);
}

std::vector<std::string> Classifier(std::initializer_list<std::string_view> codes)
{
    std::vector<std::string> lines;
    for (const std::string_view code : codes) {
        const Entry *found = nullptr;
        for (const Entry &entry : kEntries) {
            if (entry.code == code)
                found = &entry;
        }
        if (!found)
            throw std::invalid_argument("no such fixture entry: " + std::string(code));
        lines.push_back(ClassifierLine(std::string(found->code), found->name, found->tail));
    }
    return lines;
}

} // namespace testsupport
