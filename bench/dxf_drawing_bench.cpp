// Loading and saving a drawing of 100,000 3D faces: the whole path from file to database and
// back. `bench_dxf_drawing --write FILE` writes the drawing once (for the comparison with ezdxf);
// `bench_dxf_drawing --load FILE` loads it once and prints the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/cad/core/curves.h"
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
