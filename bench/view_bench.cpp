// The view of a large drawing: 12,500 gable houses of 8 faces each (100,000 3D faces) seen
// isometrically from the south-west at 1600 x 1200 pixels: taking the scene out of the drawing;
// drawing it as a raster picture shaded (0/0) and as wireframe (1/0), and drawn for a vector
// file (0/1); the whole PNG file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cairo.h>

#include <filesystem>
#include <memory>

#include "gable_house.h"
#include "platform/cad/core/block.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/view/picture.h"
#include "platform/cad/view/render.h"

namespace {

using namespace cad::view;

const AcDbDatabase& town() {
    static const std::unique_ptr<AcDbDatabase> db = [] {
        auto d = std::make_unique<AcDbDatabase>();
        for (int i = 0; i < 125; ++i)
            for (int j = 0; j < 100; ++j)
                for (const AcGePoint3dArray& f : gableHouse(i * 14.0, j * 16.0)) {
                    auto face = f.length() == 4 ? std::make_unique<AcDbFace>(f[0], f[1], f[2], f[3])
                                                : std::make_unique<AcDbFace>(f[0], f[1], f[2]);
                    face->setColorIndex(f.length() == 4 && f[2].z > 8 ? 10 : 8);
                    d->modelSpace()->appendAcDbEntity(std::move(face));
                }
        return d;
    }();
    return *db;
}

ViewOptions southWest(Style style) {
    ViewOptions o;
    o.direction = AcGeVector3d(-1, -1, 1);
    o.style = style;
    return o;
}

void BM_CollectScene(benchmark::State& state) {
    for (auto _ : state) {
        Scene s = collectModelSpace(town());
        benchmark::DoNotOptimize(s.fills.data());
    }
    state.counters["faces"] = static_cast<double>(collectModelSpace(town()).fills.size());
}

void BM_Draw(benchmark::State& state) {
    const Scene scene = collectModelSpace(town());
    const ViewOptions o = southWest(state.range(0) == 0 ? Style::Shaded : Style::Wireframe);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1600, 1200);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        if (state.range(1) == 0)
            drawSceneSampled(cr, scene, o, 1600, 1200);
        else
            drawScene(cr, scene, o, 1600, 1200);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
}

void BM_PngFile(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("heliaris_bench_view_" + std::to_string(::getpid()) + ".png");
    for (auto _ : state)
        benchmark::DoNotOptimize(writeViewPicture(town(), path, southWest(Style::Shaded)).ok);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_CollectScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
