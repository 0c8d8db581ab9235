#pragma once

#include <string>
#include <vector>

#include "platform/cad/ge/array.h"
#include "region_status.h"

namespace cad {

struct Segment3d {
    AcGePoint3d start;
    AcGePoint3d end;
};

struct LoopAssembly {
    RegionStatus status = RegionStatus::ok;
    std::vector<AcGePoint3dArray> loops;  // open rings, in the order the segments were found
    std::string message;
};

// Joins straight segments, given in any order and direction, into closed loops. End points
// closer than `tol` are the same point; segments shorter than `tol` are ignored. Every point must
// join exactly two segments: a dangling end gives openLoop, a point with three or more segments
// gives branchingLoop.
LoopAssembly assembleLoops(const std::vector<Segment3d>& segments, double tol);

}  // namespace cad
