#pragma once

#include <vector>

#include "planar_region.h"
#include "region_tolerance.h"

// Regions taken apart into simple pieces and put together again.
namespace cad {

// The union of many polygons of one plane (they may overlap, touch or share edges, T-junctions
// included) as one region in `plane`. On failure `result` is left unchanged.
RegionStatus uniteAll(const AcGePlane& plane, const std::vector<Polygon2d>& polygons,
                      PlanarRegion& result, const RegionTolerance& tol = {});

// The region as triangles (counter-clockwise, in its plane coordinates) whose union is the
// region, holes respected: a constrained Delaunay triangulation.
RegionStatus triangulate(const PlanarRegion& region, std::vector<Loop2d>& triangles);

}  // namespace cad
