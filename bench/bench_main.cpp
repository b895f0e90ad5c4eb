// Speed of the lookup window on a full-size classifier: the real one when it is there,
// otherwise a generated one of the same size and shape.
#include "datafiles/classifierentries.h"
#include "datafiles/classifierfile.h"
#include "platform/codepage.h"
#include "platform/collator.h"
#include "platform/widgets.h"
#include "support/tempdir.h"
#include "windows/fMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

std::unique_ptr<testsupport::TempDir> g_dir;
std::string g_classifierDir;

// 84 regions, 223,215 lines; region 46 has 11,032 of them.
std::string GenerateClassifier()
{
    std::mt19937 random(46);
    const char *syllables[] = {"\xe0\xeb", "\xe5\xea", "\xf1\xe0", "\xed\xe4", "\xf0\xee", "\xe2\xea", "\xe0",
                               "\xec\xee", "\xf1\xea", "\xe2\xe0", "\xb8\xeb", "\xea\xe8", "\xed\xee", "\xf0\xe5"};
    auto name = [&] {
        std::string n = "\xe4 \xc0";
        const int parts = 2 + static_cast<int>(random() % 5);
        for (int i = 0; i < parts; ++i)
            n += syllables[random() % std::size(syllables)];
        return n;
    };
    std::string data;
    char code[16];
    for (int region = 1; region <= 84; ++region) {
        const int lines = region == 46 ? 11032 : (223215 - 11032) / 83 + (region == 1 ? (223215 - 11032) % 83 : 0);
        std::snprintf(code, sizeof code, "%02d000000000000", region);
        data += code + (std::string("Region") + std::to_string(region) + std::string(40, ' ')).substr(0, 40) + "\r\n";
        for (int i = 1; i < lines; ++i) {
            const int district = 200 + i / 300;
            const bool districtLine = i % 300 == 1;
            std::snprintf(code, sizeof code, "%02d%03d%06d000", region, district, districtLine ? 0 : i);
            std::string line = code + (name() + std::string(40, ' ')).substr(0, 40);
            if (districtLine)
                line += " \xf0-\xed";
            data += line + "\r\n";
        }
    }
    return data;
}

void Prepare()
{
    g_dir = std::make_unique<testsupport::TempDir>();
    if (::access(REAL_CLASSIFIER, R_OK) == 0) {
        std::string path = REAL_CLASSIFIER;
        g_classifierDir = path.substr(0, path.rfind('/'));
        std::printf("classifier: %s\n", REAL_CLASSIFIER);
    } else {
        g_classifierDir = g_dir->path();
        testsupport::WriteFile(g_dir->file("okato.spr"), GenerateClassifier());
        std::printf("classifier: generated, %s\n", g_dir->file("okato.spr").c_str());
    }
    testsupport::WriteFile(g_dir->file("ter_pick.ini"), "[PATH]\r\nSP=" + g_classifierDir + "\r\n[SAVE]\r\nREGION=\r\n");
    if (::chdir(g_dir->path().c_str()) != 0)
        std::perror("chdir");
}

std::string ClassifierPath()
{
    return g_classifierDir + "/okato.spr";
}

// A window with region 46 loaded.
TfmMain &Window()
{
    static TfmMain *window = [] {
        auto *w = new TfmMain("46");
        w->FormActivate(w);
        return w;
    }();
    return *window;
}

void Floor_LoadAndSplit(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(datafiles::LoadClassifier(ClassifierPath()));
}
BENCHMARK(Floor_LoadAndSplit)->Unit(benchmark::kMillisecond);

void Activation_Region46(benchmark::State &state)
{
    TfmMain window("46");
    for (auto _ : state)
        window.FormActivate(&window);
    state.counters["rows"] = window.LB->count();
}
BENCHMARK(Activation_Region46)->Unit(benchmark::kMillisecond);

void Rebuild(benchmark::State &state, bool byCode, const char *filter)
{
    TfmMain &window = Window();
    window.CBsort->blockSignals(true);
    window.CBfil->blockSignals(true);
    window.CBsort->setChecked(byCode);
    window.EP->setText(QString::fromUtf8(filter));
    window.CBfil->setChecked(*filter != '\0');
    for (auto _ : state)
        window.BrunClick(window.Brun);
    state.counters["rows"] = window.LB->count();
    window.CBsort->setChecked(false);
    window.CBfil->setChecked(false);
    window.EP->clear();
    window.BrunClick(window.Brun);
    window.CBsort->blockSignals(false);
    window.CBfil->blockSignals(false);
}
BENCHMARK_CAPTURE(Rebuild, Region46_NameOrder, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, Region46_CodeOrder, true, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, Region46_Filter, false, "д")->Unit(benchmark::kMillisecond);

void Find_NoMatch(benchmark::State &state)
{
    TfmMain &window = Window();
    window.EP->setText(QStringLiteral("нет такого"));
    for (auto _ : state)
        window.BpClick(window.Bp);
    state.counters["rows"] = window.LB->count();
    window.EP->clear();
}
BENCHMARK(Find_NoMatch)->Unit(benchmark::kMillisecond);

void Choose_DistrictLookupNearTheEnd(benchmark::State &state)
{
    const TfmMain &window = Window();
    std::string code;
    for (auto it = window.ClassifierLines.rbegin(); it != window.ClassifierLines.rend(); ++it) {
        if (!datafiles::IsDistrictLine(*it) && it->size() >= 14) {
            code = it->substr(0, 14);
            break;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(datafiles::FindDistrictName(window.ClassifierLines, code));
}
BENCHMARK(Choose_DistrictLookupNearTheEnd)->Unit(benchmark::kMillisecond);

// The two ways of sorting the name-order keys of region 46.
void Sort_NameKeys(benchmark::State &state, platform::Collator::Method method)
{
    datafiles::Lines keys;
    for (const auto &line : datafiles::SelectLines(Window().ClassifierLines, "46", "", ""))
        keys.push_back(datafiles::NameOrderKey(line));
    for (auto _ : state) {
        state.PauseTiming();
        datafiles::Lines work = keys;
        state.ResumeTiming();
        platform::Collator::user().sort(work, method);
    }
}
BENCHMARK_CAPTURE(Sort_NameKeys, SortKeys, platform::Collator::Method::SortKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort_NameKeys, CompareOnTheFly, platform::Collator::Method::Compare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory in the process, so that every figure measures the work itself and
    // not whether glibc happened to hand the previous run's pages back to the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dir.reset();
    return 0;
}
