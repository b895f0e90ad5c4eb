// Text primitives on single-byte (Windows-1251) text. Positions count from 1.
// None of them fails or changes its input.
#pragma once

#include <string>
#include <string_view>

namespace textutil {

// The view forms serve hot loops; they point into their argument.
std::string_view SliceView(std::string_view s, long start, long count);
std::string_view TrimView(std::string_view s);

// At most count characters of s from position start (a start below 1 counts as 1).
std::string Slice(std::string_view s, long start, long count);
// s without leading and trailing bytes 0 to 32.
std::string TrimText(std::string_view s);
// Position of the first occurrence of sub in s, byte for byte; 0 when none or sub is empty.
long FindText(std::string_view sub, std::string_view s);
// Latin a-z and Cyrillic а-я raised to upper case; every other byte kept.
std::string UpperCyr(std::string_view s);
// The form in which search and the text filter compare: UpperCyr, and ё and Ё taken as
// Е, since most people write е where the classifier has ё.
std::string FoldForMatch(std::string_view s);

// The match rule of search and of the text filter: wanted occurs in a text when
// FoldForMatch(wanted) occurs anywhere in FoldForMatch(text), byte for byte. An empty
// wanted occurs nowhere. One finder serves a whole scan, folding each text into one buffer.
class MatchFinder
{
public:
    explicit MatchFinder(std::string_view wanted);
    bool foundIn(std::string_view text);

private:
    std::string m_wanted;
    std::string m_folded;
};
// The length of the first line of text, up to its first CR or LF: what a single-line edit
// takes of a paste (a cell of a spreadsheet, a line of a file). For the toolkits' UTF-16 text.
template<typename Char>
std::size_t FirstLineLength(std::basic_string_view<Char> text)
{
    const Char lineEnds[] = {Char('\r'), Char('\n')};
    const std::size_t end = text.find_first_of(lineEnds, 0, 2);
    return end == text.npos ? text.size() : end;
}

// s cut or filled with spaces to exactly width characters.
std::string PadRight(std::string_view s, long width);
// Field n (from 1) of s split at every delim; empty when there is no such field.
std::string FieldAt(std::string_view s, long n, char delim);

} // namespace textutil
