#include "preload.h"

#include "datafiles/filenames.h"
#include "datafiles/settingsfile.h"

#include <future>
#include <optional>

using namespace datafiles;

namespace forms {

namespace {

struct Preloaded
{
    std::string path;
    Lines lines;
};

// Waited for at exit too, so the background read never outlives the program's data.
std::future<std::optional<Preloaded>> &Pending()
{
    static std::future<std::optional<Preloaded>> pending;
    return pending;
}

// The classifier the activation will read, by the same rules, without creating the
// settings file: a missing one names the start directory, as the one it creates would.
std::optional<Preloaded> Preload()
{
    const std::string startDir = WithoutTrailingDelimiter(CurrentDirectory());
    const std::string settingsPath = ResolvePath(JoinPath(startDir, kSettingsFileName));
    std::string referenceDir =
        IsRegularFile(settingsPath) ? IniFile(settingsPath).read("PATH", "SP", startDir) : startDir;
    if (!referenceDir.empty() && !IsPathDelimiter(referenceDir.back()))
        referenceDir += kPathDelimiter;
    const std::string classifierPath = ResolvePath(referenceDir + kClassifierFileName);
    if (!IsRegularFile(classifierPath))
        return std::nullopt;
    return Preloaded {classifierPath, LoadClassifier(classifierPath)};
}

} // namespace

void StartPreload(std::function<void()> alsoPrepare)
{
    try {
        Pending() = std::async(std::launch::async, [prepare = std::move(alsoPrepare)]() -> std::optional<Preloaded> {
        std::optional<Preloaded> preloaded;
        try {
            preloaded = Preload();
        } catch (...) {
            // The activation reads the file itself and meets the error where it belongs.
        }
        if (prepare) {
            try {
                prepare();
            } catch (...) {
                // Whatever failed is met again, and reported, where it is needed.
            }
        }
        return preloaded;
    });
    } catch (...) {
        // No thread to read in: the activation reads as usual.
    }
}

Lines LoadClassifierPreloaded(const std::string &path)
{
    if (Pending().valid()) {
        std::optional<Preloaded> preloaded = Pending().get();
        if (preloaded && preloaded->path == path)
            return std::move(preloaded->lines);
    }
    return LoadClassifier(path);
}

} // namespace forms
