// The balance driver on a settlement: 5, 20 or 80 gable-roof houses on a ground plate, all their
// roof and wall faces balanced from 1 January to 31 December, day interval 7, interval 60
// minutes, sunrise to sunset (about 640 steps per surface), with the default tolerance of 1 %
// and (20 houses) with none. A host session with the service module runs the driver as the main
// dialog does.
//
//   bench_balance
//   counters: s_run and s_run_cpu (wall and CPU time of the run), us_per_surface_step and
//   us_cpu_per_surface_step, peak_rss_mb, regions (balance regions written), cells (the convex
//   cells they were made of), steps, splits (cells cut), shortcuts (cells decided without
//   cutting), share_shadow / share_regions / share_finish (of the run time: casting the
//   shadows, the steps' work on the cells, making the regions at each surface's end),
//   rings_per_step (shadow polygons cast on a surface per step); and for a smaller run (4 houses,
//   day interval 28) made both ways, by the cells and by the region engine splitting every
//   region, the largest relative difference of the area-weighted sums per surface
//   (max_rel_diff) with the number of engine failures of the reference (failures_exhaustive:
//   a shadow the engine cannot subtract counts as not there, which is where the two differ).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>

#include "balance_scene.h"
#include "heliaris/balance/bilanzierung.h"
#include "heliaris/dialogs/balance_run.h"
#include "heliaris/geometry/cleanup.h"
#include "heliaris/geometry/shade.h"
#include "heliaris/host/command_env.h"
#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/settings_ini.h"
#include "platform/cad/api/arx.h"
#include "platform/cad/api/host.h"
#include "platform/cad/editor/script_frontend.h"
#include "platform/ui/frontend.h"

namespace {

using namespace heliaris;
using namespace bench_scene;

// Area-weighted sums per source handle of the regions on the balance layer.
std::map<std::string, std::array<double, 4>> weightedSums() {
    std::map<std::string, std::array<double, 4>> sums;
    std::unique_ptr<resbuf, ResbufDeleter> filter(acutBuildList(8, "Bilanzen", 0));
    forEachSelected(filter.get(), [&](const AcDbEntity& ent) {
        double area = 0;
        if (auto* r = AcDbRegion::cast(&ent))
            r->getArea(area);
        std::array<double, 4> v{area, 0, 0, 0};
        if (const auto* items = ent.xdataFor(geometry::kResultApp))
            for (const cad::TypedValue& t : *items)
                if (t.code >= 1040 && t.code <= 1042)
                    v[static_cast<std::size_t>(t.code - 1039)] = area * *t.asReal();
        std::string source;
        if (const auto* items = ent.xdataFor("QENT_Heliaris_Referenz"))
            source = *items->front().asText();
        for (std::size_t k = 0; k < 4; ++k)
            sums[source][k] += v[k];
    });
    return sums;
}

std::filesystem::path tempHome(const char* name) {
    return std::filesystem::temp_directory_path() / ("heliaris-bench-" + std::to_string(getpid())) /
           name;
}

// The balance of `faces` of the current drawing with its figures as counters.
void balanceWithCounters(benchmark::State& state, const AcDbObjectIdArray& faces);

void BM_SettlementBalance(benchmark::State& state) {
    const std::filesystem::path home = tempHome("settlement");
    writeSettings(home, 7, 60, static_cast<double>(state.range(1)) / 100.0,
                  state.range(2) > 0 ? static_cast<int>(state.range(2)) : 1);
    for (auto _ : state) {
        Session session(home);
        balanceWithCounters(state, settlement(static_cast<int>(state.range(0))));
    }
    std::filesystem::remove_all(home.parent_path());
}

// A district: every house casts shadows, the faces of the twenty houses in its middle are
// balanced. With the shading pieces found through a spatial index, a surface-step costs about
// what it costs in a settlement of twenty houses, however large the district is.
void BM_DistrictBalance(benchmark::State& state) {
    const std::filesystem::path home = tempHome("district");
    writeSettings(home, 7, 60, 1.0);
    const int houses = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Session session(home);
        const AcDbObjectIdArray all = settlement(houses);
        const int perHouse = all.length() / houses;
        const int first = (houses / 2 - 10) / 5 * 5;  // whole rows of five
        AcDbObjectIdArray middle;
        for (int i = first * perHouse; i < (first + 20) * perHouse && i < all.length(); ++i)
            middle.append(all[i]);
        balanceWithCounters(state, middle);
    }
    std::filesystem::remove_all(home.parent_path());
}

void balanceWithCounters(benchmark::State& state, const AcDbObjectIdArray& faces) {
    {
        balance::BilanzStatistik stats;
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        const bool ok = dialogs::runBalance(faces, false, "Bilanzen", true, &stats, false);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        if (!ok)
            state.SkipWithError("the balance did not complete");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["s_run"] = seconds;
        state.counters["s_run_cpu"] = cpu;
        state.counters["us_cpu_per_surface_step"] = 1e6 * cpu / static_cast<double>(stats.steps);
        state.counters["surfaces"] = static_cast<double>(stats.surfaces);
        state.counters["steps"] = static_cast<double>(stats.steps);
        state.counters["us_per_surface_step"] = 1e6 * seconds / static_cast<double>(stats.steps);
        state.counters["regions"] = static_cast<double>(stats.regions);
        state.counters["cells"] = static_cast<double>(stats.cells);
        state.counters["splits"] = static_cast<double>(stats.splits);
        state.counters["shortcuts"] = static_cast<double>(stats.shortcuts);
        state.counters["share_shadow"] = stats.shadowSeconds / seconds;
        state.counters["share_regions"] = stats.regionSeconds / seconds;
        state.counters["share_finish"] = stats.finishSeconds / seconds;
        state.counters["rings_per_step"] =
            static_cast<double>(stats.rings) / static_cast<double>(stats.steps);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["threads"] = static_cast<double>(stats.threads);
    }
}

// A smaller run (4 houses, day interval 28) split both ways: the results must not differ.
void BM_SplitShortcutsKeepResults(benchmark::State& state) {
    const std::filesystem::path home = tempHome("check");
    writeSettings(home, 28);
    for (auto _ : state) {
        std::map<std::string, std::array<double, 4>> results[2];
        long regions[2] = {0, 0}, failures[2] = {0, 0};
        for (int exhaustive = 0; exhaustive < 2; ++exhaustive) {
            Session session(home);
            const AcDbObjectIdArray faces = settlement(4);
            balance::BilanzStatistik stats;
            stats.exhaustive = exhaustive == 1;
            dialogs::runBalance(faces, false, "Bilanzen", true, &stats, stats.exhaustive);
            results[exhaustive] = weightedSums();
            regions[exhaustive] = stats.regions;
            failures[exhaustive] = stats.failures;
        }
        double diff = results[0].size() == results[1].size() ? 0.0 : 1e300;
        for (const auto& [source, v] : results[0]) {
            const auto& w = results[1][source];
            for (std::size_t k = 0; k < 4; ++k)
                diff = std::max(diff, std::fabs(v[k] - w[k]) / std::max(std::fabs(v[k]), 1e-9));
        }
        state.counters["max_rel_diff"] = diff;
        state.counters["regions_shortcut"] = static_cast<double>(regions[0]);
        state.counters["regions_exhaustive"] = static_cast<double>(regions[1]);
        state.counters["failures_exhaustive"] = static_cast<double>(failures[1]);
    }
    std::filesystem::remove_all(home.parent_path());
}

// Houses, the tolerance in hundredths of a percent and the threads.
BENCHMARK(BM_SettlementBalance)
    ->ArgNames({"houses", "tolerance", "threads"})
    ->Args({5, 100, 1})
    ->Args({20, 100, 1})
    ->Args({20, 100, 2})
    ->Args({80, 100, 1})
    ->Args({20, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_DistrictBalance)
    ->ArgNames({"houses"})
    ->Arg(20)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_SplitShortcutsKeepResults)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
