// The three kinds of text that cross from the core to the windows and back, each a type of
// its own so that passing one where another is wanted does not compile: Windows-1251 text
// (the classifier's and what the user types), UTF-8 text (the program's own captions and
// messages) and path bytes (as the file system takes them: Windows-1251 on Windows, any
// bytes on Linux). Each holds or views the same bytes as a std::string would; the core and
// each toolkit keep plain strings inside and wrap them where they hand them over.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace textutil {

// What the program's source says in a string literal is UTF-8, so a literal may stand for
// UTF-8 text without saying so (a character array, not a pointer: the bytes of a string's
// c_str() are whatever that string held); every other kind is made explicitly.
struct Cp1251Kind
{
    static constexpr bool kFromLiteral = false;
};
struct Utf8Kind
{
    static constexpr bool kFromLiteral = true;
};
struct PathKind
{
    static constexpr bool kFromLiteral = false;
};

// Bytes of one kind, viewed: as cheap to pass as a std::string_view.
template<typename Kind>
class TextView
{
public:
    constexpr TextView() = default;
    constexpr explicit TextView(std::string_view bytes) noexcept
        : m_bytes(bytes)
    {
    }
    template<std::size_t N>
    constexpr TextView(const char (&literal)[N]) noexcept requires(Kind::kFromLiteral)
        : m_bytes(literal)
    {
    }

    constexpr std::string_view bytes() const noexcept { return m_bytes; }
    constexpr bool empty() const noexcept { return m_bytes.empty(); }
    constexpr std::size_t size() const noexcept { return m_bytes.size(); }

    friend constexpr bool operator==(TextView, TextView) = default;

private:
    std::string_view m_bytes;
};

// Bytes of one kind, owned; moves are as cheap as a std::string's.
template<typename Kind>
class Text
{
public:
    Text() = default;
    explicit Text(std::string bytes) noexcept
        : m_bytes(std::move(bytes))
    {
    }
    explicit Text(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    explicit Text(TextView<Kind> text)
        : m_bytes(text.bytes())
    {
    }
    template<std::size_t N>
    Text(const char (&literal)[N]) requires(Kind::kFromLiteral)
        : m_bytes(literal)
    {
    }
    explicit Text(const char *bytes)
        : m_bytes(bytes)
    {
    }

    const std::string &bytes() const &noexcept { return m_bytes; }
    std::string bytes() &&noexcept { return std::move(m_bytes); }
    std::string_view view() const noexcept { return m_bytes; }
    bool empty() const noexcept { return m_bytes.empty(); }
    std::size_t size() const noexcept { return m_bytes.size(); }

    operator TextView<Kind>() const noexcept { return TextView<Kind>(m_bytes); }

    friend bool operator==(const Text &, const Text &) = default;
    friend std::strong_ordering operator<=>(const Text &, const Text &) = default;

private:
    std::string m_bytes;
};

using Cp1251Text = Text<Cp1251Kind>;
using Cp1251View = TextView<Cp1251Kind>;
using Utf8Text = Text<Utf8Kind>;
using Utf8View = TextView<Utf8Kind>;
using PathBytes = Text<PathKind>;
using PathView = TextView<PathKind>;

} // namespace textutil
