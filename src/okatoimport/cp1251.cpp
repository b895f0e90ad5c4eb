#include "cp1251.h"

#include <array>

namespace okatoimport {

namespace {

// The upper half of the code page, 0x80 to 0xFF, a row of eight bytes a line.
// clang-format off
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

// The bytes of U+0400 to U+045F (the Cyrillic block the code page draws on), 0 for none.
constexpr std::array<unsigned char, 0x60> MakeCyrillicBytes()
{
    std::array<unsigned char, 0x60> bytes {};
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] >= 0x0400 && kUpperHalf[i] < 0x0460)
            bytes[kUpperHalf[i] - 0x0400] = static_cast<unsigned char>(0x80 + i);
    return bytes;
}
constexpr std::array<unsigned char, 0x60> kCyrillicBytes = MakeCyrillicBytes();

} // namespace

char32_t Cp1251ToCodePoint(unsigned char b)
{
    return b < 0x80 ? char32_t(b) : char32_t(kUpperHalf[b - 0x80]);
}

int CodePointToCp1251(char32_t c)
{
    if (c < 0x80)
        return static_cast<int>(c);
    if (c >= 0x0400 && c < 0x0460)
        return kCyrillicBytes[c - 0x0400] ? kCyrillicBytes[c - 0x0400] : -1;
    // The few others: punctuation, signs and the no-break space.
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == c && c != 0)
            return 0x80 + i;
    return -1;
}

bool IsCp1251Lower(unsigned char b)
{
    if ((b >= 'a' && b <= 'z') || b >= 0xE0)
        return true;
    // The other lowercase letters, eight to a line.
    // clang-format off
    switch (b) {
    case 0x83: case 0x90: case 0x9A: case 0x9C: case 0x9D: case 0x9E: case 0x9F: case 0xA2:
    case 0xB3: case 0xB4: case 0xB5: case 0xB8: case 0xBA: case 0xBC: case 0xBE: case 0xBF:
        return true;
    default:
        return false;
    }
    // clang-format on
}

Utf8Char DecodeUtf8(std::string_view text, size_t pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1};
    size_t length;
    char32_t c;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() - pos < length)
        return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

size_t FindInvalidUtf8(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        // Runs of ASCII, the bulk of a source, eight bytes at a time.
        while (text.size() - pos >= 8) {
            unsigned long long word = 0;
            for (int i = 0; i < 8; ++i)
                word |= static_cast<unsigned long long>(static_cast<unsigned char>(text[pos + i])) << (8 * i);
            if (word & 0x8080808080808080ull)
                break;
            pos += 8;
        }
        if (pos == text.size())
            break;
        const Utf8Char ch = DecodeUtf8(text, pos);
        if (ch.length == 0)
            return pos;
        pos += ch.length;
    }
    return std::string_view::npos;
}

size_t AppendUtf8AsCp1251(std::string_view utf8, std::string &out)
{
    size_t unmappable = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        const Utf8Char ch = DecodeUtf8(utf8, pos);
        if (ch.length == 0) { // not expected of checked text; one byte, one '?'
            out += '?';
            ++unmappable;
            ++pos;
            continue;
        }
        const int b = CodePointToCp1251(ch.c);
        if (b < 0)
            ++unmappable;
        out += b < 0 ? '?' : static_cast<char>(b);
        pos += ch.length;
    }
    return unmappable;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (const char byte : cp1251) {
        char32_t c = Cp1251ToCodePoint(static_cast<unsigned char>(byte));
        if (c == 0 && byte != 0)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace okatoimport
