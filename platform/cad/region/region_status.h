#pragma once

#include <string_view>

namespace cad {

// Outcome of a region operation. Anything but ok leaves the operands as they were.
enum class RegionStatus {
    ok,
    notCoplanar,       // operands (or loops) do not lie in one plane
    notPlanar,         // the points of one loop do not lie in a plane
    degenerate,        // fewer than three distinct points, collinear points, zero area, sliver
    selfIntersecting,  // an outline crosses or touches itself, or a hole leaves its outline
    openLoop,          // segments do not close into loops (dangling end)
    branchingLoop,     // more than two segments meet at one end point
    invalidInput,      // non-finite coordinates, bad arguments
    geosFailure,       // the geometry library reported an error
    notPlanarSubset,   // ACIS data that is not a planar body with straight edges
    malformedData,     // ACIS data that cannot be parsed
};

// A short English description for messages and logs.
std::string_view describe(RegionStatus status);

}  // namespace cad
