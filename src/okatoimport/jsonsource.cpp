#include "jsonsource.h"

#include "cp1251.h"
#include "sourcetext.h"

#include <vector>

namespace okatoimport {

namespace {

// Of a code, enough for a message to quote it cut to its length.
constexpr size_t kCodeRoom = 4 * kQuotedChars + 4;

class JsonReader
{
public:
    JsonReader(SourceInput &input, const JsonStart &start, const SourceName &source, ClassifierRows &rows)
        : m_in(input)
        , m_source(source)
        , m_say(source.language)
        , m_rows(rows)
        , m_line(start.line)
        , m_column(start.column)
    {
    }

    void read()
    {
        blanks();
        if (m_in.peek() != '[') {
            if (m_in.peek() == '{' || IsValueStart(m_in.peek()))
                fail(say("not an array of {\"code\", \"name\"} objects", "не массив объектов {\"code\", \"name\"}"));
            unexpected("value", "'[', '{', or a literal");
        }
        next();
        blanks();
        if (m_in.peek() == ']') {
            next();
        } else {
            for (;;) {
                blanks();
                const int c = m_in.peek();
                if (c == '{') {
                    entry();
                } else {
                    const std::string what = kind(c);
                    if (c != '[')
                        skipValue();
                    fail(say(
                        "entry " + std::to_string(m_entry + 1) + " is " + what + ", not a {\"code\", \"name\"} object",
                        "запись " + std::to_string(m_entry + 1) + " - " + what + ", а не объект {\"code\", \"name\"}"));
                }
                blanks();
                const int after = m_in.peek();
                if (after == ']') {
                    next();
                    break;
                }
                if (after != ',')
                    unexpected("array", "']'");
                next();
            }
        }
        blanks();
        if (m_in.peek() >= 0)
            unexpected("value", "end of input");
        if (m_entry == 0)
            throw ErrorAt(m_source, 1, say("no rows: the array is empty", "нет строк данных: массив пуст"));
    }

private:
    enum class Key { Code, Name, Other };
    // Where a string's characters go.
    enum class Sink { Discard, Key, Code, Name };

    std::string say(std::string english, std::string russian) const
    {
        return Say(m_say, std::move(english), std::move(russian));
    }

    int next()
    {
        const int c = m_in.get();
        if (c == '\n') {
            ++m_line;
            m_column = 0;
        } else if (c >= 0) {
            ++m_column;
        }
        return c;
    }

    void blanks()
    {
        for (int c = m_in.peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = m_in.peek())
            next();
    }

    [[noreturn]] void fail(const std::string &what) const { throw ErrorAt(m_source, m_line, what); }

    [[noreturn]] void syntax(const std::string &what) const
    {
        fail(say("not valid JSON: column ", "не JSON: столбец ") + std::to_string(m_column) + ": " + what);
    }

    static bool IsValueStart(int c)
    {
        return c == '"' || c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n' || c == '['
            || c == '{';
    }

    // Reads the token that is there and says it was not what was expected.
    [[noreturn]] void unexpected(const char *parsing, const char *expected)
    {
        const int c = m_in.peek();
        std::string token;
        switch (c) {
        case -1:
            token = "end of input";
            break;
        case '"':
            string(Sink::Discard);
            token = "string literal";
            break;
        case '[':
        case ']':
        case '{':
        case '}':
        case ':':
        case ',':
            next();
            token = std::string("'") + static_cast<char>(c) + "'";
            break;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                number();
                token = "number literal";
            } else if (c == 't' || c == 'f' || c == 'n') {
                token = std::string(literal()) + " literal";
            } else {
                next();
                syntax(say("unexpected character ", "неожиданный символ ")
                       + Quoted(std::string(1, static_cast<char>(c)), TextForm::Utf8));
            }
        }
        syntax(std::string("syntax error while parsing ") + parsing + " - unexpected " + token + "; expected "
               + expected);
    }

    // What a value that begins with c is, for a message.
    std::string kind(int c) const
    {
        switch (c) {
        case '"':
            return say("a string", "строка");
        case '[':
            return say("an array", "массив");
        case '{':
            return say("an object", "объект");
        case 't':
        case 'f':
            return say("true or false", "true или false");
        case 'n':
            return "null";
        default:
            return say("a number", "число");
        }
    }

    const char *literal()
    {
        const int c = m_in.peek();
        const char *word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        for (const char *p = word; *p; ++p)
            if (next() != *p)
                syntax(say("invalid literal", "неверный литерал"));
        return word;
    }

    void number()
    {
        const auto digits = [&](bool required) {
            bool any = false;
            while (m_in.peek() >= '0' && m_in.peek() <= '9') {
                next();
                any = true;
            }
            if (required && !any)
                syntax(say("invalid number", "неверное число"));
        };
        if (m_in.peek() == '-')
            next();
        if (m_in.peek() == '0')
            next();
        else
            digits(true);
        if (m_in.peek() == '.') {
            next();
            digits(true);
        }
        if (m_in.peek() == 'e' || m_in.peek() == 'E') {
            next();
            if (m_in.peek() == '+' || m_in.peek() == '-')
                next();
            digits(true);
        }
    }

    unsigned hex4()
    {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = next();
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                syntax(say("invalid string: '\\u' must be followed by 4 hex digits",
                           "неверная строка: после '\\u' должны быть 4 шестнадцатеричные цифры"));
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    }

    // One character of a string, or -1 at its closing quote.
    long character()
    {
        const int c = next();
        if (c < 0)
            syntax(say("invalid string: missing closing quote", "неверная строка: нет закрывающей кавычки"));
        if (c == '"')
            return -1;
        if (c < 0x20)
            syntax(say("invalid string: a control character (" + std::to_string(c) + ") must be escaped",
                       "неверная строка: управляющий символ (" + std::to_string(c) + ") должен быть экранирован"));
        if (c == '\\') {
            switch (next()) {
            case '"':
                return '"';
            case '\\':
                return '\\';
            case '/':
                return '/';
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case 'u': {
                const unsigned first = hex4();
                if (first >= 0xDC00 && first <= 0xDFFF)
                    syntax(say("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF",
                               "неверная строка: суррогат U+DC00..U+DFFF без U+D800..U+DBFF перед ним"));
                if (first < 0xD800 || first > 0xDBFF)
                    return static_cast<long>(first);
                if (next() != '\\' || next() != 'u')
                    syntax(say("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF",
                               "неверная строка: суррогат U+D800..U+DBFF без U+DC00..U+DFFF после него"));
                const unsigned second = hex4();
                if (second < 0xDC00 || second > 0xDFFF)
                    syntax(say("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF",
                               "неверная строка: суррогат U+D800..U+DBFF без U+DC00..U+DFFF после него"));
                return static_cast<long>(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
            }
            default:
                syntax(say("invalid string: forbidden character after backslash",
                           "неверная строка: недопустимый символ после обратной косой черты"));
            }
        }
        if (c < 0x80)
            return c;
        // A UTF-8 sequence: its lead byte tells its length, DecodeUtf8 the rest.
        char bytes[4] = {static_cast<char>(c)};
        const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        size_t have = 1;
        while (have < length && (m_in.peek() & 0xC0) == 0x80 && m_in.peek() >= 0)
            bytes[have++] = static_cast<char>(next());
        const Utf8Char decoded = have == length ? DecodeUtf8(std::string_view(bytes, have), 0) : Utf8Char {0, 0};
        if (decoded.length == 0)
            syntax(say("invalid string: ill-formed UTF-8 byte", "неверная строка: байт вне UTF-8"));
        return static_cast<long>(decoded.c);
    }

    // Reads a string from its opening quote into sink.
    void string(Sink sink)
    {
        next(); // the opening quote
        for (long c = character(); c >= 0; c = character()) {
            switch (sink) {
            case Sink::Discard:
                break;
            case Sink::Key:
                if (m_keyBytes.size() <= 4)
                    AppendUtf8(m_keyBytes, static_cast<char32_t>(c));
                break;
            case Sink::Code:
                if (m_code.size() < kCodeRoom)
                    AppendUtf8(m_code, static_cast<char32_t>(c));
                ++m_codeLength;
                break;
            case Sink::Name: {
                const int b = CodePointToCp1251(static_cast<char32_t>(c));
                if (b < 0)
                    m_name.countUnmappable();
                m_name.add(b < 0 ? '?' : static_cast<char>(b));
                break;
            }
            }
        }
    }

    // Skips one whole value of any depth, checking it as it goes.
    void skipValue()
    {
        std::vector<bool> open; // for each container the value is in: whether it is an object
        for (;;) {
            blanks();
            const int c = m_in.peek();
            bool done = true;
            if (c == '{' || c == '[') {
                next();
                blanks();
                if (m_in.peek() == (c == '{' ? '}' : ']')) {
                    next();
                } else {
                    open.push_back(c == '{');
                    if (c == '{')
                        keyAndColon(Sink::Discard);
                    done = false;
                }
            } else if (c == '"') {
                string(Sink::Discard);
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                number();
            } else if (c == 't' || c == 'f' || c == 'n') {
                literal();
            } else {
                unexpected("value", "'[', '{', or a literal");
            }
            // After a value: the containers it closes, then the next value.
            while (done && !open.empty()) {
                blanks();
                const int after = m_in.peek();
                if (after == (open.back() ? '}' : ']')) {
                    next();
                    open.pop_back();
                } else if (after == ',') {
                    next();
                    if (open.back())
                        keyAndColon(Sink::Discard);
                    done = false;
                } else {
                    unexpected(open.back() ? "object" : "array", open.back() ? "'}'" : "']'");
                }
            }
            if (done)
                return;
        }
    }

    // An object's key and the colon after it.
    void keyAndColon(Sink sink)
    {
        blanks();
        if (m_in.peek() != '"')
            unexpected("object key", "string literal");
        m_keyBytes.clear();
        string(sink);
        blanks();
        if (m_in.peek() != ':')
            unexpected("object separator", "':'");
        next();
    }

    void entry()
    {
        next(); // '{'
        ++m_entry;
        const std::string entry = say("entry ", "запись ") + std::to_string(m_entry);
        bool hasCode = false, hasName = false;
        m_code.clear();
        m_codeLength = 0;
        m_name = NameBuilder();
        blanks();
        if (m_in.peek() == '}') {
            next();
        } else {
            for (;;) {
                keyAndColon(Sink::Key);
                const Key key = m_keyBytes == "code" ? Key::Code : m_keyBytes == "name" ? Key::Name : Key::Other;
                blanks();
                if (key == Key::Other) {
                    skipValue();
                } else {
                    const char *keyName = key == Key::Code ? "code" : "name";
                    bool &has = key == Key::Code ? hasCode : hasName;
                    if (has)
                        fail(say(entry + " has two \"" + keyName + "\" keys",
                                 entry + ": два ключа \"" + keyName + "\""));
                    has = true;
                    const int c = m_in.peek();
                    if (c != '"') {
                        const std::string what = kind(c);
                        if (c != '[' && c != '{')
                            skipValue();
                        fail(say(entry + ": the " + keyName + " is " + what + ", not a string",
                                 entry + ": \"" + keyName + "\" - " + what + ", а не строка"));
                    }
                    string(key == Key::Code ? Sink::Code : Sink::Name);
                }
                blanks();
                const int after = m_in.peek();
                if (after == '}') {
                    next();
                    break;
                }
                if (after != ',')
                    unexpected("object", "'}'");
                next();
            }
        }
        if (!hasCode || !hasName) {
            const char *missing = hasCode ? "name" : "code";
            fail(say(entry + " has no \"" + missing + "\"", entry + ": нет \"" + missing + "\""));
        }
        bool digits = m_codeLength == 11;
        for (const char c : m_code)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            fail(say(entry + ": the code " + Quoted(m_code, TextForm::Utf8) + " is not 11 digits",
                     entry + ": код " + Quoted(m_code, TextForm::Utf8) + " - не 11 цифр"));
        if (m_name.control() >= 0)
            fail(say(entry + ": a control character (" + std::to_string(m_name.control()) + ") in the name",
                     entry + ": управляющий символ (" + std::to_string(m_name.control()) + ") в наименовании"));
        m_rows.countUnmappable(m_name.unmappable());
        m_rows.add(m_code, m_name.written(), MarkOf(m_code, m_name.traits()));
    }

    SourceInput &m_in;
    const SourceName &m_source;
    const Language m_say;
    ClassifierRows &m_rows;
    size_t m_line;
    size_t m_column;
    size_t m_entry = 0;
    std::string m_keyBytes;
    std::string m_code;
    size_t m_codeLength = 0;
    NameBuilder m_name;
};

} // namespace

void ReadJson(SourceInput &input, const JsonStart &start, const SourceName &source, ClassifierRows &rows)
{
    JsonReader(input, start, source, rows).read();
}

} // namespace okatoimport
