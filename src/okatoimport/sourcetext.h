// What the CSV and JSON readers share: the checks and conversion of a name, a name taken in
// piece by piece without keeping more of it than is written, and the bytes of a source as
// the messages show them.
#pragma once

#include "classifierrows.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace okatoimport {

// The first control character (below a blank, or DEL) in text, or npos. A name with one
// cannot be a line of the classifier file.
size_t FindControl(std::string_view text);

// Appends name to out in Windows-1251: converted from UTF-8 when utf8 is set, copied
// otherwise; '^' becomes a blank when caretIsBlank is set. Returns the count of characters
// written as '?'.
size_t AppendName(std::string_view name, bool utf8, bool caretIsBlank, std::string &out);

// A name in Windows-1251 byte by byte: it keeps the bytes that are written (the first 40
// after the leading blanks) and what the type mark looks at, nothing else, so that a name of
// any length costs the same.
class NameBuilder
{
public:
    void add(char byte);
    void add(std::string_view bytes)
    {
        for (const char c : bytes)
            add(c);
    }
    void countUnmappable() { ++m_unmappable; }

    // The first control character (below a blank, or DEL), or -1.
    int control() const { return m_control; }
    size_t unmappable() const { return m_unmappable; }
    std::string_view written() const { return {m_written, m_writtenSize}; }
    // The name's traits, blanks at both ends dropped.
    NameTraits traits() const;

private:
    static constexpr size_t kWordRoom = 8; // longer than any word the mark looks for
    char m_written[kNameWidth];
    size_t m_writtenSize = 0;
    bool m_started = false; // a byte other than a blank has come
    unsigned char m_first = 0;
    unsigned char m_lastNonBlank = 0;
    char m_word[kWordRoom];
    size_t m_wordSize = 0; // the word being read; more than kWordRoom: too long to matter
    char m_lastWord[kWordRoom];
    size_t m_lastWordSize = 0;
    int m_control = -1;
    size_t m_unmappable = 0;
};

// How bytes from a source are read for a message.
enum class TextForm { Utf8, Cp1251 };

// Bytes from a source as a message quotes them: in double quotes, cut to kQuotedChars
// characters as shown (an escape counts as its length) with "..." before the closing quote; a quote and a backslash
// escaped with a backslash, control characters (C0, DEL, C1 and the invisible ones that reorder or hide text) as \xNN
// or \uNNNN, and bytes that are no character of form as \xNN. The result is UTF-8 without any control character,
// whatever the bytes.
inline constexpr size_t kQuotedChars = 60;
std::string Quoted(std::string_view bytes, TextForm form);

// A path or other text shown as it is, not quoted: only control characters and bytes that
// are no character of form are escaped, as Quoted does.
std::string Escaped(std::string_view bytes, TextForm form);

} // namespace okatoimport
