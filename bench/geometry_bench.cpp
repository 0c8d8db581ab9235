// Shadow search and casting for a settlement of 200 gable-roof houses (1,600 faces): the faces
// taken apart once, 160 surfaces prepared (split at their planes), 640 sun positions each.
//
//   bench_geometry
//   counters: us_per_surface_step (filter + cast), us_prepare_per_surface, partly (share of
//   steps with region work), casters (pieces per step reaching the surface, mean)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "gable_house.h"
#include "heliaris/geometry/surface_shading.h"

namespace {

using namespace heliaris::geometry;

cad::PlanarRegion regionOf(const AcGePoint3dArray& outline) {
    const AcDb3dPolyline pl(outline, true);
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    AcDbRegion::createFromCurves({&pl}, regions);
    return regions.empty() ? cad::PlanarRegion() : *regions.front()->body();
}

void BM_SettlementShadows(benchmark::State& state) {
    std::vector<AcGePoint3dArray> faces;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 10; ++j)
            for (auto& f : gableHouse(i * 15.0, j * 18.0))
                faces.push_back(f);
    cShadowCasterList list;
    for (const auto& f : faces)
        list.append(AcDbObjectId(), f);
    // 640 sun positions: 20 days, 32 steps each, azimuth east to west.
    std::vector<AcGeVector3d> suns;
    for (int day = 0; day < 20; ++day) {
        for (int k = 0; k < 32; ++k) {
            const double t = (k + 0.5) / 32.0;
            const double azimuth = std::numbers::pi * (0.5 + t) + 0.01 * day;
            const double altitude = (0.15 + 0.9 * (1 - std::fabs(2 * t - 1))) * (0.4 + 0.03 * day);
            suns.emplace_back(std::sin(azimuth) * std::cos(altitude),
                              std::cos(azimuth) * std::cos(altitude), std::sin(altitude));
        }
    }
    for (auto _ : state) {
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        const ShadingPieces pieces(list);
        double prepare = 0, cast = 0;
        long steps = 0, partly = 0, casters = 0;
        // 160 surfaces: the eight faces of the 20 houses in the middle rows.
        for (int s = 0; s < 160; ++s) {
            const int houseIndex = (s / 8) * 10 + 5;
            const AcGePoint3dArray& outline =
                faces[static_cast<std::size_t>(houseIndex * 8 + s % 8)];
            const cad::PlanarRegion surface = regionOf(outline);
            AcGeVector3d up = surface.normal();
            if (up.z < 0)
                up = -up;
            const auto p0 = clock::now();
            const SurfaceShading shading(surface, up, pieces);
            const auto p1 = clock::now();
            for (const AcGeVector3d& sun : suns) {
                const ShadowStep step = shading.litPart(sun);
                benchmark::DoNotOptimize(step.litArea);
                ++steps;
                partly += step.kind == Sunlight::partlyShaded ? 1 : 0;
                casters += step.casters;
            }
            const auto p2 = clock::now();
            prepare += std::chrono::duration<double>(p1 - p0).count();
            cast += std::chrono::duration<double>(p2 - p1).count();
        }
        const double pieceTime = std::chrono::duration<double>(clock::now() - t0).count();
        state.counters["us_per_surface_step"] = 1e6 * cast / static_cast<double>(steps);
        state.counters["us_prepare_per_surface"] = 1e6 * prepare / 160.0;
        state.counters["s_total"] = pieceTime;
        state.counters["partly"] = static_cast<double>(partly) / static_cast<double>(steps);
        state.counters["casters"] = static_cast<double>(casters) / static_cast<double>(steps);
    }
}

BENCHMARK(BM_SettlementShadows)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
