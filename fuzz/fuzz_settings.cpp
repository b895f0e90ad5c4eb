// The settings file: arbitrary file bytes, then one write of a key. Every other key of
// the file reads back as before, the written value reads back by the reading rules, the
// file's other lines keep their text, and a write that fails leaves the file as it was.
//
// Input: section, key and value as FuzzedDataProvider strings (each ends at a backslash
// followed by any byte; two backslashes stand for one), then the file's bytes. The last
// byte of the input holds the Flags below, the one before it an index for them.
#include "fuzzsupport.h"

#include "datafiles/fileerror.h"
#include "datafiles/settingsfile.h"
#include "textutil/textutil.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <vector>

using textutil::TrimText;

namespace {

enum Flags : uint8_t {
    kSectionFromFile = 1, // write to a section of the file, chosen by the index
    kKeyFromFile = 2,     // write a key of that section, chosen by the index
    kUpperNames = 4,      // the names written with their letters raised
    kLowerNames = 8,      // ... or lowered
    kNoFile = 16,         // no file before the write
    kFailWrite = 32,      // a file size limit makes the write fail
};

// The lines' texts: CR, LF and CR LF each end a line; a line end at the end adds no line.
std::vector<std::string> TextLines(std::string_view data)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t stop = pos;
        while (stop < data.size() && data[stop] != '\r' && data[stop] != '\n')
            ++stop;
        lines.emplace_back(data.substr(pos, stop - pos));
        pos = stop;
        if (pos < data.size() && data[pos] == '\r')
            ++pos;
        if (pos < data.size() && data[pos] == '\n')
            ++pos;
    }
    return lines;
}

// "[name]" (blanks around it and around the name allowed, the "]" optional).
std::optional<std::string> SectionOf(std::string_view line)
{
    const std::string t = TrimText(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const size_t close = t.find(']');
    return TrimText(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// "key=value" that is not a section header.
std::optional<std::string> KeyOf(std::string_view line)
{
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || SectionOf(line))
        return std::nullopt;
    return TrimText(line.substr(0, eq));
}

bool SameName(std::string_view a, std::string_view b)
{
    return textutil::UpperCyr(a) == textutil::UpperCyr(b);
}

std::string LowerCyr(std::string s)
{
    for (char &c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 192 && b <= 223))
            c = static_cast<char>(b + 32);
    }
    return s;
}

struct Section
{
    std::string name;
    std::vector<std::string> keys;
};

std::vector<Section> SectionsOf(const std::vector<std::string> &lines)
{
    std::vector<Section> sections;
    for (const auto &line : lines) {
        if (const auto name = SectionOf(line))
            sections.push_back({*name, {}});
        else if (const auto key = KeyOf(line); key && !sections.empty())
            sections.back().keys.push_back(*key);
    }
    return sections;
}

// The value as the reading rules give it back.
std::string ReadBack(std::string_view value)
{
    std::string v = TrimText(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v.substr(0, 2047);
}

bool HasNul(std::string_view s)
{
    return s.find('\0') != std::string_view::npos;
}

bool Blank(unsigned char c)
{
    return c <= 32;
}

// Names that the file can hold so that they read back as themselves.
bool PlainSection(std::string_view s)
{
    return s.find_first_of("\r\n]") == std::string_view::npos && (s.empty() || (!Blank(s.front()) && !Blank(s.back())));
}

bool PlainKey(std::string_view k)
{
    return k.find_first_of("\r\n=") == std::string_view::npos
        && (k.empty() || (!Blank(k.front()) && !Blank(k.back()) && k.front() != '['));
}

// The new file's lines are the old ones in order, but for at most one line of the written
// key, and at most three more lines: blank ones, the section's header, the key's line.
// Walks the old lines keeping every (lines inserted, line replaced) state still possible;
// the position in the new lines follows from the two.
bool KeepsOtherLines(const std::vector<std::string> &before, const std::vector<std::string> &after,
                     std::string_view section, std::string_view key)
{
    auto added = [&](const std::string &line) {
        const auto name = SectionOf(line);
        const auto k = KeyOf(line);
        return TrimText(line).empty() || (name && SameName(*name, section)) || (k && SameName(*k, key));
    };
    auto replaceable = [&](const std::string &line) {
        const auto k = KeyOf(line);
        return k && SameName(*k, key);
    };
    constexpr size_t kInserts = 3;
    bool reach[kInserts + 1][2] = {{true}};
    for (size_t i = 0;; ++i) {
        for (size_t ins = 0; ins < kInserts; ++ins) {
            for (size_t rep = 0; rep < 2; ++rep) {
                const size_t j = i + ins - rep;
                if (reach[ins][rep] && j < after.size() && added(after[j]))
                    reach[ins + 1][rep] = true;
            }
        }
        if (i == before.size())
            break;
        bool next[kInserts + 1][2] = {};
        for (size_t ins = 0; ins <= kInserts; ++ins) {
            for (size_t rep = 0; rep < 2; ++rep) {
                const size_t j = i + ins - rep;
                if (!reach[ins][rep])
                    continue;
                if (j < after.size() && before[i] == after[j])
                    next[ins][rep] = true;
                if (rep == 0 && replaceable(before[i]))
                    next[ins][1] = true;
            }
        }
        std::copy(&next[0][0], &next[0][0] + sizeof next / sizeof(bool), &reach[0][0]);
    }
    for (size_t ins = 0; ins <= kInserts; ++ins) {
        for (size_t rep = 0; rep < 2; ++rep) {
            if (reach[ins][rep] && before.size() + ins - rep == after.size())
                return true;
        }
    }
    return false;
}

bool FileExists(const std::string &path)
{
    return std::filesystem::exists(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider input(bytes, size);
    const auto flags = input.ConsumeIntegral<uint8_t>();
    const auto index = input.ConsumeIntegral<uint8_t>();
    std::string section = input.ConsumeRandomLengthString(64);
    std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(3000);
    const std::string before = input.ConsumeRemainingBytesAsString();

    const auto beforeLines = TextLines(before);
    const auto sections = SectionsOf(beforeLines);
    if ((flags & kSectionFromFile) && !sections.empty()) {
        const Section &chosen = sections[index % sections.size()];
        section = chosen.name;
        if ((flags & kKeyFromFile) && !chosen.keys.empty())
            key = chosen.keys[index % chosen.keys.size()];
    }
    if (flags & kUpperNames)
        section = textutil::UpperCyr(section), key = textutil::UpperCyr(key);
    else if (flags & kLowerNames)
        section = LowerCyr(section), key = LowerCyr(key);

    const std::string path = fuzzsupport::TempDir() + "/ter_pick.ini";
    const bool hadFile = !(flags & kNoFile);
    if (hadFile)
        fuzzsupport::WriteFile(path, before);
    else
        std::filesystem::remove(path);
    const datafiles::IniFile ini(path);

    // Every key of the file, up to a bound, read before the write.
    const std::string unset = "\x01unset";
    struct Query
    {
        std::string section, key, value;
    };
    std::vector<Query> queries;
    for (const auto &s : sections) {
        for (const auto &k : s.keys) {
            if (queries.size() < 64)
                queries.push_back({s.name, k, ini.read(s.name, k, unset)});
        }
    }

    const bool failing = (flags & kFailWrite) != 0;
    rlimit limit {};
    struct sigaction fuzzerHandler
    {
    };
    if (failing) {
        // A write past the limit then fails with EFBIG instead of raising SIGXFSZ.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &fuzzerHandler);
        ::getrlimit(RLIMIT_FSIZE, &limit);
        rlimit lowered = limit;
        lowered.rlim_cur = hadFile ? before.size() / 2 : 0;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    bool written = true;
    try {
        ini.write(section, key, value);
    } catch (const datafiles::FileError &) {
        written = false;
    }
    if (failing) {
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::sigaction(SIGXFSZ, &fuzzerHandler, nullptr);
    }

    // Names that read back as themselves, and a value without line ends, which would make
    // lines of their own: for these the write must work and keep the rest of the file.
    const bool plain = PlainSection(section) && PlainKey(key) && value.find_first_of("\r\n") == std::string::npos;
    if (!written) {
        // Only what the file cannot hold may be refused, or a write made to fail.
        FUZZ_CHECK(failing || !plain || HasNul(section) || HasNul(key) || HasNul(value));
        FUZZ_CHECK(FileExists(path) == hadFile);
        if (hadFile)
            FUZZ_CHECK(fuzzsupport::ReadFile(path) == before);
        return 0;
    }
    FUZZ_CHECK(FileExists(path));
    if (!plain)
        return 0;

    FUZZ_CHECK(ini.read(section, key, unset) == ReadBack(value));
    for (const auto &q : queries) {
        if (!(SameName(q.section, section) && SameName(q.key, key)))
            FUZZ_CHECK(ini.read(q.section, q.key, unset) == q.value);
    }
    const auto afterLines = TextLines(fuzzsupport::ReadFile(path));
    FUZZ_CHECK(KeepsOtherLines(hadFile ? beforeLines : std::vector<std::string>(), afterLines, section, key));
    return 0;
}
