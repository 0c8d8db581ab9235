#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planar_region.h"

namespace cad {

struct SatReadResult {
    // ok; notPlanarSubset when the body is valid ACIS but not a planar region with straight edges
    // (keep such data opaque); malformedData when the text cannot be parsed; selfIntersecting
    // when the loops do not make a valid region.
    RegionStatus status = RegionStatus::ok;
    PlanarRegion region;
    std::string message;
};

// Reads the planar subset of ACIS text (versions 400 to 7.0 layouts, also later text versions
// with an asm header): one body of lumps, shells and faces on one plane-surface, loops of straight
// edges. The loops of a face are nested by containment, whatever their orientation; the region is
// the union of the faces (faces that share edges, or pieces side by side, read as one region). A
// chain of records that runs in a circle, or a record reached twice, is malformed data. The
// region's plane is the first face's surface (its normal turned by the face's sense). A body
// without faces gives an empty region in the world XY plane.
SatReadResult regionFromSatLines(const std::vector<std::string>& lines,
                                 const RegionTolerance& tol = {});

}  // namespace cad
