// Bearings, collinearity, orientation, plane and line, boxes and the in-memory triangulation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "heliaris/geometry/basics.h"
#include "heliaris/geometry/plane_line.h"
#include "heliaris/geometry/search.h"
#include "heliaris/geometry/triangulate.h"

using namespace heliaris::geometry;

namespace {

constexpr double kPi = std::numbers::pi;

// Bearings are in radians, clockwise from +y, in [0, 2π). The target's z of 5 plays no part, and a
// zero offset gives 0. For example, (-1, 0) points due west, which gives 3π/2.
TEST(Bearing, QuadrantsAndAxes) {
    const struct {
        double dx, dy, expected;
    } cases[] = {
        {0, 1, 0},
        {0, 0, 0},
        {0, -1, kPi},
        {1, 0, kPi / 2},
        {-1, 0, 4.71238898038469},
        {1, 1, kPi / 4},
        {1, -1, 3 * kPi / 4},
        {-1, -1, 5 * kPi / 4},
        {-1, 1, 7 * kPi / 4},
    };
    // Each failure message prints the offset, so a failing case can be identified inside the table
    // loop.
    for (const auto& c : cases)
        EXPECT_NEAR(bearing({0, 0, 0}, {c.dx, c.dy, 5}), c.expected, 1e-12) << c.dx << "," << c.dy;
}

// The points are passed as first, vertex, second. The clockwise angle from the first bearing to
// the second is wrapped into [0, 2π).
TEST(Bearing, DifferenceIsBroughtIntoOneTurn) {
    // From north to east clockwise: a quarter turn; from east to north: three quarters.
    EXPECT_NEAR(bearingDifference({0, 1, 0}, {0, 0, 0}, {1, 0, 0}), kPi / 2, 1e-12);
    // Going clockwise from east (π/2) to north (0) gives -π/2, which is wrapped to 3π/2 rather
    // than reported as negative.
    EXPECT_NEAR(bearingDifference({1, 0, 0}, {0, 0, 0}, {0, 1, 0}), 3 * kPi / 2, 1e-12);
}

// With a 10-unit base along x, an offset of 9e-6 still counts as collinear and 2e-5 does not. A
// point on the line's extension beyond the segment also counts as collinear.
TEST(Collinear, DistanceFromTheLine) {
    EXPECT_TRUE(isCollinear({0, 0, 0}, {10, 0, 0}, {5, 0.000009, 0}));
    EXPECT_FALSE(isCollinear({0, 0, 0}, {10, 0, 0}, {5, 0.00002, 0}));
    EXPECT_TRUE(isCollinear({0, 0, 0}, {0, 0, 10}, {0, 0, -3}));
    // Two coincident points span no line.
    EXPECT_TRUE(isCollinear({1, 1, 1}, {1, 1, 1}, {5, 0, 0}));
}

// Azimuth and tilt are in degrees. A south normal (0, -1, 0) has azimuth 0 and east has 270, so
// (-0.6, -0.8) lands at 36.87. Tilt ignores the sign of z: an up or down normal gives 0, and ±45°
// gives 45.
TEST(Orientation, ReportedAzimuthAndTilt) {
    const struct {
        AcGeVector3d n;
        double azimuth, tilt;
    } cases[] = {
        {{0, 0, -1}, 0, 0},
        {{0, 0, 1}, 0, 0},
        {{-0.6, -0.8, 0}, 36.8698976458, 90},
        {{0, -1, 0}, 0, 90},   // south
        {{1, 0, 0}, 270, 90},  // east
        {{0, -std::sqrt(0.5), std::sqrt(0.5)}, 0, 45},
        {{0, -std::sqrt(0.5), -std::sqrt(0.5)}, 0, 45},
    };
    for (const auto& c : cases) {
        // Normals are cleaned before orientation, matching the order the values were checked
        // against.
        const Orientation o = surfaceOrientation(cleanNormal(c.n));
        EXPECT_NEAR(o.azimuth, c.azimuth, 1e-9) << c.n.x << "," << c.n.y << "," << c.n.z;
        EXPECT_NEAR(o.tilt, c.tilt, 1e-9) << c.n.x << "," << c.n.y << "," << c.n.z;
    }
}

// Components within about 1e-11 of an axis value snap to it with their sign kept, so
// -0.99999999999 becomes -1. Vectors that are already exact pass through unchanged.
// computationTilt is in radians, unlike the degrees of surfaceOrientation.
TEST(Orientation, NormalCleaningKeepsTheSign) {
    EXPECT_EQ(cleanNormal({1e-11, -0.99999999999, 0}), AcGeVector3d(0, -1, 0));
    EXPECT_EQ(cleanNormal({0, 0, -1}), AcGeVector3d(0, 0, -1));
    EXPECT_EQ(cleanNormal({0.6, 0.8, 0}), AcGeVector3d(0.6, 0.8, 0));
    EXPECT_DOUBLE_EQ(computationTilt({0, 0, 1}), 0.0);
    EXPECT_DOUBLE_EQ(computationTilt({0, 1, 0}), kPi / 2);
}

// The normal (0, -1, 1) need not be unit length, and the fall line (0, -1, -1) is exact and
// orthogonal to it. A vertical wall falls straight down, and a default plane has a zero normal.
// The ray through (2, -4, 5) and (2, -3, 6) has direction (0, 1, 1), so it reaches y = 0 after 4
// steps, at (2, 0, 9).
TEST(PlaneAndLine, FallLineAndIntersection) {
    const cPlane roof({0, 0, 3}, {0, -1, 1});
    EXPECT_EQ(roof.fallLine(), AcGeVector3d(0, -1, -1));  // steepest descent, in the plane
    EXPECT_NEAR(roof.fallLine().dotProduct(roof.normal()), 0.0, 1e-15);
    const cPlane wall({0, 0, 0}, {0, -1, 0});
    EXPECT_EQ(wall.fallLine(), AcGeVector3d(0, 0, -1));
    EXPECT_EQ(cPlane().normal(), AcGeVector3d());
    cLine ray;
    ray.setFromPoints({2, -4, 5}, {2, -3, 6});
    const AcGePoint3d hit = intersectLinePlane(wall, ray);
    EXPECT_TRUE(hit.isEqualTo({2, 0, 9}));
}

// The corners are taken per component: x from -2 to 4, y from -1 to 5, z from 0 to 7. Overlap is
// strict, so a shared edge or corner does not count, while two crossing boxes overlap even though
// neither holds a corner of the other. The zero height of these boxes does not prevent an overlap.
TEST(Boxes, CornersAndStrictOverlap) {
    AcGePoint3d lo, hi;
    boundingBox({{1, 5, 0}, {-2, 3, 7}, {4, -1, 2}}, lo, hi);
    EXPECT_EQ(lo, AcGePoint3d(-2, -1, 0));
    EXPECT_EQ(hi, AcGePoint3d(4, 5, 7));
    const AcGePoint3d a0(0, 0, 0), a1(1, 1, 0);
    EXPECT_TRUE(boxesOverlap(a0, a1, {0.5, 0.5, 0}, {2, 2, 0}));
    EXPECT_FALSE(boxesOverlap(a0, a1, {1, 0, 0}, {2, 1, 0}));  // shares an edge
    EXPECT_FALSE(boxesOverlap(a0, a1, {0, 1, 0}, {1, 2, 0}));
    EXPECT_FALSE(boxesOverlap(a0, a1, {1, 1, 0}, {2, 2, 0}));        // shares a corner
    EXPECT_TRUE(boxesOverlap(a0, a1, {0.25, -1, 0}, {0.75, 2, 0}));  // crosses, no corner inside
}

// Triangle indices are 1-based, hence the -1. The area is half the length of the cross product.
double triangleArea(const AcGePoint3dArray& p, const Triangle& t) {
    return (p[t[1] - 1] - p[t[0] - 1]).crossProduct(p[t[2] - 1] - p[t[0] - 1]).length() / 2;
}

// The tilted copies set z = y, which stretches every area by √(1 + tilt²). A tilted L should
// therefore sum to 3·√2 ≈ 4.243. Any outline of n points must yield n − 2 triangles, whether it is
// wound forward or reversed.
TEST(Triangulation, ConcaveOutlinesInEitherDirection) {
    // An L of area 3 and a comb of area 11 (both orientations), in the XY plane and tilted.
    const AcGePoint3dArray ell{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    const AcGePoint3dArray comb{{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {4, 3, 0}, {4, 1, 0}, {3, 1, 0},
                                {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    for (const auto& [outline, area] : {std::pair{ell, 3.0}, std::pair{comb, 11.0}}) {
        for (bool reversed : {false, true}) {
            for (double tilt : {0.0, 1.0}) {
                AcGePoint3dArray pts;
                for (const AcGePoint3d& p : outline)
                    pts.append({p.x, p.y, tilt * p.y});
                if (reversed)
                    pts.reverse();
                std::vector<Triangle> triangles;
                ASSERT_TRUE(triangulateOutlineInMemory(pts, triangles));
                EXPECT_EQ(triangles.size(), static_cast<std::size_t>(pts.length() - 2));
                double sum = 0.0;
                for (const Triangle& t : triangles)
                    sum += triangleArea(pts, t);
                EXPECT_NEAR(sum, area * std::sqrt(1 + tilt * tilt), 1e-9);
            }
        }
    }
}

TEST(Triangulation, ManyVerticesAndStraightOutlines) {
    AcGePoint3dArray circle;
    // Consecutive points alternate z between 0 and 0.01, so the outline is slightly non-planar yet
    // must still triangulate.
    const int n = 250;  // more than the 200 a fixed table would take
    for (int i = 0; i < n; ++i)
        circle.append({std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n), 0.01 * (i % 2)});
    std::vector<Triangle> triangles;
    ASSERT_TRUE(triangulateOutlineInMemory(circle, triangles));
    EXPECT_EQ(triangles.size(), static_cast<std::size_t>(n - 2));
    // Four points on one line, the last lifted by only 1e-9, must be rejected.
    EXPECT_FALSE(
        triangulateOutlineInMemory({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 1e-9}}, triangles));
}

}  // namespace
