#pragma once

#include <memory>
#include <vector>

#include "heliaris/geometry/surface_shading.h"
#include "heliaris/settings/settings.h"
#include "platform/cad/api/arx.h"
#include "run_context.h"
#include "surface_run.h"

// The surfaces of a run, prepared in the drawing before any of them is computed: the shading
// objects as convex pieces and every selected entity's planar outlines as surfaces in memory.
// What is computed from a job reads only the job, so the surfaces can be computed on any thread,
// and on another process that prepared the same job from the same drawing.
namespace heliaris::balance {

struct BalanceJob {
    geometry::ShadingPieces pieces;
    RunSteps steps;
    std::vector<SurfaceInput> surfaces;
    BalanceInputs inputs;  // its `pieces` and `steps` point at the job's own

    BalanceJob() = default;
    BalanceJob(const BalanceJob&) = delete;
    BalanceJob& operator=(const BalanceJob&) = delete;
};

// Collects the shading objects of the current drawing and the surfaces of the selection, made in
// memory (the balance layer made and, unless `screenLog`, switched off). Polls the break between
// entities: null when the user stopped it.
std::unique_ptr<BalanceJob> prepareBalance(const AcDbObjectIdArray& selection,
                                           const BilanzEinstellungen& settings, const char* layer,
                                           bool screenLog, bool exhaustive, RunContext& context);

}  // namespace heliaris::balance
