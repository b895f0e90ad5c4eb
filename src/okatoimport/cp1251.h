// Windows-1251 and UTF-8: the exact mapping of the code page, for the import (which reads
// UTF-8 sources) and for its summary (which shows names as UTF-8).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace okatoimport {

// The character of byte b, or 0 for the one byte Windows-1251 leaves unassigned (0x98).
char32_t Cp1251ToCodePoint(unsigned char b);

// The byte of character c, or -1 when Windows-1251 cannot hold it.
int CodePointToCp1251(char32_t c);

// Whether byte b is a lowercase letter of Windows-1251 (Latin, Cyrillic and the other
// letters of its upper half).
bool IsCp1251Lower(unsigned char b);

// Decodes one well-formed UTF-8 sequence at text[pos]: the character and its length, or a
// length of 0 for an ill-formed one (a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, or cut off by the end).
struct Utf8Char
{
    char32_t c;
    size_t length;
};
Utf8Char DecodeUtf8(std::string_view text, size_t pos);

// The offset of the first byte that is not part of well-formed UTF-8, or npos when the
// whole text is well-formed.
size_t FindInvalidUtf8(std::string_view text);

// Appends well-formed UTF-8 text as Windows-1251 to out; a character that Windows-1251
// cannot hold becomes '?'. Returns how many did.
size_t AppendUtf8AsCp1251(std::string_view utf8, std::string &out);

// Appends character c (at most U+10FFFF) to out in UTF-8.
void AppendUtf8(std::string &out, char32_t c);

// Windows-1251 text as UTF-8; the unassigned byte 0x98 becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

} // namespace okatoimport
