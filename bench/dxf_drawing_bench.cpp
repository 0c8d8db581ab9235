// Loading and saving a drawing of 100,000 3D faces: the whole path from file to database and
// back. `bench_dxf_drawing --write FILE` writes the drawing once (for the comparison with ezdxf);
// `bench_dxf_drawing --load FILE` loads it once and prints the peak memory of the process.
// Saving a drawing of balance regions (a planar body each, with its sums as Xdata):
// `bench_dxf_drawing --save-regions N FILE` builds N regions, saves them once and prints the time
// of the save, the peak memory of the process before and after it, and the size of the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/cad/core/curves.h"
#include "platform/cad/core/region.h"
#include "platform/cad/dxf/drawing_io.h"

namespace {

constexpr int kFaces = 100'000;

std::unique_ptr<AcDbDatabase> makeDrawing() {
    auto db = std::make_unique<AcDbDatabase>();
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> c(-500.0, 500.0);
    AcDbBlockTableRecord* ms = db->modelSpace();
    for (int i = 0; i < kFaces; ++i) {
        const AcGePoint3d p(c(random), c(random), c(random) / 50);
        auto face = std::make_unique<AcDbFace>(
            p, p + AcGeVector3d(3, 0, 0), p + AcGeVector3d(3, 0, 2.5), p + AcGeVector3d(0, 0, 2.5));
        face->setLayer(i % 2 == 0 ? "Dach" : "Wände");
        ms->appendAcDbEntity(std::move(face));
    }
    return db;
}

// Regions as a balance leaves them: small pieces of roof and wall planes with irregular
// outlines of 4 to 9 corners, each with its sums and source as Xdata.
std::unique_ptr<AcDbDatabase> makeRegionDrawing(int count) {
    auto db = std::make_unique<AcDbDatabase>();
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    AcDbBlockTableRecord* ms = db->modelSpace();
    for (int i = 0; i < count; ++i) {
        const double slope = 0.3 + 0.6 * unit(random), turn = 6.28 * unit(random);
        const AcGeVector3d normal(std::sin(slope) * std::cos(turn),
                                  std::sin(slope) * std::sin(turn), std::cos(slope));
        const AcGePoint3d origin(100 * unit(random), 100 * unit(random), 3 + 6 * unit(random));
        const int corners = 4 + i % 6;
        cad::Loop2d outline;
        for (int k = 0; k < corners; ++k) {
            const double a = 6.283185307179586 * k / corners, r = 0.2 + 0.8 * unit(random);
            outline.push_back({r * std::cos(a), r * std::sin(a)});
        }
        auto region = std::make_unique<AcDbRegion>(
            cad::PlanarRegion(AcGePlane(origin, normal), {cad::Polygon2d{outline, {}}}));
        region->setLayer("Bilanzen");
        region->setXdata("QENT_Heliaris", {cad::TypedValue::real(1040, 1000 * unit(random)),
                                           cad::TypedValue::real(1041, 800 * unit(random)),
                                           cad::TypedValue::real(1042, 300 * unit(random))});
        region->setXdata("QENT_Heliaris_Referenz", {cad::TypedValue::text(1000, "2A")});
        ms->appendAcDbEntity(std::move(region));
    }
    return db;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() /
           ("heliaris-bench-" + std::to_string(::getpid()) + ".dxf");
}

void BM_LoadDrawing(benchmark::State& state) {
    const auto path = scratchFile();
    cad::dxf::saveDrawing(*makeDrawing(), path);
    state.SetBytesProcessed(0);
    for (auto _ : state) {
        cad::dxf::LoadResult r = cad::dxf::loadDrawing(path);
        if (!r.ok())
            state.SkipWithError(r.errorMessage().c_str());
        benchmark::DoNotOptimize(r.db);
    }
    state.counters["faces"] = kFaces;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveDrawing(benchmark::State& state) {
    const auto path = scratchFile();
    auto db = makeDrawing();
    for (auto _ : state) {
        cad::dxf::WriteResult w = cad::dxf::saveDrawing(*db, path);
        if (!w.ok)
            state.SkipWithError(w.message.c_str());
    }
    state.counters["faces"] = kFaces;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveRegions(benchmark::State& state) {
    const auto path = scratchFile();
    auto db = makeRegionDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cad::dxf::WriteResult w = cad::dxf::saveDrawing(*db, path);
        if (!w.ok)
            state.SkipWithError(w.message.c_str());
    }
    state.counters["regions"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveRegions)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        const auto w = cad::dxf::saveDrawing(*makeDrawing(), argv[2]);
        if (!w.ok)
            std::fprintf(stderr, "%s\n", w.message.c_str());
        return w.ok ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        const cad::dxf::LoadResult r = cad::dxf::loadDrawing(argv[2]);
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", r.errorMessage().c_str());
            return 1;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("objects %zu, peak memory %.1f MB\n", r.db->objectCount(),
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--save-regions") == 0) {
        const auto db = makeRegionDrawing(std::atoi(argv[2]));
        const double before = peakMegabytes();
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        const auto w = cad::dxf::saveDrawing(*db, argv[3]);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        if (!w.ok) {
            std::fprintf(stderr, "%s\n", w.message.c_str());
            return 1;
        }
        std::printf(
            "save %.2f s (CPU %.2f s), peak memory %.0f MB with the drawing, %.0f MB "
            "after the save, file %.1f MB\n",
            seconds, cpu, before, peakMegabytes(),
            static_cast<double>(std::filesystem::file_size(argv[3])) / 1e6);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
