// What safefile.h builds on the system's calls alone.
#include "safefile.h"

#include "filenames.h"
#include "resultfile.h"
#include "settingsfile.h"

#include <algorithm>

namespace datafiles {

namespace {

// The files whose saves leave the temporaries RemoveLeftoverTemporaries looks for.
constexpr std::string_view kSavedFileNames[] = {kSettingsFileName, kResultFileName};

bool SameLettersIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

OpenOutcome ReadWholeFile(const std::string &path, std::string &data, std::uint64_t limit)
{
    data.clear();
    InputFile file;
    const OpenOutcome outcome = file.open(path);
    if (outcome != OpenOutcome::Opened)
        return outcome;
    if (file.sizeHint() > limit)
        return OpenOutcome::TooLarge;
    // Room for what the size says, within the limit, so that the text is not copied as it
    // grows: a kept start of 650 KB took 0.65 ms to read piece by piece, and 0.1 ms so.
    data.reserve(static_cast<size_t>(file.sizeHint()));
    char buffer[1 << 14];
    for (;;) {
        const long long n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            data.clear();
            return OpenOutcome::Failed;
        }
        if (n == 0)
            return OpenOutcome::Opened;
        if (static_cast<std::uint64_t>(n) > limit - data.size()) {
            data.clear();
            data.shrink_to_fit();
            return OpenOutcome::TooLarge;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
}

bool ReplaceFile(const std::string &path, std::string_view content, Flush flush)
{
    return ReplaceWhole(path, content, flush) == ReplaceOutcome::Replaced;
}

bool SaveFile(const std::string &path, std::string_view content, const DirectoryLock &lock)
{
    RemoveLeftoverTemporaries(path, lock);
    switch (ReplaceWhole(path, content)) {
    case ReplaceOutcome::Replaced:
        return true;
    case ReplaceOutcome::Refused:
        // A directory we may not write, holding a file we may: the file itself is all we can
        // change, at the price of all or nothing.
        return WriteInPlace(path, content);
    case ReplaceOutcome::Failed:
        break;
    }
    return false;
}

bool IsLeftoverTemporaryName(std::string_view name)
{
    constexpr size_t kTail = 10;
    if (name.size() < 1 + 1 + kTail || name.front() != '.' || name[name.size() - kTail - 1] != '.')
        return false;
    const std::string_view tail = name.substr(name.size() - kTail);
    if (!std::all_of(tail.begin(), tail.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
        return false;
    const std::string_view saved = name.substr(1, name.size() - kTail - 2);
    return std::any_of(std::begin(kSavedFileNames), std::end(kSavedFileNames),
                       [saved](std::string_view own) { return SameLettersIgnoringAsciiCase(saved, own); });
}

std::string TemporaryPathFrom(const std::string &path, std::uint64_t seed)
{
    // splitmix64, so that neighbouring seeds give unrelated names.
    std::uint64_t x = seed;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    std::string tail;
    for (int i = 0; i < 10; ++i, x /= 36)
        tail += "abcdefghijklmnopqrstuvwxyz0123456789"[x % 36];

    std::string dir, name;
    SplitPath(path, dir, name);
    return JoinPath(dir, "." + name + "." + tail);
}

} // namespace datafiles
