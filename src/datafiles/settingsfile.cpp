#include "settingsfile.h"

#include "fileerror.h"
#include "safefile.h"
#include "textutil/textutil.h"

#include <optional>
#include <string_view>
#include <vector>

using textutil::TrimView;

namespace datafiles {

namespace {

constexpr size_t kMaxValueLength = 2047;

// One line of the file with its own line end, so that rewriting keeps its bytes.
struct RawLine
{
    std::string_view text;
    std::string_view end;
};

std::vector<RawLine> SplitKeepingEnds(std::string_view data)
{
    std::vector<RawLine> lines;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t stop = data.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos)
            stop = data.size();
        size_t next = stop;
        if (next < data.size() && data[next] == '\r')
            ++next;
        if (next < data.size() && data[next] == '\n')
            ++next;
        lines.push_back({data.substr(pos, stop - pos), data.substr(stop, next - stop)});
        pos = next;
    }
    return lines;
}

char FoldCase(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || b >= 224)
        return static_cast<char>(b - 32);
    return c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// The section name of a header line "[name]", or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = TrimView(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    return TrimView(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key of a key line "key=value", or nothing for other lines.
std::optional<std::string_view> KeyName(std::string_view line)
{
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return TrimView(line.substr(0, eq));
}

std::string ValueOf(std::string_view line)
{
    std::string_view value = TrimView(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kMaxValueLength));
}

// Where a key lives: the index of its line, or where a new key line would go.
struct Lookup
{
    bool sectionFound = false;
    std::optional<size_t> keyLine;
    size_t insertAt = 0; // after the section's last non-blank line
};

Lookup Find(const std::vector<RawLine> &lines, std::string_view section, std::string_view key)
{
    Lookup found;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].text)) {
            if (found.sectionFound)
                break;
            inSection = SameName(*name, section);
            if (inSection) {
                found.sectionFound = true;
                found.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!TrimView(lines[i].text).empty())
            found.insertAt = i + 1;
        const auto name = KeyName(lines[i].text);
        if (name && SameName(*name, key)) {
            found.keyLine = i;
            return found;
        }
    }
    return found;
}

// data with key in section set to value; every other line keeps its bytes.
std::string WithKey(std::string_view data, const IniEntry &entry)
{
    const auto lines = SplitKeepingEnds(data);
    const Lookup found = Find(lines, entry.section, entry.key);
    const std::string keyLine = entry.key + "=" + entry.value;

    std::string out;
    out.reserve(data.size() + keyLine.size() + entry.section.size() + 8);
    auto appendLine = [&out](std::string_view text, std::string_view end) {
        out.append(text);
        out.append(end.empty() ? std::string_view("\r\n") : end);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (found.sectionFound && !found.keyLine && i == found.insertAt)
            appendLine(keyLine, {});
        if (found.keyLine && i == *found.keyLine)
            appendLine(keyLine, lines[i].end);
        else
            appendLine(lines[i].text, lines[i].end);
    }
    if (found.sectionFound && !found.keyLine && found.insertAt == lines.size())
        appendLine(keyLine, {});
    if (!found.sectionFound) {
        if (!lines.empty() && !TrimView(lines.back().text).empty())
            out.append("\r\n");
        appendLine("[" + entry.section + "]", {});
        appendLine(keyLine, {});
    }
    return out;
}

bool HoldsLineEnd(const IniEntry &entry)
{
    const auto has = [](const std::string &s) { return s.find_first_of("\r\n") != std::string::npos; };
    return has(entry.section) || has(entry.key) || has(entry.value);
}

} // namespace

std::string IniFile::read(const std::string &section, const std::string &key, const std::string &defaultValue) const
{
    std::string data;
    const OpenOutcome outcome = ReadWholeFile(m_path, data, kMaxSettingsFileSize);
    if (outcome == OpenOutcome::TooLarge)
        throw FileError("File too large to read " + m_path);
    if (outcome != OpenOutcome::Opened)
        return defaultValue;
    const auto lines = SplitKeepingEnds(data);
    const Lookup found = Find(lines, section, key);
    if (!found.keyLine)
        return defaultValue;
    return ValueOf(lines[*found.keyLine].text);
}

void IniFile::write(const std::string &section, const std::string &key, const std::string &value) const
{
    writeAll({{section, key, value}});
}

void IniFile::writeAll(const std::vector<IniEntry> &entries) const
{
    const FileError failed("Unable to write to " + m_path);
    // A line end inside a name or value would add lines and keys of its own.
    for (const IniEntry &entry : entries) {
        if (HoldsLineEnd(entry))
            throw failed;
    }
    // Another instance in this directory may be doing the same read-modify-write.
    const DirectoryLock lock(m_path);
    if (!lock.held())
        throw failed;
    std::string data;
    // Rewriting a file we could not read whole would lose its other lines.
    const OpenOutcome outcome = ReadWholeFile(m_path, data, kMaxSettingsFileSize);
    if (outcome == OpenOutcome::Failed || outcome == OpenOutcome::TooLarge)
        throw failed;
    for (const IniEntry &entry : entries)
        data = WithKey(data, entry);
    if (!SaveFile(m_path, data, lock))
        throw failed;
}

} // namespace datafiles
