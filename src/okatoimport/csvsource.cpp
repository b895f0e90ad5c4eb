#include "csvsource.h"

#include "cp1251.h"
#include "importerror.h"
#include "sourcetext.h"

#include <cstring>

namespace okatoimport {

namespace {

constexpr size_t kFieldCount = 12;
constexpr size_t kNameField = 5;
constexpr size_t kPartWidths[4] = {2, 3, 3, 3};

// Which of the two the file is in, decided once for the whole file.
bool IsUtf8(std::string_view body, bool hasBom, std::string_view data, size_t bodyStart, const std::string &file)
{
    const size_t invalid = FindInvalidUtf8(body);
    if (invalid == std::string_view::npos)
        return true;
    if (hasBom)
        throw ErrorAt(file, LineAt(data, bodyStart + invalid),
                      "not UTF-8, although the file begins with a UTF-8 byte-order mark");
    // Windows-1251 gives every byte but one a character.
    const size_t unassigned = body.find('\x98');
    if (unassigned != std::string_view::npos)
        throw ErrorAt(file, LineAt(data, bodyStart + unassigned),
                      "neither UTF-8 nor Windows-1251 (the byte 0x98, which Windows-1251 leaves unassigned; "
                      "the file is not UTF-8 from line " + std::to_string(LineAt(data, bodyStart + invalid)) + ")");
    return false;
}

// The fields of one line, as views into it or, for a quoted field with "" in it, into
// the unquoted copy.
class LineFields
{
public:
    // Splits line; returns an error text, or an empty one.
    std::string split(std::string_view line)
    {
        m_count = 0;
        size_t pos = 0;
        for (;;) {
            std::string_view value;
            if (pos < line.size() && line[pos] == '"') {
                const size_t open = pos++;
                bool doubled = false;
                for (;;) {
                    const size_t quote = line.find('"', pos);
                    if (quote == std::string_view::npos)
                        return "unterminated quote in field " + std::to_string(m_count + 1) + " (opened at column "
                            + std::to_string(open + 1) + ")";
                    if (quote + 1 < line.size() && line[quote + 1] == '"') {
                        doubled = true;
                        pos = quote + 2;
                        continue;
                    }
                    value = line.substr(open + 1, quote - open - 1);
                    pos = quote + 1;
                    break;
                }
                if (pos < line.size() && line[pos] != ';')
                    return "text after the closing quote of field " + std::to_string(m_count + 1);
                if (doubled && m_count < kFieldCount)
                    value = unquote(value);
            } else {
                const size_t end = std::min(line.find(';', pos), line.size());
                value = line.substr(pos, end - pos);
                if (value.find('"') != std::string_view::npos)
                    return "a quote inside field " + std::to_string(m_count + 1) + ", which is not quoted";
                pos = end;
            }
            if (m_count < kFieldCount)
                m_fields[m_count] = value;
            ++m_count;
            if (pos >= line.size())
                return {};
            ++pos; // the ';'
        }
    }

    size_t count() const { return m_count; }
    std::string_view operator[](size_t i) const { return m_fields[i]; }

private:
    std::string_view unquote(std::string_view quoted)
    {
        std::string &copy = m_copies[m_count];
        copy.clear();
        for (size_t i = 0; i < quoted.size(); ++i) {
            copy += quoted[i];
            if (quoted[i] == '"')
                ++i; // the second of a pair
        }
        return copy;
    }

    std::string_view m_fields[kFieldCount];
    std::string m_copies[kFieldCount];
    size_t m_count = 0;
};

// TER + KOD1 + KOD2 + KOD3 padded to their widths, or false.
bool JoinCode(const LineFields &fields, char (&code)[11])
{
    size_t at = 0;
    for (size_t part = 0; part < 4; ++part) {
        const std::string_view digits = fields[part];
        const size_t width = kPartWidths[part];
        if (digits.empty() || digits.size() > width)
            return false;
        for (const char c : digits)
            if (c < '0' || c > '9')
                return false;
        std::memset(code + at, '0', width - digits.size());
        std::memcpy(code + at + width - digits.size(), digits.data(), digits.size());
        at += width;
    }
    return true;
}

} // namespace

void ReadCsv(std::string_view data, const std::string &file, ClassifierRows &rows)
{
    const bool hasBom = data.substr(0, 3) == "\xEF\xBB\xBF";
    const size_t bodyStart = hasBom ? 3 : 0;
    const std::string_view body = data.substr(bodyStart);
    const bool utf8 = IsUtf8(body, hasBom, data, bodyStart, file);
    const auto shown = [&](std::string_view text) { return utf8 ? std::string(text) : Cp1251ToUtf8(text); };

    LineFields fields;
    std::string name;
    size_t lineNumber = 0;
    size_t added = 0;
    size_t pos = 0;
    while (pos < body.size()) {
        ++lineNumber;
        size_t end = body.find('\n', pos);
        const size_t next = end == std::string_view::npos ? body.size() : end + 1;
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(pos, end - pos);
        pos = next;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;

        const std::string problem = fields.split(line);
        if (!problem.empty())
            throw ErrorAt(file, lineNumber, problem);
        if (fields.count() != kFieldCount)
            throw ErrorAt(file, lineNumber,
                          std::to_string(fields.count()) + " fields instead of " + std::to_string(kFieldCount));
        char code[11];
        if (!JoinCode(fields, code))
            throw ErrorAt(file, lineNumber,
                          "the code \"" + shown(fields[0]) + "\" \"" + shown(fields[1]) + "\" \"" + shown(fields[2])
                              + "\" \"" + shown(fields[3]) + "\" (TER, KOD1, KOD2, KOD3) is not 11 digits");
        const std::string_view rawName = fields[kNameField];
        if (const size_t control = FindControl(rawName); control != std::string_view::npos)
            throw ErrorAt(file, lineNumber,
                          "a control character (byte " + std::to_string(static_cast<unsigned char>(rawName[control]))
                              + ") in the name");
        name.clear();
        rows.countUnmappable(AppendName(rawName, utf8, true, name));
        rows.add(std::string_view(code, 11), name);
        ++added;
    }
    if (added == 0)
        throw ErrorAt(file, 1, "no rows: the file is empty");
}

} // namespace okatoimport
