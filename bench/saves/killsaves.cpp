// Kills a process that saves the settings file or the result file over and over, at random
// moments, and counts the hidden temporaries left behind, then once more after the next
// save in that directory. scripts/bench-leftovers.sh runs it with and without unnamed
// temporary files (O_TMPFILE).
//
//   killsaves DIR settings|result KILLS
#include "datafiles/resultfile.h"
#include "datafiles/safefile.h"
#include "datafiles/settingsfile.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace datafiles;

namespace {

// The two contents a saver writes in turn, each the whole file.
const std::vector<IniEntry> kSettings[2] = {
    {kReferenceDirSetting.with("/srv/okato/reference/directory/one"), kSavedRegionSetting.with("45")},
    {kReferenceDirSetting.with("/srv/okato/reference/directory/two"), kSavedRegionSetting.with("46")},
};
const Lines kResults[2] = {
    {"45263552000000", "Кунцево", "Западный"},
    {"", "", ""},
};

void SaveOnce(const std::string &dir, bool settings, int which)
{
    if (settings)
        IniFile(dir + "/" + kSettingsFileName).writeAll(kSettings[which]);
    else
        WriteResultFile(kResultFileName, kResults[which]);
}

struct Count
{
    int leftovers = 0;
    int cut = 0; // of them, those holding less than a whole file
};

Count CountLeftovers(const std::string &dir, long long wholeSize)
{
    Count count;
    DIR *d = ::opendir(dir.c_str());
    while (const dirent *entry = d ? ::readdir(d) : nullptr) {
        if (!IsLeftoverTemporaryName(entry->d_name))
            continue;
        ++count.leftovers;
        struct stat st = {};
        if (::stat((dir + "/" + entry->d_name).c_str(), &st) == 0 && st.st_size < wholeSize)
            ++count.cut;
    }
    if (d)
        ::closedir(d);
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: killsaves DIR settings|result KILLS\n");
        return 2;
    }
    const bool settings = std::string(argv[2]) == "settings";
    const int kills = std::atoi(argv[3]);
    if (::chdir(argv[1]) != 0)
        return 2;
    const std::string dir = ".";

    // How long one save takes here: the kills fall anywhere within a few of them.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimed = 50;
    for (int i = 0; i < kTimed; ++i)
        SaveOnce(dir, settings, i % 2);
    const double saveUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count()
        / kTimed;
    const std::string target = dir + "/" + (settings ? kSettingsFileName : kResultFileName);
    struct stat whole = {};
    ::stat(target.c_str(), &whole);

    std::mt19937 random(1251);
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(3 * saveUs) + 1);
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i)
                SaveOnce(dir, settings, i % 2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    const Count before = CountLeftovers(dir, static_cast<long long>(whole.st_size));
    // Leftovers changed within the last seconds are spared, in case a writer is at them.
    std::this_thread::sleep_for(std::chrono::seconds(kLeftoverQuietSeconds + 1));
    SaveOnce(dir, settings, 0);
    const Count after = CountLeftovers(dir, static_cast<long long>(whole.st_size));
    std::printf("%-8s one save %.0f us; %d kills: %d leftovers (%d cut), after the next save %d\n", argv[2], saveUs,
                kills, before.leftovers, before.cut, after.leftovers);
    return after.leftovers == 0 ? 0 : 1;
}
