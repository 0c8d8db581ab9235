#pragma once

#include <string>
#include <vector>

#include "planar_region.h"

namespace cad {

struct RegionBuildResult {
    RegionStatus status = RegionStatus::ok;
    std::vector<PlanarRegion> regions;
    std::string message;  // what was wrong, naming the loop (empty when ok)
};

// Regions from closed 3D loops (open point lists; a closing point equal to the first is dropped,
// so are consecutive duplicates). Loops are grouped by plane; within a plane, a loop inside an
// odd number of others is a hole of the smallest loop around it, every other loop is an outer
// loop and gives one region with its holes. The plane's origin is the first point of the largest
// loop of its group.
//
// normalHint: when given (e.g. the normal of the source curve), the regions take this normal if
// their loops lie in the plane through the loop with that normal, else the side it points to.
// Without it, the normal follows the largest loop's direction (counter-clockwise seen from it).
//
// Any unusable loop makes the whole call fail with its status and no regions.
RegionBuildResult regionsFromLoops(const std::vector<AcGePoint3dArray>& loops,
                                   const RegionTolerance& tol = {},
                                   const AcGeVector3d* normalHint = nullptr);

// One region in a given plane from loops in its coordinates (relative to the plane origin),
// nested as above; all outer loops go into the one region, so they must not overlap.
RegionBuildResult regionFromPlaneLoops(const AcGePlane& plane, const std::vector<Loop2d>& loops,
                                       const RegionTolerance& tol = {});

}  // namespace cad
