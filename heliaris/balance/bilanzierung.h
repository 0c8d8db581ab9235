#pragma once

#include "platform/cad/api/arx.h"

// The balance driver: steps every selected surface through the period and leaves its balance
// regions, the settings and the maxima in the drawing, with an optional calculation protocol.
namespace heliaris::balance {

// Figures of a run, for measuring. `exhaustive` is read: split every balance region by the
// engine instead of deciding wholly lit and wholly shaded regions first.
struct BilanzStatistik {
    bool exhaustive = false;
    long surfaces = 0;
    long steps = 0;            // surface-steps with the sun above the horizon
    long regions = 0;          // balance regions written
    long splits = 0;           // cells cut by a shadow outline
    long shortcuts = 0;        // cells decided wholly lit or wholly shaded without cutting
    long cells = 0;            // convex cells the regions were made of
    long failures = 0;         // region engine failures (a shadow then counts as not there)
    double shadowSeconds = 0;  // lit parts of the steps
    double regionSeconds = 0;  // splitting and updating the balance regions
};

class CBilanzierung {
  public:
    // True when the balance was completed and stored; false when it was cancelled (user break,
    // a day without sunrise or sunset) or the protocol file could not be created.
    bool Bilanzieren(const AcDbObjectIdArray& selection, bool screenLog, const char* resultLayer,
                     bool ignoreDwg, BilanzStatistik* statistik = nullptr);
};

}  // namespace heliaris::balance
