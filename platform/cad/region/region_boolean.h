#pragma once

#include <string>

#include "planar_region.h"

namespace cad {

enum class BoolOp { unite, intersect, subtract };

// result = a (op) b, in the plane of `a` (coordinates relative to a's origin). The operands must be
// coplanar: every vertex of b within tol.planarity of a's plane (either normal direction). An
// empty operand needs no plane: unite with an empty `a` gives `b` in b's plane. Collapsed parts of
// a result (points, lines) are dropped; an empty result is a region without polygons.
// On failure `result` is left unchanged and `message` (if given) says why.
RegionStatus combine(BoolOp op, const PlanarRegion& a, const PlanarRegion& b, PlanarRegion& result,
                     const RegionTolerance& tol = {}, std::string* message = nullptr);

// The host's boolean: on success `first` becomes the result and `second` is emptied (it keeps its
// plane). On any failure (non-coplanar operands, engine failure) neither operand changes.
RegionStatus booleanOper(BoolOp op, PlanarRegion& first, PlanarRegion& second,
                         const RegionTolerance& tol = {}, std::string* message = nullptr);

}  // namespace cad
