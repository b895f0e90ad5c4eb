#include "jsonsource.h"

#include "importerror.h"
#include "sourcetext.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>

namespace okatoimport {

namespace {

// A pointer into the source that tells, as the parser reads on, how far it has read: the
// rows' lines for the messages come from there.
struct TrackingIterator
{
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    const char *p;
    const char **reached;

    reference operator*() const { return *p; }
    TrackingIterator &operator++()
    {
        *reached = ++p;
        return *this;
    }
    TrackingIterator operator++(int)
    {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackingIterator &other) const { return p == other.p; }
    bool operator!=(const TrackingIterator &other) const { return p != other.p; }
};

// Takes the parser's events for an array of {"code", "name"} objects; the first thing it
// cannot use stops the parse with its message.
class RowReader final : public nlohmann::json_sax<nlohmann::json>
{
public:
    RowReader(std::string_view data, const std::string &file, ClassifierRows &rows)
        : m_data(data), m_file(file), m_rows(rows), m_reached(data.data())
    {
    }

    const char **reached() { return &m_reached; }
    const std::string &error() const { return m_error; }
    size_t entries() const { return m_entry; }

    bool null() override { return value("null"); }
    bool boolean(bool) override { return value("true or false"); }
    bool number_integer(number_integer_t) override { return value("a number"); }
    bool number_unsigned(number_unsigned_t) override { return value("a number"); }
    bool number_float(number_float_t, const string_t &) override { return value("a number"); }
    bool binary(binary_t &) override { return value("binary data"); }

    bool string(string_t &text) override
    {
        if (m_depth != 2)
            return value("a string");
        if (m_key == Key::Code) {
            m_code = std::move(text);
            m_hasCode = true;
        } else if (m_key == Key::Name) {
            m_name = std::move(text);
            m_hasName = true;
        }
        return true;
    }

    bool start_object(std::size_t) override
    {
        if (m_depth == 1) {
            ++m_entry;
            m_hasCode = m_hasName = false;
        } else if (!(m_depth > 2 || (m_depth == 2 && m_key == Key::Other))) {
            return fail(m_depth == 0 ? "not an array of {\"code\", \"name\"} objects" : valueProblem("an object"));
        }
        ++m_depth;
        return true;
    }

    bool key(string_t &name) override
    {
        if (m_depth == 2)
            m_key = name == "code" ? Key::Code : name == "name" ? Key::Name : Key::Other;
        return true;
    }

    bool end_object() override
    {
        --m_depth;
        return m_depth == 1 ? addRow() : true;
    }

    bool start_array(std::size_t) override
    {
        if (m_depth == 1 || (m_depth == 2 && m_key != Key::Other))
            return fail(valueProblem("an array"));
        ++m_depth;
        return true;
    }

    bool end_array() override
    {
        --m_depth;
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::json::exception &ex) override
    {
        // The library's text without its own prefix "[json.exception...] parse error at line
        // L, column C: ", whose line we give in our form.
        std::string what = ex.what();
        const size_t column = what.find("column ");
        if (const size_t colon = what.find(": ", column); column != std::string::npos && colon != std::string::npos)
            what = "column " + what.substr(column + 7, colon - column - 7) + ": " + what.substr(colon + 2);
        m_error = ErrorAt(m_file, line(), "not valid JSON: " + what).what();
        return false;
    }

private:
    enum class Key { Code, Name, Other };

    size_t line() const { return LineAt(m_data, static_cast<size_t>(m_reached - m_data.data())); }

    bool fail(const std::string &what)
    {
        m_error = ErrorAt(m_file, line(), what).what();
        return false;
    }

    std::string entry() const { return "entry " + std::to_string(m_entry); }

    std::string valueProblem(const char *what) const
    {
        if (m_depth <= 1) // a value in place of an entry, not counted yet
            return "entry " + std::to_string(m_entry + 1) + " is " + what + ", not a {\"code\", \"name\"} object";
        return entry() + ": the " + (m_key == Key::Code ? "code" : "name") + " is " + what + ", not a string";
    }

    // A value that is no string where the rows need one; elsewhere (under other keys) it is
    // ignored.
    bool value(const char *what)
    {
        if (m_depth == 0)
            return fail("not an array of {\"code\", \"name\"} objects");
        if (m_depth == 1 || (m_depth == 2 && m_key != Key::Other))
            return fail(valueProblem(what));
        return true;
    }

    bool addRow()
    {
        if (!m_hasCode || !m_hasName)
            return fail(entry() + " has no \"" + (m_hasCode ? "name" : "code") + "\"");
        bool digits = m_code.size() == 11;
        for (const char c : m_code)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            return fail(entry() + ": the code \"" + m_code + "\" is not 11 digits");
        if (const size_t control = FindControl(m_name); control != std::string::npos)
            return fail(entry() + ": a control character (" + std::to_string(static_cast<unsigned char>(m_name[control]))
                        + ") in the name");
        m_converted.clear();
        m_rows.countUnmappable(AppendName(m_name, true, false, m_converted));
        m_rows.add(m_code, m_converted);
        return true;
    }

    std::string_view m_data;
    const std::string &m_file;
    ClassifierRows &m_rows;
    const char *m_reached;
    std::string m_error;

    int m_depth = 0;
    Key m_key = Key::Other;
    size_t m_entry = 0;
    bool m_hasCode = false;
    bool m_hasName = false;
    std::string m_code;
    std::string m_name;
    std::string m_converted;
};

} // namespace

void ReadJson(std::string_view data, const std::string &file, ClassifierRows &rows)
{
    RowReader reader(data, file, rows);
    const TrackingIterator first {data.data(), reader.reached()};
    const TrackingIterator last {data.data() + data.size(), reader.reached()};
    if (!nlohmann::json::sax_parse(first, last, &reader) && !reader.error().empty())
        throw ImportError(reader.error());
    if (reader.entries() == 0)
        throw ErrorAt(file, 1, "no rows: the array is empty");
}

} // namespace okatoimport
