#pragma once

#include <vector>

#include "platform/cad/ge/point3d.h"

namespace cad {

// A closed ring in plane coordinates, stored open: the last vertex does not repeat the first.
using Loop2d = std::vector<AcGePoint2d>;

// An outline with its holes. Normal form: outer counter-clockwise, holes clockwise.
struct Polygon2d {
    Loop2d outer;
    std::vector<Loop2d> holes;
    friend bool operator==(const Polygon2d&, const Polygon2d&) = default;
};

// Signed area by the shoelace formula (counter-clockwise positive), taken relative to the first
// vertex so that large coordinates lose no precision.
double signedArea(const Loop2d& loop);
double perimeter(const Loop2d& loop);
// Outer area minus hole areas.
double polygonArea(const Polygon2d& polygon);

enum class PointInLoop { inside, outside, boundary };
PointInLoop locate(const AcGePoint2d& p, const Loop2d& loop, double tol);

// Drops consecutive duplicates (within tol) and a closing vertex equal to the first.
Loop2d removeDuplicateVertices(const Loop2d& loop, double tol);

// Brings a polygon into normal form (outer counter-clockwise, holes clockwise).
void normalizeOrientation(Polygon2d& polygon);

struct Box2d {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool contains(const Box2d& b) const {
        return minX <= b.minX && minY <= b.minY && b.maxX <= maxX && b.maxY <= maxY;
    }
};
Box2d boundsOf(const Loop2d& loop);

// Sorts loops into polygons by containment: a loop inside an even number of others is an outer
// loop, a loop inside an odd number is a hole of the smallest loop around it. Returns false when
// two loops cannot be ordered (identical loops).
bool nestLoops(std::vector<Loop2d> loops, double tol, std::vector<Polygon2d>& out);

}  // namespace cad
