// Time and peak memory of the import of the whole national classifier: the program itself
// (okato_import, and ter_pick --import) started afresh for each run, on the 45 JSON files
// (../shared's when present, otherwise the ones the project ships) and on the same rows
// written as one CSV in UTF-8 and one in Windows-1251, into a new okato.spr and over an
// existing one (which adds the comparison).
#include "okatoimport/cp1251.h"
#include "support/tempdir.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kRuns = 7;

std::string JsonDirectory()
{
    struct stat st = {};
    return ::stat(SHARED_JSON "/okato1.json", &st) == 0 ? SHARED_JSON : SHIPPED_JSON;
}

struct Run
{
    double seconds;
    long peakKiB;
    int status;
};

// Starts argv in dir and waits for it. The peak memory a child reports includes that of
// the process it was started from, so the bench starts each program from a small process
// of its own (itself with --measure) and reports that process's floor beside it.
Run Spawn(const std::vector<std::string> &argv, const std::string &dir, bool quiet)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string here = datafiles::CurrentDirectory();
    datafiles::ChangeDirectory(dir);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    datafiles::ChangeDirectory(here);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {0, 0, -1};
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string g_self;

Run Start(const std::vector<std::string> &argv, const std::string &dir, const std::string &report)
{
    std::vector<std::string> measured = {g_self, "--measure", report};
    measured.insert(measured.end(), argv.begin(), argv.end());
    if (Spawn(measured, dir, false).status != 0)
        return {0, 0, -1};
    Run run {};
    if (std::FILE *f = std::fopen(report.c_str(), "r")) {
        if (std::fscanf(f, "%lf %ld %d", &run.seconds, &run.peakKiB, &run.status) != 3)
            run.status = -1;
        std::fclose(f);
    }
    return run;
}

// The rows of the JSON files as one CSV in the statistics office's structure.
void WriteCsvs(const std::string &jsonDir, const std::string &utf8Path, const std::string &cp1251Path)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(jsonDir.c_str())) {
        while (const dirent *e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 5 && n.substr(n.size() - 5) == ".json")
                names.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string utf8 = "\xEF\xBB\xBF", cp1251;
    const auto field = [](const std::string &v) {
        std::string out = "\"";
        for (const char c : v)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    for (const std::string &n : names) {
        const nlohmann::json rows = nlohmann::json::parse(testsupport::ReadFile(jsonDir + "/" + n));
        for (const auto &row : rows) {
            const std::string code = row["code"], name = row["name"];
            const std::string head = field(code.substr(0, 2)) + ";" + field(code.substr(2, 3)) + ";"
                + field(code.substr(5, 3)) + ";" + field(code.substr(8, 3)) + ";\"1\";";
            const std::string tail = ";\"\";\"\";\"1/2020\";\"1\";\"01.01.2020\";\"01.01.2020\"\r\n";
            utf8 += head + field(name) + tail;
            std::string converted;
            okatoimport::AppendUtf8AsCp1251(name, converted);
            cp1251 += head + field(converted) + tail;
        }
    }
    testsupport::WriteFile(utf8Path, utf8);
    testsupport::WriteFile(cp1251Path, cp1251);
}

long SizeOf(const std::string &path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The small process that starts one run: --measure report program args...
    if (argc > 3 && std::string(argv[1]) == "--measure") {
        const Run run = Spawn(std::vector<std::string>(argv + 3, argv + argc), ".", true);
        std::FILE *f = std::fopen(argv[2], "w");
        if (!f)
            return 1;
        std::fprintf(f, "%.6f %ld %d\n", run.seconds, run.peakKiB, run.status);
        return std::fclose(f) == 0 ? 0 : 1;
    }
    g_self = std::filesystem::read_symlink("/proc/self/exe").string();
    testsupport::TempDir dir;
    const std::string json = JsonDirectory();
    const std::string utf8 = dir.file("okato-utf8.csv"), cp1251 = dir.file("okato-cp1251.csv");
    WriteCsvs(json, utf8, cp1251);
    std::printf("import of the whole classifier: JSON from %s; CSV %.1f MB (UTF-8), %.1f MB (Windows-1251)\n",
                json.c_str(), SizeOf(utf8) / 1e6, SizeOf(cp1251) / 1e6);
    const Run floor = Start({"/bin/true"}, dir.path(), dir.file("run.txt"));
    const Run version = Start({TER_PICK, "--version"}, dir.path(), dir.file("run.txt"));
    std::printf("each run a fresh process, %d runs: median time (min-max), largest peak resident memory\n"
                "(%.1f MiB of it the starting process's, as /bin/true shows; ter_pick --version takes %.1f MiB)\n",
                kRuns, floor.peakKiB / 1024.0, version.peakKiB / 1024.0);

    struct Source
    {
        const char *what;
        std::string path;
    };
    const Source sources[] = {{"JSON, 45 files", json}, {"CSV, UTF-8", utf8}, {"CSV, Windows-1251", cp1251}};
    struct Program
    {
        const char *what;
        std::vector<std::string> prefix;
    };
    const Program programs[] = {{"okato_import", {OKATO_IMPORT}}, {"ter_pick --import", {TER_PICK, "--import"}}};
    const std::string output = dir.file("okato.spr");
    int failures = 0;
    for (const Program &program : programs) {
        for (const Source &source : sources) {
            for (const bool replace : {false, true}) {
                std::vector<double> times;
                long peak = 0;
                for (int i = 0; i < kRuns; ++i) {
                    if (!replace)
                        std::remove(output.c_str());
                    std::vector<std::string> argv = program.prefix;
                    argv.insert(argv.end(), {source.path, "--output", output});
                    const Run run = Start(argv, dir.path(), dir.file("run.txt"));
                    failures += run.status != 0;
                    times.push_back(run.seconds);
                    peak = std::max(peak, run.peakKiB);
                }
                std::sort(times.begin(), times.end());
                const double outputMB = SizeOf(output) / 1048576.0;
                std::printf("  %-18s %-18s %-13s %.3f s (%.3f-%.3f)  peak %5.1f MiB = %.2f x the output (%.1f MiB)\n",
                            program.what, source.what, replace ? "over the file" : "new file", times[kRuns / 2],
                            times.front(), times.back(), peak / 1024.0, peak / 1024.0 / outputMB, outputMB);
            }
        }
    }
    if (failures)
        std::printf("%d runs failed\n", failures);
    return failures ? 1 : 0;
}
