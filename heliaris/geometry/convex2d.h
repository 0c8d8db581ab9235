#pragma once

#include <vector>

#include "platform/cad/ge/point3d.h"

// Small exact-enough operations on convex polygons in plane coordinates.
namespace heliaris::geometry::convex {

using Ring = std::vector<AcGePoint2d>;

// Signed area, counter-clockwise positive.
double signedArea(const Ring& ring);
// Convex (no reflex corner, collinear corners allowed) and not degenerate.
bool isConvex(const Ring& ring);
// The part of a convex polygon on the left of the directed line a -> b (counter-clockwise
// clip polygons keep their inside).
Ring clipByLine(const Ring& ring, const AcGePoint2d& a, const AcGePoint2d& b);
// A convex polygon clipped by a convex counter-clockwise polygon.
Ring clip(const Ring& subject, const Ring& convexClip);
// True when two convex counter-clockwise polygons share no interior point (separating axis).
bool disjoint(const Ring& a, const Ring& b);
// Drops consecutive points closer than tol and the closing repeat.
Ring withoutDuplicates(const Ring& ring, double tol);

}  // namespace heliaris::geometry::convex
