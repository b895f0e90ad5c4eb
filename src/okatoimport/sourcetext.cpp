#include "sourcetext.h"

#include "cp1251.h"

#include <algorithm>

namespace okatoimport {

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

void NameBuilder::add(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    if (m_control < 0 && (b < 0x20 || b == 0x7F))
        m_control = b;
    if (byte == ' ') {
        if (m_wordSize > 0) {
            m_lastWordSize = m_wordSize;
            std::copy(m_word, m_word + std::min(m_wordSize, kWordRoom), m_lastWord);
            m_wordSize = 0;
        }
    } else {
        if (!m_started)
            m_first = b;
        m_started = true;
        m_lastNonBlank = b;
        if (m_wordSize < kWordRoom)
            m_word[m_wordSize] = byte;
        if (m_wordSize <= kWordRoom)
            ++m_wordSize;
    }
    if (m_started && m_writtenSize < kNameWidth)
        m_written[m_writtenSize++] = byte;
}

NameTraits NameBuilder::traits() const
{
    NameTraits traits;
    if (!m_started)
        return traits;
    traits.empty = false;
    traits.first = m_first;
    traits.last = m_lastNonBlank;
    const char *word = m_wordSize > 0 ? m_word : m_lastWord;
    const size_t size = m_wordSize > 0 ? m_wordSize : m_lastWordSize;
    if (size <= kWordRoom)
        traits.lastWord = std::string_view(word, size);
    else
        traits.lastWordTooLong = true;
    return traits;
}

namespace {

// Characters that change how a terminal shows the text around them without being seen:
// the C1 controls, the invisible separators and joiners, and the direction marks and
// overrides.
bool IsHiddenControl(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

void AppendHex(std::string &out, const char *prefix, unsigned value, int digits)
{
    static const char hex[] = "0123456789abcdef";
    out += prefix;
    for (int i = digits - 1; i >= 0; --i)
        out += hex[(value >> (4 * i)) & 15];
}

// Appends bytes as shown, at most maxChars characters of what is shown (an escape counts
// as its length); returns whether all were.
bool AppendShown(std::string &out, std::string_view bytes, TextForm form, bool quoting, size_t maxChars)
{
    size_t shown = 0;
    std::string one;
    for (size_t pos = 0; pos < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        char32_t c = 0;
        size_t length = 1;
        bool character = true;
        if (form == TextForm::Utf8) {
            const Utf8Char decoded = DecodeUtf8(bytes, pos);
            character = decoded.length > 0;
            c = character ? decoded.c : 0;
            length = character ? decoded.length : 1;
        } else {
            c = Cp1251ToCodePoint(b);
            character = b < 0x80 || c != 0;
        }
        one.clear();
        size_t width = 1;
        if (!character || c < 0x20 || c == 0x7F) {
            AppendHex(one, "\\x", b, 2);
            width = one.size();
        } else if (IsHiddenControl(c)) {
            AppendHex(one, "\\u", static_cast<unsigned>(c), 4);
            width = one.size();
        } else if (quoting && (c == '"' || c == '\\')) {
            one = {'\\', static_cast<char>(c)};
            width = 2;
        } else {
            AppendUtf8(one, c);
        }
        if (shown + width > maxChars)
            return false;
        out += one;
        shown += width;
        pos += length;
    }
    return true;
}

} // namespace

std::string Quoted(std::string_view bytes, TextForm form)
{
    std::string out = "\"";
    const bool whole = AppendShown(out, bytes, form, true, kQuotedChars);
    out += whole ? "\"" : "...\"";
    return out;
}

std::string Escaped(std::string_view bytes, TextForm form)
{
    std::string out;
    AppendShown(out, bytes, form, false, std::string_view::npos);
    return out;
}

} // namespace okatoimport
