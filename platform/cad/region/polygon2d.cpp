/*
 * Plane geometry on open-ring loops: area, perimeter, point location, vertex cleanup, orientation
 * and the nesting of loose loops into polygons with holes. nestLoops ties the rest together: it
 * measures each loop's area and bounds, and uses containment, built on locate, to find the loops
 * that enclose each loop. Even nesting depths then become outlines and odd ones holes.
 * normalizeOrientation is the common last step, making outer loops counter-clockwise and holes
 * clockwise.
 */
#include "polygon2d.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cad {

double signedArea(const Loop2d& loop) {
    const std::size_t n = loop.size();
    if (n < 3)
        return 0.0;
    // The shoelace sum is taken as a fan from vertex 0 with coordinates relative to it, which
    // keeps the products small for loops far from the origin. Example: the square (0,0), (1,0),
    // (1,1), (0,1) sums 1 + 1 = 2, area 1; clockwise order gives -1.
    const double x0 = loop[0].x, y0 = loop[0].y;
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double ax = loop[i].x - x0, ay = loop[i].y - y0;
        const double bx = loop[i + 1].x - x0, by = loop[i + 1].y - y0;
        twice += ax * by - ay * bx;
    }
    return 0.5 * twice;
}

double perimeter(const Loop2d& loop) {
    double sum = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const AcGePoint2d& a = loop[i];
        // The modulo wraps the last vertex back to the first, closing the open ring.
        const AcGePoint2d& b = loop[(i + 1) % loop.size()];
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

double polygonArea(const Polygon2d& polygon) {
    // Holes are subtracted by magnitude, so the result does not depend on loop orientation.
    double area = std::fabs(signedArea(polygon.outer));
    for (const Loop2d& hole : polygon.holes)
        area -= std::fabs(signedArea(hole));
    return area;
}

namespace {

double distanceToSegment(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    // Clamping keeps the foot on the segment, giving the distance to the nearer end when the
    // projection falls outside; a zero-length segment measures to a.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

PointInLoop locate(const AcGePoint2d& p, const Loop2d& loop, double tol) {
    bool inside = false;
    const std::size_t n = loop.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const AcGePoint2d& a = loop[i];
        const AcGePoint2d& b = loop[j];
        // The boundary test comes first for each edge, so a point within tol of any edge is
        // boundary whatever the crossings.
        if (distanceToSegment(p, a, b) <= tol)
            return PointInLoop::boundary;
        // Half-open crossing rule: an edge counts only when it straddles the horizontal through p.
        // This skips horizontal edges, keeps the division below nonzero, and counts a vertex on
        // the ray once.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? PointInLoop::inside : PointInLoop::outside;
}

Loop2d removeDuplicateVertices(const Loop2d& loop, double tol) {
    Loop2d out;
    out.reserve(loop.size());
    for (const AcGePoint2d& p : loop) {
        // Only consecutive near-duplicates are merged, each compared to the last point kept.
        if (!out.empty() && std::hypot(p.x - out.back().x, p.y - out.back().y) <= tol)
            continue;
        out.push_back(p);
    }
    // Trailing points within tol of the first are dropped, which removes an explicit closing
    // point; at least one point is kept.
    while (out.size() > 1 &&
           std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) <= tol) {
        out.pop_back();
    }
    return out;
}

void normalizeOrientation(Polygon2d& polygon) {
    // Loops of zero signed area are left as they are.
    if (signedArea(polygon.outer) < 0.0)
        std::reverse(polygon.outer.begin(), polygon.outer.end());
    for (Loop2d& hole : polygon.holes) {
        if (signedArea(hole) > 0.0)
            std::reverse(hole.begin(), hole.end());
    }
}

Box2d boundsOf(const Loop2d& loop) {
    Box2d box{loop.front().x, loop.front().y, loop.front().x, loop.front().y};
    for (const AcGePoint2d& p : loop) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

namespace {

// Whether `inner` lies inside `outer`, judged by the first of its vertices or edge midpoints that
// is not on the boundary of `outer`. Empty when every probe is on the boundary.
int containment(const Loop2d& inner, const Loop2d& outer, double tol) {
    // Vertices are tried first and then edge midpoints, so an inner loop touching the outer at
    // every vertex can still be decided by an edge running inside or outside.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < inner.size(); ++i) {
            AcGePoint2d p = inner[i];
            if (pass == 1) {
                const AcGePoint2d& q = inner[(i + 1) % inner.size()];
                p = {0.5 * (p.x + q.x), 0.5 * (p.y + q.y)};
            }
            const PointInLoop where = locate(p, outer, tol);
            if (where != PointInLoop::boundary)
                return where == PointInLoop::inside ? 1 : 0;
        }
    }
    return -1;
}

}  // namespace

bool nestLoops(std::vector<Loop2d> loops, double tol, std::vector<Polygon2d>& out) {
    const std::size_t n = loops.size();
    std::vector<double> area(n);
    std::vector<Box2d> box(n);
    for (std::size_t i = 0; i < n; ++i) {
        area[i] = std::fabs(signedArea(loops[i]));
        box[i] = boundsOf(loops[i]);
    }
    // parent = the smallest loop containing this one
    std::vector<int> parent(n, -1);
    std::vector<int> depth(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Only loops at least as large whose bounding box contains this one are tested, which
            // rules out most pairs cheaply.
            if (i == j || area[j] < area[i] || !box[j].contains(box[i]))
                continue;
            const int c = containment(loops[i], loops[j], tol);
            // An undecidable pair, such as two identical loops, aborts nesting with false and
            // leaves out untouched.
            if (c < 0)
                return false;
            if (c == 0)
                continue;
            // depth counts every enclosing loop, and parent keeps the smallest of them, the
            // directly enclosing loop.
            ++depth[i];
            if (parent[i] < 0 || area[j] < area[static_cast<std::size_t>(parent[i])]) {
                parent[i] = static_cast<int>(j);
            }
        }
    }
    std::vector<int> polygonOf(n, -1);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Sorting by depth, with index as tie-break, places each parent before its children, so
    // polygonOf[parent] is set when a hole needs it.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return depth[a] < depth[b] || (depth[a] == depth[b] && a < b);
    });
    out.clear();
    for (std::size_t i : order) {
        // Even depth starts a polygon and odd depth becomes a hole of its parent's polygon.
        // Example: outline A, hole B inside A and island C inside B have depths 0, 1, 2, giving
        // polygons A with hole B, and C.
        if (depth[i] % 2 == 0) {
            polygonOf[i] = static_cast<int>(out.size());
            out.push_back(Polygon2d{std::move(loops[i]), {}});
        } else {
            const int owner = polygonOf[static_cast<std::size_t>(parent[i])];
            out[static_cast<std::size_t>(owner)].holes.push_back(std::move(loops[i]));
        }
    }
    // Loops arrive in any direction, so each polygon is oriented at the end.
    for (Polygon2d& polygon : out)
        normalizeOrientation(polygon);
    return true;
}

}  // namespace cad
