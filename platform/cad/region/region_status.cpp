/*
 * Maps each RegionStatus to a fixed English text for messages and logs. The switch has a returning
 * case for every enumerator, and the line after it covers any value that matches none of them.
 */
#include "region_status.h"

namespace cad {

std::string_view describe(RegionStatus status) {
    switch (status) {
        case RegionStatus::ok:
            return "ok";
        case RegionStatus::notCoplanar:
            return "regions are not coplanar";
        case RegionStatus::notPlanar:
            return "loop is not planar";
        case RegionStatus::degenerate:
            return "degenerate geometry (too few points, collinear, zero area or sliver)";
        case RegionStatus::selfIntersecting:
            return "outline intersects or touches itself";
        case RegionStatus::openLoop:
            return "curves do not form a closed loop";
        case RegionStatus::branchingLoop:
            return "more than two curves meet at one point";
        case RegionStatus::invalidInput:
            return "invalid input";
        case RegionStatus::geosFailure:
            return "geometry engine failure";
        case RegionStatus::notPlanarSubset:
            return "ACIS body is not a planar region with straight edges";
        case RegionStatus::malformedData:
            return "malformed ACIS data";
    }
    // Reached only for a value that is not one of the enumerators, such as an integer cast to the
    // enum, since every case returns.
    return "unknown status";
}

}  // namespace cad
