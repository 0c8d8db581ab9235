/*
 * Shape helpers shared by the region tests: rectangles as 2D loops or as built regions, and 2D
 * loops mapped into world points of a plane.
 */
#pragma once

#include "platform/cad/region/region_builder.h"

namespace cad::test {

// Counterclockwise when x0 < x1 and y0 < y1.
inline Loop2d rect2d(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// An axis-parallel rectangle in a plane, checked by the builder.
inline PlanarRegion rectRegion(const AcGePlane& plane, double x0, double y0, double x1, double y1) {
    RegionBuildResult r = regionFromPlaneLoops(plane, {rect2d(x0, y0, x1, y1)});
    // at(0) throws std::out_of_range when the builder produced no region, such as for a zero-size
    // rectangle.
    return r.regions.at(0);
}

inline PlanarRegion rectRegion(double x0, double y0, double x1, double y1) {
    return rectRegion(AcGePlane::kXYPlane, x0, y0, x1, y1);
}

inline AcGePoint3dArray worldLoop(const AcGePlane& plane, const Loop2d& loop) {
    AcGePoint3dArray out;
    for (const AcGePoint2d& p : loop)
        out.append(plane.evalPoint(p));
    return out;
}

}  // namespace cad::test
