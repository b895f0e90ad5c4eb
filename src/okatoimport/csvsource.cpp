#include "csvsource.h"

#include "cp1251.h"
#include "sourcetext.h"

#include <cstring>

namespace okatoimport {

namespace {

constexpr size_t kFieldCount = 12;
constexpr size_t kNameField = 5;
constexpr size_t kPartWidths[4] = {2, 3, 3, 3};

// The fields of one line, as views into it or, for a quoted field with "" in it, into
// the unquoted copy.
class LineFields
{
public:
    // Splits line; returns an error text, or an empty one.
    std::string split(std::string_view line, Language language)
    {
        m_count = 0;
        size_t pos = 0;
        for (;;) {
            const std::string field = std::to_string(m_count + 1);
            std::string_view value;
            if (pos < line.size() && line[pos] == '"') {
                const size_t open = pos++;
                bool doubled = false;
                for (;;) {
                    const size_t quote = line.find('"', pos);
                    if (quote == std::string_view::npos)
                        return Say(language,
                                   "unterminated quote in field " + field + " (opened at column "
                                       + std::to_string(open + 1) + ")",
                                   "незакрытая кавычка в поле " + field + " (открыта в столбце "
                                       + std::to_string(open + 1) + ")");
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
                    return Say(language, "text after the closing quote of field " + field,
                               "текст после закрывающей кавычки поля " + field);
                if (doubled && m_count < kFieldCount)
                    value = unquote(value);
            } else {
                const size_t end = std::min(line.find(';', pos), line.size());
                value = line.substr(pos, end - pos);
                if (value.find('"') != std::string_view::npos)
                    return Say(language, "a quote inside field " + field + ", which is not quoted",
                               "кавычка внутри поля " + field + ", которое не в кавычках");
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

// The name in Windows-1251 as it is written: from UTF-8 or as it is, '^' a blank.
NameBuilder BuildName(std::string_view raw, bool utf8)
{
    NameBuilder name;
    if (!utf8) {
        for (const char c : raw)
            name.add(c == '^' ? ' ' : c);
        return name;
    }
    std::string converted;
    for (size_t pos = 0; pos < raw.size();) {
        const Utf8Char decoded = DecodeUtf8(raw, pos);
        pos += decoded.length;
        const int b = CodePointToCp1251(decoded.c);
        if (b < 0)
            name.countUnmappable();
        name.add(b < 0 ? '?' : b == '^' ? ' ' : static_cast<char>(b));
    }
    return name;
}

// Rows read while the file may still turn out to be Windows-1251: each one's code, the
// bytes of its name that either reading writes, and the mark of each. Which reading holds
// is known at the file's first byte that is not UTF-8, or at its end.
class PendingRows
{
public:
    void add(std::string_view code, std::string_view raw, const NameBuilder &asUtf8, const NameBuilder &asCp1251)
    {
        // From the first byte other than a blank or '^' (the same in both readings), the
        // first 40 characters: 40 bytes or more, enough for either reading.
        size_t start = 0;
        while (start < raw.size() && (raw[start] == ' ' || raw[start] == '^'))
            ++start;
        size_t end = start;
        for (size_t chars = 0; end < raw.size() && chars < kNameWidth; ++chars)
            end += DecodeUtf8(raw, end).length;
        m_rows.push_back({{},
                          static_cast<uint32_t>(m_bytes.size()),
                          static_cast<uint8_t>(end - start),
                          MarkOf(code, asUtf8.traits()),
                          MarkOf(code, asCp1251.traits())});
        std::memcpy(m_rows.back().code, code.data(), 11);
        m_bytes.append(raw.substr(start, end - start));
        m_unmappable += asUtf8.unmappable();
    }

    bool empty() const { return m_rows.empty(); }

    // Adds them to rows in the reading that holds, and forgets them.
    void flush(bool utf8, ClassifierRows &rows)
    {
        for (const Row &row : m_rows) {
            const std::string_view raw(m_bytes.data() + row.offset, row.length);
            const NameBuilder name = BuildName(raw, utf8);
            rows.add(std::string_view(row.code, 11), name.written(), utf8 ? row.markUtf8 : row.markCp1251);
        }
        if (utf8)
            rows.countUnmappable(m_unmappable);
        std::vector<Row>().swap(m_rows);
        std::string().swap(m_bytes);
        m_unmappable = 0;
    }

private:
    struct Row
    {
        char code[11];
        uint32_t offset;
        uint8_t length;
        TypeMark markUtf8;
        TypeMark markCp1251;
    };
    std::vector<Row> m_rows;
    std::string m_bytes;
    size_t m_unmappable = 0;
};

enum class Encoding { Undecided, Utf8, Cp1251 };

} // namespace

void ReadCsv(SourceInput &input, const CsvStart &start, const SourceName &source, ClassifierRows &rows)
{
    const Language language = source.language;
    // A file with a byte-order mark is UTF-8; one without is until a byte that is not.
    Encoding encoding = start.bom ? Encoding::Utf8 : Encoding::Undecided;
    size_t firstUnassigned = 0; // the first line with a byte 0x98, while the file may be UTF-8
    size_t notUtf8From = 0;
    const auto neither = [&](size_t line) {
        return ErrorAt(source, line,
                       Say(language,
                           "neither UTF-8 nor Windows-1251 (the byte 0x98, which Windows-1251 leaves unassigned; "
                           "the file is not UTF-8 from line "
                               + std::to_string(notUtf8From) + ")",
                           "ни UTF-8, ни Windows-1251 (байт 0x98, которому в Windows-1251 нет символа; "
                           "файл не в UTF-8 со строки "
                               + std::to_string(notUtf8From) + ")"));
    };

    LineFields fields;
    PendingRows pending;
    std::string line = start.firstLine;
    bool haveLine = start.firstLineWhole;
    size_t lineNumber = start.linesBefore;
    size_t emptyLines = start.linesBefore;
    size_t added = 0;
    for (;;) {
        if (!haveLine) {
            const SourceInput::Line got = input.readLine(line, kMaxCsvLine);
            if (got == SourceInput::Line::End)
                break;
            if (got == SourceInput::Line::TooLong)
                throw ErrorAt(source, lineNumber + 1,
                              Say(language, "the line is longer than " + std::to_string(kMaxCsvLine) + " bytes",
                                  "строка длиннее " + std::to_string(kMaxCsvLine) + " байт"));
        }
        haveLine = false;
        ++lineNumber;
        std::string_view text = line;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty()) {
            ++emptyLines;
            line.clear();
            continue;
        }

        if (encoding != Encoding::Cp1251 && FindInvalidUtf8(text) != std::string_view::npos) {
            if (encoding == Encoding::Utf8)
                throw ErrorAt(source, lineNumber,
                              Say(language, "not UTF-8, although the file begins with a UTF-8 byte-order mark",
                                  "не UTF-8, хотя файл начинается с метки порядка байтов UTF-8"));
            encoding = Encoding::Cp1251;
            notUtf8From = lineNumber;
            if (firstUnassigned)
                throw neither(firstUnassigned);
            pending.flush(false, rows);
        }
        if (text.find('\x98') != std::string_view::npos) {
            if (encoding == Encoding::Cp1251)
                throw neither(lineNumber);
            if (!firstUnassigned)
                firstUnassigned = lineNumber;
        }
        const TextForm form = encoding == Encoding::Cp1251 ? TextForm::Cp1251 : TextForm::Utf8;

        const std::string problem = fields.split(text, language);
        if (!problem.empty())
            throw ErrorAt(source, lineNumber, problem);
        if (fields.count() != kFieldCount)
            throw ErrorAt(source, lineNumber,
                          Say(language, std::to_string(fields.count()) + " fields instead of 12",
                              "полей: " + std::to_string(fields.count()) + " вместо 12"));
        char code[11];
        if (!JoinCode(fields, code))
            throw ErrorAt(source, lineNumber,
                          Say(language, "the code ", "код ") + Quoted(fields[0], form) + " " + Quoted(fields[1], form)
                              + " " + Quoted(fields[2], form) + " " + Quoted(fields[3], form)
                              + Say(language, " (TER, KOD1, KOD2, KOD3) is not 11 digits",
                                    " (TER, KOD1, KOD2, KOD3) - не 11 цифр"));
        const std::string_view rawName = fields[kNameField];
        if (const size_t control = FindControl(rawName); control != std::string_view::npos) {
            const std::string byte = std::to_string(static_cast<unsigned char>(rawName[control]));
            throw ErrorAt(source, lineNumber,
                          Say(language, "a control character (byte " + byte + ") in the name ",
                              "управляющий символ (байт " + byte + ") в наименовании ")
                              + Quoted(rawName, form));
        }
        const std::string_view codeView(code, 11);
        if (encoding == Encoding::Undecided) {
            pending.add(codeView, rawName, BuildName(rawName, true), BuildName(rawName, false));
        } else {
            const NameBuilder name = BuildName(rawName, encoding == Encoding::Utf8);
            rows.countUnmappable(name.unmappable());
            rows.add(codeView, name.written(), MarkOf(codeView, name.traits()));
        }
        ++added;
        line.clear();
    }
    if (encoding == Encoding::Undecided)
        pending.flush(true, rows);
    if (added > 0)
        return;
    if (lineNumber == 0)
        throw ErrorAt(source, 1,
                      start.bom ? Say(language, "no rows: the file holds only a UTF-8 byte-order mark",
                                      "нет строк данных: в файле только метка порядка байтов UTF-8")
                                : Say(language, "no rows: the file is empty", "нет строк данных: файл пуст"));
    throw ErrorAt(source, 1,
                  Say(language,
                      "no rows: the file holds " + std::to_string(emptyLines) + " empty lines and nothing else",
                      "нет строк данных: в файле только пустые строки (" + std::to_string(emptyLines) + ")"));
}

} // namespace okatoimport
