#pragma once

#include <functional>
#include <string>
#include <vector>

#include "heliaris/geometry/surface_shading.h"
#include "heliaris/settings/settings.h"
#include "region_set.h"
#include "schedule.h"

// One balance surface stepped through the period: day blocks, the steps of each day, the
// surface's sums and its balance regions in memory. A surface's computation reads only the
// run's inputs and its own surface, so surfaces can be computed on several threads at once.
namespace heliaris::balance {

// What every surface of a run reads and none changes.
struct BalanceInputs {
    ZeitEinstellungen zeit;
    OrtEinstellungen ort;
    WetterEinstellungen wetter;
    int zoneHours = 0;
    const geometry::ShadingPieces* pieces = nullptr;
    const RunSteps* steps = nullptr;  // the run's steps; without, each surface walks them itself
    bool exhaustive = false;          // split every region by the engine (for checking)
    bool snapshot() const { return zeit.Berechnungszeitraum == 0; }
};

// How the caller watches one surface's computation; either may be empty. `stop` is polled
// before each step and each piece of region work (true ends the surface at once); `progress`
// is told the share of the surface's steps done (0 to 1). Both are called on the computing
// thread.
struct SurfaceWatch {
    std::function<bool()> stop;
    std::function<void(double)> progress;
};

// The surface as the driver hands it over.
struct SurfaceInput {
    cad::PlanarRegion body;    // the surface region
    AcGeVector3d normal;       // its cleaned normal, not turned
    AcGePoint3dArray outline;  // the outline's vertices
    AcDbObjectId sourceId;     // the entity that is the surface itself, left out of the shadow
                               // casters; null for surfaces made from other entities
    std::string source;        // the handle the balance regions name as their source
    bool hasRegion = false;    // false: the outline gave no region (no balance, no steps)
};

// Counters of a computation, for measuring.
struct SurfaceCounters {
    long steps = 0;      // steps with the sun up
    long splits = 0;     // cells cut by a shadow outline
    long shortcuts = 0;  // cells decided without cutting
    long failures = 0;   // region engine failures
    long cells = 0;      // convex cells the regions were made of
    long rings = 0;      // shadow polygons cast on the surface, summed over the steps
    // Casting the shadows, the steps' work on the cells, making the regions at the end.
    double shadowSeconds = 0, regionSeconds = 0, finishSeconds = 0;
};

// What a surface's computation gives back: its balance regions and sums.
struct SurfaceOutcome {
    std::vector<BalancePiece> pieces;
    AcGePoint3d reference;  // pk, or p1 when the normal was turned upward
    double possibleSunshine = 0.0, direct = 0.0, diffuse = 0.0;
    int balanceDays = 0;   // days of the balance (0 for a snapshot)
    bool stopped = false;  // `stop` ended it: the values are incomplete
    SurfaceCounters counters;
};

// A balance region below this area (square drawing units, metres) joins another where the
// tolerance allows, and so does one below this share of a small surface's area.
inline constexpr double kLeastRegionArea = 0.01;
inline constexpr double kLeastRegionShare = 0.01;

// The reference point and height vertex of an outline: p0, p1 (first vertex apart from p0),
// pk (first vertex after p1 not collinear with p0 and p1). False when there is no such pk.
bool spanningVertices(const AcGePoint3dArray& outline, AcGePoint3d& p0, AcGePoint3d& p1,
                      AcGePoint3d& pk);

// The message of the first day block whose representative day has no sunrise or no sunset at
// the place; empty when every computed day has both.
std::string dayArcFault(const BalanceInputs& inputs);

// Runs the day blocks and steps of one surface. A surface without region gives its reference
// point only.
SurfaceOutcome computeSurface(const BalanceInputs& inputs, const SurfaceInput& surface,
                              const SurfaceWatch& watch = {});

}  // namespace heliaris::balance
