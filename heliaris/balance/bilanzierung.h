#pragma once

#include <string>

#include "heliaris/settings/settings.h"
#include "platform/cad/api/arx.h"
#include "run_context.h"
#include "surface_runner.h"

// The balance driver: steps every selected surface through the period and leaves its balance
// regions, the settings and the maxima in the drawing, with an optional calculation protocol.
// The caller hands over the settings and a context for the user; the driver reads no settings
// file and shows no dialog.
namespace heliaris::balance {

// Figures of a run, for measuring.
struct BilanzStatistik {
    bool exhaustive = false;
    long surfaces = 0;
    long steps = 0;            // surface-steps with the sun above the horizon
    long regions = 0;          // balance regions written
    long splits = 0;           // cells cut by a shadow outline
    long shortcuts = 0;        // cells decided wholly lit or wholly shaded without cutting
    long cells = 0;            // convex cells the regions were made of
    long failures = 0;         // region engine failures (a shadow then counts as not there)
    long rings = 0;            // shadow polygons cast on the surfaces over all steps
    double shadowSeconds = 0;  // lit parts of the steps
    double regionSeconds = 0;  // splitting and updating the balance regions
    double finishSeconds = 0;  // making the regions at the end of each surface
    int threads = 0;           // threads that computed the surfaces
};

// How a run works, beside the settings.
struct BilanzOptionen {
    bool screenLog = false;                // the balance regions visible while they are made
    std::string resultLayer = "Bilanzen";  // layer of the balance regions
    // Where the protocol goes when the settings ask for one; empty: beside the drawing, named
    // after it and the time.
    std::string protocolPath;
    // Split every balance region by the engine instead of deciding wholly lit and wholly shaded
    // regions first (for checking).
    bool exhaustive = false;
    // Who computes the surfaces; none: threads of this process, as many as the settings say.
    SurfaceRunner* runner = nullptr;
};

// What keeps a balance from running on these settings, as the message to the user (a place or
// turbidity that is no number, a period the time page refuses, a computed day without sunrise
// or sunset); empty when it can run.
std::string balanceRefusal(const BilanzEinstellungen& settings);

class CBilanzierung {
  public:
    // True when the balance was completed and stored; false when it was refused (after a
    // notice), cancelled (user break) or the protocol file could not be written.
    bool Bilanzieren(const AcDbObjectIdArray& selection, const BilanzEinstellungen& settings,
                     const BilanzOptionen& options, RunContext& context,
                     BilanzStatistik* statistik = nullptr);
};

}  // namespace heliaris::balance
