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
// A directed line through `a` with its unit normal pointing to the left of the direction.
struct Line {
    AcGePoint2d a;
    double nx = 0.0, ny = 0.0;
    // The line from a to b (a zero normal when they coincide).
    static Line through(const AcGePoint2d& a, const AcGePoint2d& b);
    // Signed distance of p: positive on the left.
    double side(const AcGePoint2d& p) const { return (p.x - a.x) * nx + (p.y - a.y) * ny; }
};

// Splits a convex polygon by a line into the parts on its left and on its right. Vertices
// closer to the line than `tol` lie on it and belong to both parts; the crossing points are
// computed once and shared, so the two parts cover the polygon exactly. A side the polygon does
// not reach comes back empty.
void splitByLine(const Ring& ring, const Line& line, double tol, Ring& left, Ring& right);
// The union of two convex counter-clockwise polygons when it is convex (their convex hull has
// their summed area within `areaTol`); empty otherwise. Collinear corners are dropped.
Ring convexUnion(const Ring& a, double areaA, const Ring& b, double areaB, double areaTol);
// A convex polygon clipped by a convex counter-clockwise polygon.
Ring clip(const Ring& subject, const Ring& convexClip);
// True when two convex counter-clockwise polygons share no interior point (separating axis).
bool disjoint(const Ring& a, const Ring& b);
// Drops consecutive points closer than tol and the closing repeat.
Ring withoutDuplicates(const Ring& ring, double tol);

}  // namespace heliaris::geometry::convex
