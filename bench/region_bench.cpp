// Region engine under the balance's load: per step unite 5 to 40 shadow quadrilaterals, intersect
// them with a 20 m x 10 m facade, subtract to get the lit part and split the running partition.
//
//   bench_region                      the two scenarios, 1000 steps each
//   counters: ms_per_step (mean), pieces (final), pieces_at_N (partition size after N steps)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_builder.h"
#include "platform/cad/region/region_split.h"

namespace {

using namespace cad;

// The facade: the plane x = along, y = height, far from the world origin.
const AcGePlane kFacade(AcGePoint3d(4.5e6, 5.5e6, 0.0), AcGeVector3d(1, 0, 0),
                        AcGeVector3d(0, 0, 1));

// A shading fin in front of the facade: a vertical rectangle at a distance.
struct Caster {
    double x0, x1, depth, z0, z1;
};

std::vector<Caster> makeCasters(std::mt19937_64& rng) {
    std::uniform_real_distribution<> u(0.0, 1.0);
    std::vector<Caster> casters;
    for (int i = 0; i < 40; ++i) {
        const double x = -5.0 + 30.0 * u(rng), w = 0.3 + 2.0 * u(rng);
        const double z = 12.0 * u(rng), h = 0.5 + 4.0 * u(rng);
        casters.push_back({x, x + w, 0.5 + 6.0 * u(rng), z, z + h});
    }
    return casters;
}

// Shadow of a fin on the facade along the sun direction (azimuth from the facade normal, altitude).
Loop2d shadowOf(const Caster& c, double azimuth, double altitude) {
    // sun ray direction (towards the facade): along -depth
    const double sx = std::sin(azimuth) * std::cos(altitude);
    const double sd = std::cos(azimuth) * std::cos(altitude);
    const double sz = std::sin(altitude);
    auto project = [&](double x, double z) {
        return AcGePoint2d{x - sx * c.depth / sd, z - sz * c.depth / sd};
    };
    return {project(c.x0, c.z0), project(c.x1, c.z0), project(c.x1, c.z1), project(c.x0, c.z1)};
}

struct StepTimer {
    double seconds = 0.0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    void stop() {
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// recurring: every day brings the same 20 sun positions; otherwise every step a new one.
void runScenario(benchmark::State& state, bool recurring) {
    const int steps = static_cast<int>(state.range(0));
    const PlanarRegion facade =
        regionFromPlaneLoops(kFacade, {{{0, 0}, {20, 0}, {20, 10}, {0, 10}}}).regions.at(0);
    for (auto _ : state) {
        std::mt19937_64 rng(2024);
        const std::vector<Caster> casters = makeCasters(rng);
        std::vector<PlanarRegion> partition{facade};
        double seconds = 0.0;
        std::size_t failures = 0;
        for (int step = 0; step < steps; ++step) {
            const int day = step / 20, slot = step % 20;
            const double dayShift = recurring ? 0.0 : 0.013 * day;
            const double azimuth = -1.1 + 2.2 * (slot + 0.5) / 20.0 + dayShift * 0.3;
            const double altitude =
                0.25 + 0.7 * std::sin(std::numbers::pi * (slot + 0.5) / 20.0) + dayShift;
            const int count = 5 + static_cast<int>((step * 7919 + 13) % 36);
            StepTimer timer;
            PlanarRegion shadow(kFacade);
            for (int k = 0; k < count; ++k) {
                const Caster& c = casters[static_cast<std::size_t>((step * 31 + k * 17) % 40)];
                RegionBuildResult quad =
                    regionFromPlaneLoops(kFacade, {shadowOf(c, azimuth, altitude)});
                if (quad.status != RegionStatus::ok)
                    continue;
                if (booleanOper(BoolOp::unite, shadow, quad.regions[0]) != RegionStatus::ok) {
                    ++failures;
                }
            }
            PlanarRegion shaded, lit;
            if (combine(BoolOp::intersect, facade, shadow, shaded) != RegionStatus::ok ||
                combine(BoolOp::subtract, facade, shaded, lit) != RegionStatus::ok) {
                ++failures;
                continue;
            }
            const LitRegion prepared(lit);
            std::vector<PlanarRegion> next;
            next.reserve(partition.size() * 2);
            for (const PlanarRegion& piece : partition) {
                SplitResult s = prepared.split(piece);
                if (s.status != RegionStatus::ok) {
                    ++failures;
                    next.push_back(piece);
                    continue;
                }
                if (!s.inside.isEmpty())
                    next.push_back(std::move(s.inside));
                if (!s.outside.isEmpty())
                    next.push_back(std::move(s.outside));
            }
            partition = std::move(next);
            timer.stop();
            seconds += timer.seconds;
            const int done = step + 1;
            if (done == 1 || done == 10 || done % 100 == 0) {
                state.counters["pieces_at_" + std::to_string(done)] =
                    static_cast<double>(partition.size());
            }
        }
        double total = 0.0;
        for (const PlanarRegion& piece : partition)
            total += piece.area();
        state.counters["ms_per_step"] = 1000.0 * seconds / steps;
        state.counters["pieces"] = static_cast<double>(partition.size());
        state.counters["area_error_m2"] = std::fabs(total - facade.area());
        state.counters["failures"] = static_cast<double>(failures);
    }
}

void BM_PartitionNewSunEveryStep(benchmark::State& state) {
    runScenario(state, false);
}
void BM_PartitionRecurringDays(benchmark::State& state) {
    runScenario(state, true);
}

BENCHMARK(BM_PartitionNewSunEveryStep)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PartitionRecurringDays)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
