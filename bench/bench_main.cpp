// Speed of the lookup window on a full-size classifier: the real one when it is there,
// otherwise a generated one of the same size and shape.
#include "generatedclassifier.h"

#include "datafiles/largebuffer.h"
#include "datafiles/classifierentries.h"
#include "datafiles/classifierfile.h"
#include "ui/codepage.h"
#include "ui/collationtable.h"
#include "ui/collator.h"
#include "ui/qtwidgets.h"
#include "support/tempdir.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

std::unique_ptr<testsupport::TempDir> g_dir;
std::string g_classifierDir;

void PrepareLineEnds();

void Prepare()
{
    g_dir = std::make_unique<testsupport::TempDir>();
    if (::access(REAL_CLASSIFIER, R_OK) == 0) {
        std::string path = REAL_CLASSIFIER;
        g_classifierDir = path.substr(0, path.rfind('/'));
        std::printf("classifier: %s\n", REAL_CLASSIFIER);
    } else {
        g_classifierDir = g_dir->path();
        testsupport::WriteFile(g_dir->file("okato.spr"), bench::GenerateClassifier());
        std::printf("classifier: generated, %s\n", g_dir->file("okato.spr").c_str());
    }
    testsupport::WriteFile(g_dir->file("ter_pick.ini"), "[PATH]\r\nSP=" + g_classifierDir + "\r\n[SAVE]\r\nREGION=\r\n");
    if (::chdir(g_dir->path().c_str()) != 0)
        std::perror("chdir");
    PrepareLineEnds();
}

std::string ClassifierPath()
{
    return g_classifierDir + "/okato.spr";
}

// Shows the window and lets its first events run, as the program's start does: the window's
// activation runs FormActivate. The classifier is read only for a window that is shown; for
// one never shown the read stops at once, as for a window closed meanwhile, and the list
// stays empty.
void Show(TfmMain &window)
{
    QtWidget(&window)->show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A window with region 46 loaded.
TfmMain &Window()
{
    static TfmMain *window = [] {
        auto *w = new TfmMain("46");
        Show(*w);
        return w;
    }();
    return *window;
}

// The process's resident memory, current or at its peak, in KiB, from /proc/self/status.
long StatusKiB(const char *field)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kib = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, n) == 0)
            kib = std::atol(line + n);
    }
    std::fclose(status);
    return kib;
}

// What a run in a fresh process took: its time, and its peak memory beyond what it held
// when it began.
struct FreshRun
{
    double seconds = -1;
    double peakMiB = 0;
};

// Runs work in a child forked from this process, as a fresh program would meet it: a new
// heap and, when nothing has made them yet, no collator and no loaded classifier.
template<class Work>
FreshRun InFreshRun(Work work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const long before = StatusKiB("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        work();
        FreshRun run;
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMiB = double(StatusKiB("VmHWM:") - before) / 1024;
        (void)!::write(fds[1], &run, sizeof run);
        ::_exit(0);
    }
    ::close(fds[1]);
    FreshRun run;
    if (pid < 0 || ::read(fds[0], &run, sizeof run) != sizeof run)
        run = FreshRun();
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return run;
}

// The child's own time for work, in seconds.
template<class Work>
double InFreshProcess(Work work)
{
    return InFreshRun(work).seconds;
}

// The floor: reading and splitting the file, in a fresh process.
void Floor_LoadAndSplit(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(
            InFreshProcess([] { benchmark::DoNotOptimize(datafiles::LoadClassifier(ClassifierPath())); }));
}
BENCHMARK(Floor_LoadAndSplit)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same lines with each kind of line end, and with none at all (one line): a split that
// is linear whatever ends the lines gives rows of about the same time.
struct LineEnds
{
    const char *name;
    std::vector<const char *> ends; // taken in turn, line by line
};
const LineEnds kLineEnds[] = {
    {"crlf", {"\r\n"}}, {"lf", {"\n"}}, {"cr", {"\r"}}, {"mixed", {"\r\n", "\n", "\r"}}, {"none", {""}},
};

std::string LineEndsPath(const LineEnds &kind)
{
    return g_dir->file(std::string("okato-") + kind.name + ".spr");
}

void PrepareLineEnds()
{
    const datafiles::Lines lines = datafiles::LoadClassifier(ClassifierPath());
    for (const LineEnds &kind : kLineEnds) {
        std::string text;
        size_t i = 0;
        for (const std::string_view line : lines) {
            text += line;
            text += kind.ends[i++ % kind.ends.size()];
        }
        testsupport::WriteFile(LineEndsPath(kind), text);
    }
}

void Floor_LoadAndSplit_LineEnds(benchmark::State &state)
{
    const std::string path = LineEndsPath(kLineEnds[state.range(0)]);
    for (auto _ : state)
        state.SetIterationTime(InFreshProcess([&] { benchmark::DoNotOptimize(datafiles::LoadClassifier(path)); }));
    state.SetLabel(kLineEnds[state.range(0)].name);
}
BENCHMARK(Floor_LoadAndSplit_LineEnds)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole activation at start: settings, load, boxes, collator and the first rebuild.
void Activation_Region46_Cold(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(InFreshProcess([] {
            TfmMain window("46");
            Show(window);
            benchmark::DoNotOptimize(window.LB->count());
        }));
    }
}
BENCHMARK(Activation_Region46_Cold)->UseManualTime()->Unit(benchmark::kMillisecond);

// A classifier of 20 MB of line ends alone: no region header, so that no region is in force
// and each of its millions of empty lines is a row of two spaces. The lines, the boxes and
// the rows, in a fresh process, with the peak memory beyond what the process held before
// (the 20 MB text itself among it); scripts/bench-startup.sh starts the whole program on
// the same files.
const LineEnds kOnlyLineEnds[] = {{"lf", {"\n"}}, {"cr", {"\r"}}, {"crlf", {"\r\n"}}};

void Lines_LineEnds20MB(benchmark::State &state)
{
    const LineEnds &kind = kOnlyLineEnds[state.range(0)];
    testsupport::TempDir dir;
    const std::string end = kind.ends[0];
    std::string text;
    text.reserve(20000000);
    while (text.size() + end.size() <= 20000000)
        text += end;
    testsupport::WriteFile(dir.file("okato.spr"), text);
    double peak = 0;
    int rows = 0;
    for (auto _ : state) {
        int fds[2];
        (void)!::pipe(fds);
        const FreshRun run = InFreshRun([&] {
            // What the activation does with the lines for the window: the boxes and the rows
            // of the first list (no region header: no region in force).
            const datafiles::Lines lines = datafiles::LoadClassifier(dir.file("okato.spr"));
            const datafiles::BoxEntries boxes = datafiles::RegionAndDistrictEntries(lines, "46");
            const NameOrderedList ordered = OrderByName(lines, {boxes.regions.empty() ? "" : "?", "", ""});
            datafiles::Lines shown;
            ordered.shown.forEachRun([&shown](std::string_view line, size_t count) {
                shown.appendBuilt([line](datafiles::LineBuffer &out) { datafiles::AppendDisplayRow(out, line); }, count);
            });
            const int count = int(shown.size());
            (void)!::write(fds[1], &count, sizeof count);
        });
        (void)!::read(fds[0], &rows, sizeof rows);
        ::close(fds[0]);
        ::close(fds[1]);
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMiB);
    }
    state.SetLabel(std::string(kind.name) + ", 20 MB");
    state.counters["rows"] = rows;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_per_file"] = peak * 1048576 / 20000000;
}
BENCHMARK(Lines_LineEnds20MB)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Activation again in a running program (after a save in the settings dialog).
void Activation_Region46(benchmark::State &state)
{
    TfmMain window("46");
    Show(window);
    for (auto _ : state)
        window.FormActivate(&window);
    state.counters["rows"] = window.LB->count();
}
BENCHMARK(Activation_Region46)->Unit(benchmark::kMillisecond);

// The one pass over the lines that makes the items of both boxes, region 46 in force, and
// the settings dialog's pass for its region box alone.
void BoxEntries_Region46(benchmark::State &state)
{
    const datafiles::Lines &lines = Window().ClassifierLines;
    size_t items = 0;
    for (auto _ : state) {
        const datafiles::BoxEntries entries = datafiles::RegionAndDistrictEntries(lines, "46");
        items = entries.regions.size() + entries.districts.size();
        benchmark::DoNotOptimize(entries.regions.data());
        benchmark::DoNotOptimize(entries.districts.data());
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BoxEntries_Region46)->Unit(benchmark::kMillisecond);

void RegionEntries(benchmark::State &state)
{
    const datafiles::Lines &lines = Window().ClassifierLines;
    for (auto _ : state)
        benchmark::DoNotOptimize(datafiles::RegionEntries(lines));
}
BENCHMARK(RegionEntries)->Unit(benchmark::kMillisecond);

void Rebuild(benchmark::State &state, bool byCode, const char *filter)
{
    TfmMain &window = Window();
    QtWidget(window.CBsort)->blockSignals(true);
    QtWidget(window.CBfil)->blockSignals(true);
    window.CBsort->setChecked(byCode);
    QtWidget(window.EP)->setText(QString::fromUtf8(filter));
    window.CBfil->setChecked(*filter != '\0');
    for (auto _ : state)
        window.BrunClick(window.Brun);
    state.counters["rows"] = window.LB->count();
    window.CBsort->setChecked(false);
    window.CBfil->setChecked(false);
    QtWidget(window.EP)->clear();
    window.BrunClick(window.Brun);
    QtWidget(window.CBsort)->blockSignals(false);
    QtWidget(window.CBfil)->blockSignals(false);
}
BENCHMARK_CAPTURE(Rebuild, Region46_NameOrder, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, Region46_CodeOrder, true, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, Region46_Filter, false, "д")->Unit(benchmark::kMillisecond);
// A filter that few lines pass: the scan over the region's lines, with little to sort.
BENCHMARK_CAPTURE(Rebuild, Region46_FilterFew, false, "березовка")->Unit(benchmark::kMillisecond);

void Find_NoMatch(benchmark::State &state)
{
    TfmMain &window = Window();
    QtWidget(window.EP)->setText(QStringLiteral("нет такого"));
    for (auto _ : state)
        window.BpClick(window.Bp);
    state.counters["rows"] = window.LB->count();
    QtWidget(window.EP)->clear();
}
BENCHMARK(Find_NoMatch)->Unit(benchmark::kMillisecond);

void Choose_DistrictLookupNearTheEnd(benchmark::State &state)
{
    const TfmMain &window = Window();
    std::string code;
    for (size_t i = window.ClassifierLines.size(); i-- > 0;) {
        const std::string_view line = window.ClassifierLines[i];
        if (!datafiles::IsDistrictLine(line) && line.size() >= 14) {
            code = line.substr(0, 14);
            break;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(datafiles::FindDistrictName(window.ClassifierLines, code));
}
BENCHMARK(Choose_DistrictLookupNearTheEnd)->Unit(benchmark::kMillisecond);

datafiles::Lines Region46NameKeys()
{
    datafiles::Lines keys;
    for (const auto &line : datafiles::SelectLines(Window().ClassifierLines, "46", "", ""))
        keys.push_back(datafiles::NameOrderKey(line));
    return keys;
}

// The two ways of sorting the name-order keys of region 46.
void Sort_NameKeys(benchmark::State &state, ui::Collator::Method method)
{
    const datafiles::Lines keys = Region46NameKeys();
    for (auto _ : state) {
        state.PauseTiming();
        datafiles::Lines work = keys;
        state.ResumeTiming();
        ui::Collator::user().sort(work, method);
    }
}
BENCHMARK_CAPTURE(Sort_NameKeys, SortKeys, ui::Collator::Method::SortKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort_NameKeys, CompareOnTheFly, ui::Collator::Method::Compare)->Unit(benchmark::kMillisecond);

// The same keys sorted by sort keys from the per-byte table and by ICU's own sort keys, in
// the Russian collation: the table's gain, noted in ui/collationtable.h.
void Sort_NameKeys_Russian(benchmark::State &state, bool byTable)
{
    const datafiles::Lines keys = Region46NameKeys();
    const ui::IcuCollator icu = ui::OpenCollation("ru");
    const auto table = ui::CollationTable::build(icu.get());
    if (!table) {
        state.SkipWithError("ICU's Russian collation gives no per-byte table");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        datafiles::Lines work = keys;
        state.ResumeTiming();
        if (byTable)
            ui::SortByKeys(work, *table);
        else
            ui::SortByKeys(work, icu.get());
    }
    state.counters["texts"] = static_cast<double>(keys.size());
}
BENCHMARK_CAPTURE(Sort_NameKeys_Russian, ByteTable, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort_NameKeys_Russian, IcuSortKeys, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program itself starts.
    datafiles::KeepFreedMemory();
    QApplication app(argc, argv);
    Prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dir.reset();
    return 0;
}
