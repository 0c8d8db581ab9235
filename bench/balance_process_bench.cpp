// What a planner waits for: a drawing opened, balanced and saved, phase by phase, with the size
// of the result. Each scene runs in a process of its own (bench/balance_process.sh), so that the
// peak memory is the scene's.
//
//   bench_balance_process --benchmark_filter=<scene>/<tolerance in hundredths of a percent>
//   scenes: settlement hourly (20 gable houses, their 160 faces, whole year, day interval 7,
//   60 minutes), settlement at 15 minutes, and examples/siedlung.dxf with all 33 faces (roofs,
//   walls and the ground plate), whole year, day interval 7, 15 minutes.
//   counters: cpu_load, cpu_balance, cpu_save (seconds; the balance includes its clean-up),
//   cpu_total, regions, faces, regions_per_face, small_regions (below 0.01 m²), dxf_mb,
//   peak_rss_mb.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>
#include <filesystem>

#include "balance_scene.h"
#include "heliaris/balance/bilanzierung.h"
#include "heliaris/dialogs/balance_run.h"
#include "heliaris/services/drawing_helpers.h"
#include "platform/cad/core/database.h"
#include "platform/cad/dxf/drawing_io.h"

namespace {

using namespace heliaris;
using namespace bench_scene;

enum Scene { settlementHourly = 0, settlementQuarter = 1, siedlungAllFaces = 2 };

std::filesystem::path workFolder() {
    return std::filesystem::temp_directory_path() /
           ("heliaris-process-" + std::to_string(getpid()));
}

double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The drawing file of a scene.
std::filesystem::path sceneDrawing(Scene scene, const std::filesystem::path& folder) {
    if (scene == siedlungAllFaces)
        return std::filesystem::path(HELIARIS_SOURCE_DIR) / "examples" / "siedlung.dxf";
    const std::filesystem::path path = folder / "settlement.dxf";
    Session session(folder / "make");
    settlement(20);
    if (!cad::dxf::saveDrawing(session.host().document()->database(), path).ok)
        throw std::runtime_error("the settlement could not be saved");
    return path;
}

// The faces to balance: every 3D face of model space; in the settlement all but the ground.
AcDbObjectIdArray facesToBalance(Scene scene) {
    const AcResBufPtr filter(acutBuildList(RTDXF0, "3DFACE", 0));
    AcDbObjectIdArray faces = heliaris::services::selectedObjects("X", filter.get());
    if (scene != siedlungAllFaces && !faces.isEmpty())
        faces.removeAt(0);  // the settlement's ground plate comes first
    return faces;
}

// The balance regions and those below 0.01 m².
std::pair<long, long> countRegions() {
    const AcResBufPtr filter(acutBuildList(RTDXF0, "REGION", 8, "Bilanzen", 0));
    long small = 0;
    const long n = forEachSelected(filter.get(), [&](const AcDbEntity& ent) {
        double area = 0;
        if (auto* r = AcDbRegion::cast(&ent); r && r->getArea(area) == Acad::eOk && area < 0.01)
            ++small;
    });
    return {n, small};
}

void BM_OpenBalanceSave(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const double tolerance = static_cast<double>(state.range(1)) / 100.0;
    const std::filesystem::path folder = workFolder();
    const std::filesystem::path home = folder / "home";
    writeSettings(home, 7, scene == settlementHourly ? 60 : 15, tolerance);
    const std::filesystem::path drawing = sceneDrawing(scene, folder);
    const std::filesystem::path result = folder / "result.dxf";
    for (auto _ : state) {
        Session session(home);
        session.host().files().load = [](const std::filesystem::path& p, std::string& error) {
            cad::dxf::LoadResult r = cad::dxf::loadDrawing(p);
            if (!r.ok())
                error = r.errorMessage();
            return std::move(r.db);
        };
        const double c0 = cpuSeconds();
        std::string error;
        if (!session.host().openDrawing(drawing, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // As the main command does for the drawing it balances: no undo recording meanwhile.
        host::undoControl(false);
        const double c1 = cpuSeconds();
        const AcDbObjectIdArray faces = facesToBalance(scene);
        balance::BilanzStatistik stats;
        if (!dialogs::runBalance(faces, false, "Bilanzen", true, &stats, false)) {
            state.SkipWithError("the balance did not complete");
            break;
        }
        const double c2 = cpuSeconds();
        if (!cad::dxf::saveDrawing(session.host().document()->database(), result).ok) {
            state.SkipWithError("the drawing could not be saved");
            break;
        }
        const double c3 = cpuSeconds();
        const auto [regions, small] = countRegions();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["cpu_load"] = c1 - c0;
        state.counters["cpu_balance"] = c2 - c1;
        state.counters["cpu_save"] = c3 - c2;
        state.counters["cpu_total"] = c3 - c0;
        state.counters["faces"] = faces.length();
        state.counters["regions"] = static_cast<double>(regions);
        state.counters["regions_per_face"] =
            static_cast<double>(regions) / std::max(1, faces.length());
        state.counters["small_regions"] = static_cast<double>(small);
        state.counters["dxf_mb"] = static_cast<double>(std::filesystem::file_size(result)) / 1e6;
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_OpenBalanceSave)
    ->ArgNames({"scene", "tolerance"})
    ->ArgsProduct({{settlementHourly, settlementQuarter, siedlungAllFaces}, {100, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
