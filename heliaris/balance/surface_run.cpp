#include "surface_run.h"

#include <algorithm>
#include <chrono>

#include "heliaris/geometry/basics.h"
#include "heliaris/settings/time_checks.h"
#include "heliaris/solar/irradiance.h"
#include "heliaris/solar/sun.h"
#include "schedule.h"

namespace heliaris::balance {

namespace {

// One step of the period as the surface sees it: where the sun stands and what the surface
// gets when it is lit.
struct StepSample {
    AcGeVector3d sun;
    StepValues values;
    bool behind = false;  // the sun is behind the surface: no shadow is cast on it
};

// The per-surface state of the step loop.
struct Stepper {
    const BalanceInputs& run;
    const SurfaceWatch& watch;
    AcGeVector3d up;
    double tilt = 0.0;
    double height = 0.0;
    SurfaceOutcome* out = nullptr;
    RegionSet* regions = nullptr;
    std::vector<geometry::convex::Ring> rings;

    // Once the watch said stop, it stays stopped.
    bool poll() {
        if (!out->stopped && watch.stop && watch.stop())
            out->stopped = true;
        return out->stopped;
    }

    // The step's values on this surface. Adds the possible sunshine.
    StepSample sample(const RunStep& step, double& possibleSunshine) const {
        const ZeitEinstellungen& z = run.zeit;
        const TimeStep& ts = step.time;
        const AcGeVector3d& s = step.sun.vector;
        const bool behind = s.dotProduct(up) < 0.0 && up.z != 0.0;
        double t = ts.noSunshine ? 0.0
                                 : stepSunshine(ts.kind, z.Intervall, ts.rest, z.Restzeit,
                                                step.block.days, false);
        possibleSunshine += t;
        if (run.wetter.WolkenBeiSonne)
            t *= (8.0 - run.wetter.Wolken) / 8.0;
        if (behind)
            t = 0.0;
        StepIrradianceInput in;
        in.day = step.block.day;
        in.month = step.block.month;
        in.sun = step.sun;  // one sun for the step: its vector casts the shadows, its altitude
                            // gives the irradiance
        in.normal = up;
        in.tilt = tilt;
        in.height = height;
        in.clouds = run.wetter.Wolken;
        in.horizontal = up.z == 1.0;
        in.days = static_cast<std::int16_t>(step.block.days);
        in.weight = stepWeight(ts.kind, z.Intervall, ts.rest);
        const Irradiance irr = stepIrradiance(in);
        return {s, {t, behind ? 0.0 : irr.direct, irr.diffuse}, behind};
    }

    void step(const geometry::SurfaceShading& shading, const StepSample& sample) {
        SurfaceCounters& c = out->counters;
        ++c.steps;
        const StepValues& v = sample.values;
        if (v.direct > 0)
            out->direct += v.direct;
        if (v.diffuse > 0)
            out->diffuse += v.diffuse;
        rings.clear();
        if (!sample.behind) {
            const auto t0 = std::chrono::steady_clock::now();
            shading.shadowRings(sample.sun, rings);
            c.shadowSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            c.rings += static_cast<long>(rings.size());
            if (poll())
                return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const StepEffect effect = regions->addStep(std::move(rings), v, [this] { return poll(); });
        c.regionSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        if (effect == StepEffect::wholeShadow && v.direct > 0)
            out->direct -= v.direct;  // wholly in shadow: the step changes no region
    }
};

// The tolerance of a surface's balance regions: the share of what it would get unshaded over
// the steps, and the least area of a region.
BalanceTolerance toleranceFor(double percent, const std::vector<StepSample>& samples,
                              double surfaceArea) {
    BalanceTolerance tol;
    if (!(percent > 0.0))
        return tol;
    const double share = std::min(percent, kBilanztoleranzMax) / 100.0;
    for (const StepSample& s : samples)
        add(tol.values, s.values);
    tol.values = {share * tol.values.sunshine, share * tol.values.direct,
                  share * tol.values.diffuse};
    tol.minArea = std::min(kLeastRegionArea, surfaceArea * kLeastRegionShare);
    return tol;
}

}  // namespace

bool spanningVertices(const AcGePoint3dArray& outline, AcGePoint3d& p0, AcGePoint3d& p1,
                      AcGePoint3d& pk) {
    if (outline.length() == 0)
        return false;
    p0 = outline[0];
    int i = 1;
    while (i < outline.length() && outline[i].isEqualTo(p0))
        ++i;
    if (i >= outline.length())
        return false;
    p1 = outline[i++];
    for (; i < outline.length(); ++i)
        if (!geometry::isCollinear(p0, p1, outline[i])) {
            pk = outline[i];
            return true;
        }
    return false;
}

std::string dayArcFault(const BalanceInputs& inputs) {
    switch (periodArc(inputs.zeit, inputs.ort, inputs.zoneHours)) {
        case DayArcState::NoSunrise:
            return std::string(kSolsticeWinter) + kCalculationCancelled;
        case DayArcState::NoSunset:
            return std::string(kSolsticeSummer) + kCalculationCancelled;
        default:
            return {};
    }
}

SurfaceOutcome computeSurface(const BalanceInputs& run, const SurfaceInput& surface,
                              const SurfaceWatch& watch) {
    SurfaceOutcome out;
    if (!surface.hasRegion) {
        spanningVertices(surface.outline, out.reference, out.reference, out.reference);
        return out;
    }
    const bool reversed = surface.normal.z < 0;
    const AcGeVector3d up = reversed ? -surface.normal : surface.normal;
    AcGePoint3d p0, p1, pk;
    spanningVertices(surface.outline, p0, p1, pk);
    Stepper stepper{run, watch, up, surfaceTilt(up), p0.z, &out, nullptr, {}};

    // The run's steps as this surface sees them first: they give the tolerance. A day without
    // sunrise or sunset ends the surface (the driver refuses such a period before any surface is
    // computed).
    const RunSteps own = run.steps ? RunSteps() : runSteps(run.zeit, run.ort, run.zoneHours);
    const RunSteps& steps = run.steps ? *run.steps : own;
    std::vector<StepSample> samples;
    samples.reserve(steps.steps.size());
    double possibleSunshine = 0.0;
    for (const RunStep& step : steps.steps)
        samples.push_back(stepper.sample(step, possibleSunshine));
    const int days = steps.days;
    if (steps.arc != DayArcState::Normal || stepper.poll())
        out.stopped = true;

    RegionSet regions(surface.body, run.exhaustive,
                      run.exhaustive
                          ? BalanceTolerance{}
                          : toleranceFor(run.zeit.Bilanztoleranz, samples, surface.body.area()));
    stepper.regions = &regions;
    out.reference = reversed ? p1 : pk;
    out.possibleSunshine = possibleSunshine;
    // The lowest sun of the steps that cast shadows on the surface bounds how far away a piece
    // can still shade it.
    double lowestSun = 1.0;
    for (const StepSample& s : samples)
        if (!s.behind)
            lowestSun = std::min(lowestSun, s.sun.z / s.sun.length());
    static const geometry::ShadingPieces kNoPieces;
    const geometry::SurfaceShading shading(surface.body, up, run.pieces ? *run.pieces : kNoPieces,
                                           surface.sourceId, lowestSun);
    for (std::size_t i = 0; i < samples.size() && !out.stopped; ++i) {
        stepper.step(shading, samples[i]);
        if (watch.progress)
            watch.progress(static_cast<double>(i + 1) / static_cast<double>(samples.size()));
    }
    out.balanceDays = run.snapshot() ? 0 : days;
    // With a tolerance the regions are made now, from the cells and the steps that crossed them.
    const auto t0 = std::chrono::steady_clock::now();
    if (!out.stopped && regions.finish([&stepper] { return stepper.poll(); }))
        out.pieces = regions.pieces();
    out.counters.finishSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.counters.splits = regions.splits();
    out.counters.shortcuts = regions.shortcuts();
    out.counters.failures = regions.failures();
    out.counters.cells = static_cast<long>(regions.cellCount());
    return out;
}

}  // namespace heliaris::balance
