// Seeded random shadow cases where exact shadow tools are known to fail: a sun just above the
// surface plane, faces seen almost edge-on, shadow edges on surface edges, faces touching or
// crossing the surface plane. The lit area must agree with an independent estimate (rays from a
// grid of surface points towards the sun, tested against the faces) and nothing may fail.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "heliaris/geometry/surface_shading.h"
#include "shadow_fixture.h"

using namespace heliaris::geometry;

namespace {

struct Surface {
    AcGePoint3d origin;
    AcGeVector3d u, v, n;  // edges (lengths included) and unit upward normal
};

cad::PlanarRegion regionOf(const Surface& s) {
    const AcDb3dPolyline pl({s.origin, s.origin + s.u, s.origin + s.u + s.v, s.origin + s.v}, true);
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    AcDbRegion::createFromCurves({&pl}, regions);
    return *regions.at(0)->body();
}

// Does the ray from q towards the sun meet the planar convex face?
bool blocked(const AcGePoint3d& q, const AcGeVector3d& sun, const AcGePoint3dArray& face) {
    const AcGeVector3d fn = (face[1] - face[0]).crossProduct(face[2] - face[0]);
    const double den = fn.dotProduct(sun);
    if (std::fabs(den) < 1e-15)
        return false;
    const double t = fn.dotProduct(face[0] - q) / den;
    if (t <= 1e-12)
        return false;
    const AcGePoint3d hit = q + sun * t;
    double sign = 0.0;
    for (int i = 0; i < face.length(); ++i) {
        const AcGePoint3d& a = face[i];
        const AcGePoint3d& b = face[(i + 1) % face.length()];
        const double side = (b - a).crossProduct(hit - a).dotProduct(fn);
        if (sign == 0.0)
            sign = side;
        else if (side * sign < 0.0)
            return false;
    }
    return true;
}

double sampledLitArea(const Surface& s, const AcGeVector3d& sun,
                      const std::vector<AcGePoint3dArray>& faces, int grid) {
    int lit = 0;
    for (int i = 0; i < grid; ++i) {
        for (int j = 0; j < grid; ++j) {
            const AcGePoint3d q = s.origin + s.u * ((i + 0.5) / grid) + s.v * ((j + 0.5) / grid);
            bool shade = false;
            for (const AcGePoint3dArray& f : faces)
                shade = shade || blocked(q, sun, f);
            lit += shade ? 0 : 1;
        }
    }
    return s.u.crossProduct(s.v).length() * lit / (static_cast<double>(grid) * grid);
}

AcGeVector3d onUnit(std::mt19937_64& rng) {
    std::normal_distribution<> g;
    return AcGeVector3d(g(rng), g(rng), g(rng)).normal();
}

// An upright face standing on `base` along a random level direction, its width drawn from
// [width, width + widthSpread), its height from [height, height + heightSpread).
AcGePoint3dArray uprightFace(std::mt19937_64& rng, const AcGePoint3d& base, double width,
                             double widthSpread, double height, double heightSpread) {
    std::uniform_real_distribution<> u01(0.0, 1.0);
    const AcGeVector3d along = AcGeVector3d(u01(rng) - 0.5, u01(rng) - 0.5, 0).normal();
    const double w = width + widthSpread * u01(rng), h = height + heightSpread * u01(rng);
    return {base, base + along * w, base + along * w + AcGeVector3d(0, 0, h),
            base + AcGeVector3d(0, 0, h)};
}

TEST(ShadowRobustness, RandomCasesAgreeWithRayCasting) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<> u01(0.0, 1.0);
    const Surface wall{{100, 200, 0}, {10, 0, 0}, {0, 0, 5}, {0, -1, 0}};
    const Surface roof{{0, 0, 3}, {8, 0, 0}, {0, 6, 2}, AcGeVector3d(0, -2, 6).normal()};
    const double deg = std::numbers::pi / 180;
    int partly = 0;
    for (int c = 0; c < 80; ++c) {
        const Surface& s = c % 2 ? wall : roof;
        // The sun: random on the surface's front side, every fourth case just above its plane.
        AcGeVector3d sun = onUnit(rng);
        if (sun.dotProduct(s.n) < 0)
            sun -= s.n * (2 * sun.dotProduct(s.n));
        if (c % 4 == 0) {
            const AcGeVector3d along = (sun - s.n * sun.dotProduct(s.n)).normal();
            const double altitude = (c % 8 == 0 ? 0.1 : 0.5) * deg;
            sun = along * std::cos(altitude) + s.n * std::sin(altitude);
        }
        std::vector<AcGePoint3dArray> faces;
        const AcGePoint3d centre = s.origin + s.u * u01(rng) + s.v * u01(rng);
        for (int k = 0; k < 3; ++k) {
            // A rectangle in front of the surface, sometimes reaching through its plane.
            const double height = (c % 4 == 0 ? 0.05 : 0.3) + 3 * u01(rng);
            const double depth = k == 2 && c % 3 == 0 ? -1.0 : 0.0;
            const AcGePoint3d base = centre + s.u * (0.3 * (u01(rng) - 0.5)) +
                                     s.v * (0.3 * (u01(rng) - 0.5)) + s.n * (height + depth);
            AcGeVector3d a = onUnit(rng), b = onUnit(rng);
            if (k == 1 && c % 5 == 0) {
                // Seen almost edge-on: the face contains a direction next to the sun's.
                a = (sun + onUnit(rng) * 1e-6).normal();
            }
            b = (b - a * b.dotProduct(a)).normal();
            const double la = 0.5 + 2 * u01(rng), lb = 0.5 + 2 * u01(rng);
            faces.push_back({base, base + a * la, base + a * la + b * lb, base + b * lb});
        }
        if (c % 6 == 0) {
            // A box whose shadow edge lies on the surface's lower edge (wall) or first edge.
            const AcGePoint3d p = s.origin + s.u * 0.5;
            const AcGeVector3d side = s.u.normal(), up = s.n;
            const AcGeVector3d along = s.v.normal();
            faces.push_back({p, p + side * 2, p + side * 2 + up, p + up});
            faces.push_back({p + up, p + side * 2 + up, p + side * 2 + up + along, p + up + along});
        }
        cShadowCasterList list;
        appendAll(list, faces);
        const SurfaceShading shading(regionOf(s), s.n, ShadingPieces(list));
        const ShadowStep step = shading.litPart(sun);
        ASSERT_EQ(step.status, cad::RegionStatus::ok) << "case " << c;
        const double expected = sampledLitArea(s, sun, faces, 160);
        const double area = shading.area();
        EXPECT_NEAR(step.litArea, expected, 0.015 * area) << "case " << c;
        EXPECT_GE(step.litArea, 0.0);
        EXPECT_LE(step.litArea, area * (1 + 1e-9));
        if (step.kind == Sunlight::partlyShaded) {
            ++partly;
            EXPECT_NEAR(step.lit.area(), step.litArea, 1e-9 * area);
            EXPECT_EQ(step.lit.validate(), cad::RegionStatus::ok) << "case " << c;
        }
    }
    EXPECT_GT(partly, 20);  // the suite exercises the region work, not only misses
}

TEST(ShadowRobustness, SunInTheSurfacePlaneCastsNothing) {
    const Surface wall{{0, 0, 0}, {10, 0, 0}, {0, 0, 5}, {0, -1, 0}};
    cShadowCasterList list;
    appendAll(list, boxFaces({2, -3, 0}, {4, -1, 3}));
    const SurfaceShading shading(regionOf(wall), wall.n, ShadingPieces(list));
    const ShadowStep step = shading.litPart(AcGeVector3d(1, 0, 0));
    EXPECT_EQ(step.kind, Sunlight::fullyLit);
    EXPECT_EQ(step.status, cad::RegionStatus::ok);
    EXPECT_TRUE(shading.litPart(AcGeVector3d()).lit.polygons() == shading.surface().polygons());
}

}  // namespace

namespace {

// Faces scattered over a wide field on both sides of a wall, with the sun in front of it and
// behind it (a vertical surface is lit from either side): what the shading search finds through
// its grid must be what every face casts, by ray casting.
TEST(ShadowRobustness, AFieldOfFacesOnBothSidesOfAWall) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<> u01(0.0, 1.0);
    const Surface wall{{0, 0, 0}, {10, 0, 0}, {0, 0, 6}, {0, -1, 0}};
    std::vector<AcGePoint3dArray> faces;
    for (int k = 0; k < 240; ++k) {
        // Upright faces up to 300 m away on either side, some of them close to the wall.
        const double reach = k % 3 == 0 ? 25.0 : 300.0;
        const AcGePoint3d base((u01(rng) - 0.5) * 2 * reach, (u01(rng) - 0.5) * 2 * reach, 0);
        if (std::fabs(base.y) < 0.5)
            continue;
        faces.push_back(uprightFace(rng, base, 1, 4, 2, 10));
    }
    cShadowCasterList list;
    appendAll(list, faces);
    const SurfaceShading shading(regionOf(wall), wall.n, ShadingPieces(list));
    const double deg = std::numbers::pi / 180;
    int partly = 0;
    for (int c = 0; c < 24; ++c) {
        // Low and high suns from every direction; half of them behind the wall.
        const double altitude = (c % 3 == 0 ? 3.0 : c % 3 == 1 ? 15.0 : 45.0) * deg;
        const double azimuth = (15.0 * c + 7.0) * deg;
        const AcGeVector3d sun(std::cos(altitude) * std::sin(azimuth),
                               std::cos(altitude) * std::cos(azimuth), std::sin(altitude));
        if (std::fabs(sun.y) < 0.05)
            continue;  // nearly in the wall's plane
        const ShadowStep step = shading.litPart(sun);
        ASSERT_EQ(step.status, cad::RegionStatus::ok) << "case " << c;
        EXPECT_NEAR(step.litArea, sampledLitArea(wall, sun, faces, 60), 0.02 * shading.area())
            << "case " << c << (sun.y > 0 ? " (sun behind the wall)" : " (sun in front)");
        partly += step.kind == Sunlight::partlyShaded ? 1 : 0;
    }
    EXPECT_GT(partly, 5);
}

}  // namespace

namespace {

// The shading pieces a surface takes for a lowest sun, and the heights a step walks, are cut to
// what can reach the surface: for every sun at or above that altitude the shadows are the very
// rings (same points, same order) that trying every piece gives. A district of upright faces
// with a ground plate under all of it, seen from a wall and from a tilted roof.
TEST(ShadowRobustness, PiecesOutOfReachOfTheLowestSunAreLeftOut) {
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<> u01(0.0, 1.0);
    std::vector<AcGePoint3dArray> faces;
    faces.push_back({{-600, -600, 0}, {600, -600, 0}, {600, 600, 0}, {-600, 600, 0}});
    for (int k = 0; k < 600; ++k) {
        // A quarter of them near the surfaces, the others anywhere in a square kilometre.
        const double across = k % 4 == 0 ? 60.0 : 1000.0;
        const AcGePoint3d base((u01(rng) - 0.5) * across, (u01(rng) - 0.5) * across, 0);
        faces.push_back(uprightFace(rng, base, 2, 6, 3, 9));
    }
    cShadowCasterList list;
    appendAll(list, faces);
    const ShadingPieces pieces(list);
    const double deg = std::numbers::pi / 180;
    const double lowest = 10.0 * deg;
    const Surface wall{{3, 1, 0}, {10, 0, 0}, {0, 0, 6}, {0, -1, 0}};
    const Surface roof{{-4, 20, 6}, {8, 0, 0}, {0, 5, 3}, AcGeVector3d(0, -3, 5).normal()};
    int shaded = 0;
    for (const Surface& s : {wall, roof}) {
        const SurfaceShading every(regionOf(s), s.n, pieces);
        const SurfaceShading near(regionOf(s), s.n, pieces, {}, std::sin(lowest));
        // Most of the district is out of reach of a shadow falling at 10°.
        EXPECT_LT(3 * (near.frontCount() + near.backCount()),
                  every.frontCount() + every.backCount());
        for (int c = 0; c < 72; ++c) {
            const double altitude = (c % 4 == 0   ? 10.0
                                     : c % 4 == 1 ? 14.0
                                     : c % 4 == 2 ? 30.0
                                                  : 70.0) *
                                    deg;
            const double azimuth = (5.0 * c + 3.0) * deg;
            const AcGeVector3d sun(std::cos(altitude) * std::sin(azimuth),
                                   std::cos(altitude) * std::cos(azimuth), std::sin(altitude));
            std::vector<convex::Ring> all, reached;
            every.shadowRings(sun, all);
            near.shadowRings(sun, reached);
            ASSERT_EQ(all.size(), reached.size()) << "case " << c;
            for (std::size_t i = 0; i < all.size(); ++i)
                EXPECT_TRUE(all[i] == reached[i]) << "case " << c << ", ring " << i;
            shaded += all.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(shaded, 30);
}

// The pieces near a box in x and y (within a slope times their rise above a floor), as the grid
// finds them, are the pieces a test of every piece finds, ascending.
TEST(ShadowRobustness, PiecesNearABoxAreThoseEveryPieceTestFinds) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<> u01(0.0, 1.0);
    std::vector<AcGePoint3dArray> faces;
    faces.push_back({{-500, -500, 0}, {500, -500, 0}, {500, 500, 2}, {-500, 500, 2}});
    for (int k = 0; k < 400; ++k) {
        const AcGePoint3d base((u01(rng) - 0.5) * 400, (u01(rng) - 0.5) * 400, 10 * u01(rng));
        faces.push_back({base, base + AcGeVector3d(5 * u01(rng), 0, 4 * u01(rng)),
                         base + AcGeVector3d(0, 5 * u01(rng) + 0.1, 4 * u01(rng))});
    }
    cShadowCasterList list;
    appendAll(list, faces);
    const ShadingPieces pieces(list);
    for (int c = 0; c < 40; ++c) {
        const double x = (u01(rng) - 0.5) * 500, y = (u01(rng) - 0.5) * 500;
        const double w = c % 4 == 0 ? 0.0 : 60 * u01(rng), h = 60 * u01(rng);
        const double floor = c % 3 == 0 ? -1.0 : 10 * u01(rng);
        const double slope = c % 5 == 0 ? 0.0 : c % 5 == 1 ? 70.0 : 5 * u01(rng);
        std::vector<std::size_t> expected, found;
        for (std::size_t i = 0; i < pieces.pieces().size(); ++i) {
            double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300, top = -1e300;
            for (const AcGePoint3d& p : pieces.pieces()[i].points) {
                lx = std::min(lx, p.x), ly = std::min(ly, p.y), top = std::max(top, p.z);
                hx = std::max(hx, p.x), hy = std::max(hy, p.y);
            }
            const double dx = std::max({lx - (x + w), x - hx, 0.0});
            const double dy = std::max({ly - (y + h), y - hy, 0.0});
            if (top > floor && std::sqrt(dx * dx + dy * dy) <= (top - floor) * slope)
                expected.push_back(i);
        }
        pieces.near(x, y, x + w, y + h, floor, slope, found);
        EXPECT_EQ(found, expected) << "case " << c;
    }
}

}  // namespace
