#pragma once

#include <vector>

#include "planar_region.h"

namespace cad {

// The union of tiles: simple counter-clockwise polygons without holes that do not overlap and
// meet along shared edges (a vertex of one tile may lie inside an edge of its neighbour). Edges
// that two tiles share cancel; the rest are chained into the outlines and holes of the result,
// without the region engine. Fails (result unchanged) when the outline does not close into
// simple loops (tiles touching at a single point) or its area differs from the tiles' by more
// than the rounding of their sum; the caller then takes the engine's union.
RegionStatus uniteTiles(const AcGePlane& plane, const std::vector<Loop2d>& tiles,
                        PlanarRegion& result, double tol);

}  // namespace cad
