// The import's readers on bytes from outside. The input is read twice:
//
// - as it is, by the CSV reader and by the JSON reader, in English and in Russian: either
//   one refuses it with a message that names the file and a line and is fit for a terminal
//   (UTF-8 of bounded length without a control character), or what it accepts writes
//   well-formed classifier lines (the code and "000", 40 name bytes, a type mark, CR LF,
//   codes ascending);
// - as rows: each LF-ended record is a flags byte, 11 bytes that give the code's digits and
//   the name's Windows-1251 bytes. The rows are written as CSV in Windows-1251, as CSV in
//   UTF-8 and as JSON, and all three must give the same okato.spr bytes, or all be refused.
#include "fuzzsupport.h"

#include "okatoimport/classifierimport.h"
#include "okatoimport/classifierrows.h"
#include "okatoimport/cp1251.h"
#include "okatoimport/csvsource.h"
#include "okatoimport/importerror.h"
#include "okatoimport/jsonsource.h"
#include "okatoimport/sourceinput.h"

#include <algorithm>
#include <optional>

using namespace okatoimport;

namespace {

const std::string kFile = "fuzz";

// The longest message: four quoted fields of a code, each cut to its length, and the text.
constexpr size_t kMaxMessage = 1024;

// The message names the file and a line, "fuzz:<digits>: ", and is fit for a terminal:
// bounded, well-formed UTF-8, no control character (C0, DEL or C1).
bool NamesFileAndLine(const std::string &message)
{
    if (message.rfind(kFile + ":", 0) != 0 || message.size() > kMaxMessage)
        return false;
    if (FindInvalidUtf8(message) != std::string::npos)
        return false;
    for (size_t pos = 0; pos < message.size();) {
        const Utf8Char c = DecodeUtf8(message, pos);
        if (c.c < 0x20 || (c.c >= 0x7F && c.c <= 0x9F))
            return false;
        pos += c.length;
    }
    size_t i = kFile.size() + 1;
    const size_t digits = i;
    while (i < message.size() && message[i] >= '0' && message[i] <= '9')
        ++i;
    return i > digits && message.compare(i, 2, ": ") == 0;
}

void ReadAsCsv(std::string_view input, const SourceName &source, ClassifierRows &rows)
{
    SourceInput bytes(input);
    ReadCsv(bytes, CsvStart {}, source, rows);
}

void ReadAsJson(std::string_view input, const SourceName &source, ClassifierRows &rows)
{
    SourceInput bytes(input);
    ReadJson(bytes, JsonStart {}, source, rows);
}

void CheckWellFormed(const std::string &text, size_t lines)
{
    size_t count = 0;
    std::string lastCode;
    for (size_t pos = 0; pos < text.size(); ++count) {
        const size_t end = text.find("\r\n", pos);
        FUZZ_CHECK(end != std::string::npos);
        const std::string line = text.substr(pos, end - pos);
        pos = end + 2;
        FUZZ_CHECK(line.size() == 54 || line == line.substr(0, 54) + " \xE3"
                   || line == line.substr(0, 54) + " \xF0-\xED");
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        for (size_t i = 0; i < 11; ++i)
            FUZZ_CHECK(line[i] >= '0' && line[i] <= '9');
        FUZZ_CHECK(line.compare(11, 3, "000") == 0);
        FUZZ_CHECK(line[14] != ' ' || line.find_first_not_of(' ', 14) >= 54);
        FUZZ_CHECK(lastCode.empty() || line.substr(0, 11) > lastCode);
        lastCode = line.substr(0, 11);
    }
    FUZZ_CHECK(count == lines);
}

template<class Reader>
void CheckRaw(std::string_view input, Reader read, Language language)
{
    ClassifierRows rows;
    try {
        read(input, SourceName {textutil::Utf8Text(kFile), language}, rows);
    } catch (const ImportError &error) {
        FUZZ_CHECK(NamesFileAndLine(error.what()));
        return;
    }
    FUZZ_CHECK(rows.rowsRead() > 0);
    const std::string text = rows.write();
    CheckWellFormed(text, rows.linesWritten());
    FUZZ_CHECK(rows.linesWritten() + rows.duplicates() == rows.rowsRead());
}

struct Row
{
    std::string code;
    std::string name; // Windows-1251, without 0x98
    bool stripZeros;
};

std::vector<Row> RowsOf(std::string_view input, bool &bom, bool &crlf)
{
    std::vector<Row> rows;
    bom = !input.empty() && (input[0] & 1);
    crlf = !input.empty() && (input[0] & 2);
    size_t pos = 0;
    while (pos < input.size()) {
        size_t end = input.find('\n', pos);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view record = input.substr(pos, end - pos);
        pos = end + 1;
        if (record.size() < 12)
            continue;
        Row row;
        row.stripZeros = record[0] & 4;
        for (size_t i = 1; i <= 11; ++i)
            row.code += static_cast<char>('0' + static_cast<unsigned char>(record[i]) % 10);
        row.name = std::string(record.substr(12));
        for (char &c : row.name)
            if (c == '\x98' || c == '\r')
                c = '?';
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CsvField(const std::string &value)
{
    std::string out = "\"";
    for (const char c : value) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string Csv(const std::vector<Row> &rows, bool utf8, bool bom, bool crlf)
{
    std::string out = utf8 && bom ? "\xEF\xBB\xBF" : "";
    for (const Row &row : rows) {
        std::string parts[4] = {row.code.substr(0, 2), row.code.substr(2, 3), row.code.substr(5, 3),
                                row.code.substr(8, 3)};
        if (row.stripZeros && utf8)
            for (std::string &part : parts)
                part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
        out += CsvField(parts[0]) + ";" + CsvField(parts[1]) + ";" + CsvField(parts[2]) + ";" + CsvField(parts[3])
            + ";\"1\";" + CsvField(utf8 ? Cp1251ToUtf8(row.name) : row.name) + ";\"\";\"\";\"1/2020\";\"1\";\"\";\"\""
            + (crlf ? "\r\n" : "\n");
    }
    return out;
}

std::string Json(const std::vector<Row> &rows)
{
    std::string out = "[";
    for (const Row &row : rows) {
        // The CSV's '^' is a blank; JSON's is a '^'.
        std::string name = row.name;
        std::replace(name.begin(), name.end(), '^', ' ');
        std::string escaped;
        for (const char c : Cp1251ToUtf8(name)) {
            const auto b = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                escaped += '\\';
                escaped += c;
            } else if (b < 0x20) {
                static const char hex[] = "0123456789abcdef";
                escaped += std::string("\\u00") + hex[b >> 4] + hex[b & 15];
            } else {
                escaped += c;
            }
        }
        out += std::string(out.size() > 1 ? ", " : "") + "{\"code\": \"" + row.code + "\", \"name\": \"" + escaped
            + "\"}";
    }
    return out + "]";
}

std::optional<std::string> Convert(const std::string &source)
{
    ClassifierRows rows;
    try {
        ReadSourceBytes(source, SourceName {textutil::Utf8Text(kFile), Language::English}, rows);
    } catch (const ImportError &error) {
        FUZZ_CHECK(NamesFileAndLine(error.what()));
        return std::nullopt;
    }
    return rows.write();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    for (const Language language : {Language::English, Language::Russian}) {
        CheckRaw(input, ReadAsCsv, language);
        CheckRaw(input, ReadAsJson, language);
        CheckRaw(input, ReadSourceBytes, language);
    }

    bool bom = false, crlf = false;
    const std::vector<Row> rows = RowsOf(input, bom, crlf);
    const std::optional<std::string> fromJson = Convert(Json(rows));
    const std::optional<std::string> fromUtf8 = Convert(Csv(rows, true, bom, crlf));
    FUZZ_CHECK(fromJson.has_value() == fromUtf8.has_value());
    FUZZ_CHECK(!fromJson || *fromJson == *fromUtf8);
    // A Windows-1251 file that happens to be well-formed UTF-8 is read as UTF-8, as every
    // such file is: only the others must agree.
    const std::string cp1251 = Csv(rows, false, bom, crlf);
    const bool readsAsUtf8 = FindInvalidUtf8(cp1251) == std::string::npos
        && std::any_of(cp1251.begin(), cp1251.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!readsAsUtf8) {
        const std::optional<std::string> fromCp1251 = Convert(cp1251);
        FUZZ_CHECK(fromJson.has_value() == fromCp1251.has_value());
        FUZZ_CHECK(!fromJson || *fromJson == *fromCp1251);
    }
    if (fromJson)
        CheckWellFormed(*fromJson, static_cast<size_t>(std::count(fromJson->begin(), fromJson->end(), '\n')));
    return 0;
}
