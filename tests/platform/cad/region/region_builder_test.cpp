/*
 * Exercises regionsFromLoops and regionFromPlaneLoops, which turn point loops given in world or
 * plane coordinates into PlanarRegion objects inside a RegionBuildResult that also carries a
 * status and a message. Each test checks the status before it indexes regions, because the regions
 * vector is only filled on success. The checks cover area, normal direction, plane placement,
 * nesting of holes and islands, and cleanup of repeated vertices. A parameterized table of bad
 * inputs must give its status, no regions and a non-empty message. The last test drives
 * PlanarRegion::transformBy with rotation, scaling, a mirror and a flattening matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/cad/region/region_builder.h"
#include "region_test_shapes.h"

namespace cad {
namespace {

using test::rect2d;
using test::worldLoop;

// Returns the four corners of an axis-parallel square, counterclockwise seen from +z, so the
// builder derives a +z normal; z lifts the whole square into another horizontal plane.
AcGePoint3dArray square3d(double x0, double y0, double size, double z = 0.0) {
    return {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}};
}

TEST(RegionBuilder, SquareHasAreaNormalAndLoopsBackInWorld) {
    // A square of side 4 at (2,3) in the plane z = 5: area 4 × 4 = 16, normal +z, and the plane's
    // reference point has z = 5.
    const RegionBuildResult r = regionsFromLoops({square3d(2, 3, 4, 5)});
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    ASSERT_EQ(r.regions.size(), 1u);
    const PlanarRegion& region = r.regions[0];
    EXPECT_NEAR(region.area(), 16.0, 1e-12);
    EXPECT_TRUE(region.normal().isEqualTo({0, 0, 1}));
    EXPECT_NEAR(region.plane().pointOnPlane().z, 5.0, 1e-15);
    const std::vector<BoundaryLoop> loops = region.boundaryLoops();
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_FALSE(loops[0].isHole);
    ASSERT_EQ(loops[0].points.length(), 4);
    // Returned loops may start at any vertex, so each input corner is searched among the returned
    // points instead of being compared by index.
    for (const AcGePoint3d& p : square3d(2, 3, 4, 5)) {
        bool found = false;
        for (const AcGePoint3d& q : loops[0].points)
            found = found || q.isEqualTo(p);
        EXPECT_TRUE(found) << p.x << " " << p.y;
    }
}

TEST(RegionBuilder, ClockwiseLoopGivesOppositeNormalUnlessHinted) {
    AcGePoint3dArray cw = square3d(0, 0, 1);
    // Reversing the corners makes the loop run clockwise seen from +z, so without a hint the
    // normal follows the winding and comes out as −z.
    cw.reverse();
    const RegionBuildResult plain = regionsFromLoops({cw});
    ASSERT_EQ(plain.status, RegionStatus::ok);
    EXPECT_TRUE(plain.regions[0].normal().isEqualTo({0, 0, -1}));
    const AcGeVector3d up(0, 0, 1);
    // The third argument points to a preferred normal; with +z given, the region takes +z and its
    // area stays positive at 1.
    const RegionBuildResult hinted = regionsFromLoops({cw}, {}, &up);
    ASSERT_EQ(hinted.status, RegionStatus::ok);
    EXPECT_TRUE(hinted.regions[0].normal().isEqualTo(up));
    EXPECT_NEAR(hinted.regions[0].area(), 1.0, 1e-12);
}

TEST(RegionBuilder, NestingGivesHolesAndIslandsAsSeparateRegions) {
    // outer 10x10, hole 6x6 inside it, island 2x2 inside the hole, and a separate square
    const RegionBuildResult r = regionsFromLoops(
        {square3d(2, 2, 6), square3d(0, 0, 10), square3d(4, 4, 2), square3d(20, 0, 1)});
    // The loops arrive out of nesting order, so the builder must sort them by containment: the
    // 10x10 square with its 6x6 hole is one region, the 2x2 island inside the hole is another, and
    // the far square is the third.
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    ASSERT_EQ(r.regions.size(), 3u);
    double total = 0.0;
    int holes = 0;
    for (const PlanarRegion& region : r.regions) {
        total += region.area();
        for (const BoundaryLoop& loop : region.boundaryLoops())
            holes += loop.isHole ? 1 : 0;
    }
    // 100 − 36 for the holed square, plus 4 for the island and 1 for the far square, gives 69;
    // across all regions exactly one loop is a hole.
    EXPECT_NEAR(total, 100.0 - 36.0 + 4.0 + 1.0, 1e-12);
    EXPECT_EQ(holes, 1);
}

TEST(RegionBuilder, CrossingOuterLoopsGiveOneRegionEach) {
    // The 4x4 squares overlap in [2,4]x[2,4], yet each outer loop becomes its own region without
    // merging, so the areas add up to 16 + 16 = 32.
    const RegionBuildResult r = regionsFromLoops({square3d(0, 0, 4), square3d(2, 2, 4)});
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    ASSERT_EQ(r.regions.size(), 2u);
    EXPECT_NEAR(r.regions[0].area() + r.regions[1].area(), 32.0, 1e-12);
}

TEST(RegionBuilder, LoopsInDifferentPlanesGiveDifferentRegions) {
    // The same square at z = 0 and at z = 1: the two planes differ, so neither loop can nest in
    // the other and they give two regions.
    const RegionBuildResult r = regionsFromLoops({square3d(0, 0, 1, 0.0), square3d(0, 0, 1, 1.0)});
    ASSERT_EQ(r.status, RegionStatus::ok);
    ASSERT_EQ(r.regions.size(), 2u);
    EXPECT_FALSE(r.regions[0].plane().isCoplanarTo(r.regions[1].plane()));
}

TEST(RegionBuilder, TiltedLoopFarFromOriginKeepsItsArea) {
    // The plane lies about 7e6 units from the origin and has a tilted, non-unit normal; the 2D
    // loop is mapped to world points, so the builder must recover plane and area from large
    // coordinates.
    const AcGePlane plane(AcGePoint3d(4.5e6, 5.6e6, 300.0), AcGeVector3d(0.3, -0.5, 0.8));
    const Loop2d loop{{0, 0}, {3, 0}, {3, 2}, {1, 4}, {0, 2}};
    const RegionBuildResult r = regionsFromLoops({worldLoop(plane, loop)});
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    // The result is compared with the shoelace area of the same 2D loop; the 1e-8 tolerance leaves
    // room for rounding at these coordinates.
    EXPECT_NEAR(r.regions[0].area(), std::fabs(signedArea(loop)), 1e-8);
    EXPECT_TRUE(r.regions[0].normal().isParallelTo(plane.normal(), AcGeTol(1e-9, 1e-9)));
}

TEST(RegionBuilder, DuplicateAndClosingVerticesAreDropped) {
    // Seven points: the first corner repeated, the third corner repeated, and a closing copy of
    // the first; dropping them leaves the four corners of a unit square.
    AcGePoint3dArray loop{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                          {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const RegionBuildResult r = regionsFromLoops({loop});
    ASSERT_EQ(r.status, RegionStatus::ok);
    EXPECT_EQ(r.regions[0].boundaryLoops()[0].points.length(), 4);
    EXPECT_NEAR(r.regions[0].area(), 1.0, 1e-15);
}

// One rejected input: a label for the test name, the loops handed to regionsFromLoops, and the
// status the builder must report.
struct BadLoopCase {
    const char* name;
    std::vector<AcGePoint3dArray> loops;
    RegionStatus expected;
};

class RegionBuilderRejects : public ::testing::TestWithParam<BadLoopCase> {};

// Every rejection must give the expected status, no regions at all, and a message that explains
// it.
TEST_P(RegionBuilderRejects, WithAClearStatus) {
    const BadLoopCase& c = GetParam();
    const RegionBuildResult r = regionsFromLoops(c.loops);
    EXPECT_EQ(r.status, c.expected) << c.name << ": " << r.message;
    EXPECT_TRUE(r.regions.empty());
    EXPECT_FALSE(r.message.empty());
}

// A NaN coordinate makes a point non-finite, which the builder reports as invalid input rather
// than as degenerate geometry.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sliver has height 1e-12 over a base of 10, so an area of 5e-12; the figure eight touches
// itself only at (1,1); the spike runs from (2,0) back to (1,0) along its own edge; one corner of
// the non-planar case is lifted by 0.01; the two holes cross inside the 10x10 outer loop.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, RegionBuilderRejects,
    ::testing::Values(
        BadLoopCase{"no loops", {}, RegionStatus::invalidInput},
        BadLoopCase{"two points", {{{0, 0, 0}, {1, 0, 0}}}, RegionStatus::degenerate},
        BadLoopCase{
            "all the same point", {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, RegionStatus::degenerate},
        BadLoopCase{
            "collinear", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, RegionStatus::degenerate},
        BadLoopCase{"sliver", {{{0, 0, 0}, {10, 0, 0}, {5, 1e-12, 0}}}, RegionStatus::degenerate},
        BadLoopCase{"bow tie",
                    {{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}}},
                    RegionStatus::selfIntersecting},
        BadLoopCase{"self-touching figure eight",
                    {{{0, 0, 0},
                      {1, 0, 0},
                      {1, 1, 0},
                      {2, 1, 0},
                      {2, 2, 0},
                      {1, 2, 0},
                      {1, 1, 0},
                      {0, 1, 0}}},
                    RegionStatus::selfIntersecting},
        BadLoopCase{"spike back along an edge",
                    {{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
                    RegionStatus::selfIntersecting},
        BadLoopCase{"not planar",
                    {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.01}, {0, 1, 0}}},
                    RegionStatus::notPlanar},
        BadLoopCase{
            "not finite", {{{0, 0, 0}, {1, 0, 0}, {1, kNaN, 0}}}, RegionStatus::invalidInput},
        BadLoopCase{"overlapping holes",
                    {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                     {{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}},
                     {{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}}},
                    RegionStatus::selfIntersecting},
        BadLoopCase{"two identical loops",
                    {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
                    RegionStatus::selfIntersecting}),
    [](const auto& info) {
        // gtest names may hold only letters, digits and underscores, so every other character is
        // replaced; for example "two points" becomes two_points.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(RegionBuilder, PlaneLoopsMakeOneRegionWithAllOuterLoops) {
    // Builds one region from 2D loops in a given plane: the 1x1 square inside the 4x4 becomes its
    // hole and the separate 1x1 square a second polygon, so there are two polygons, three loops
    // and an area of 16 − 1 + 1.
    const RegionBuildResult r = regionFromPlaneLoops(
        AcGePlane::kXYPlane, {rect2d(0, 0, 4, 4), rect2d(1, 1, 2, 2), rect2d(5, 0, 6, 1)});
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    ASSERT_EQ(r.regions.size(), 1u);
    EXPECT_EQ(r.regions[0].polygons().size(), 2u);
    EXPECT_EQ(r.regions[0].loopCount(), 3);
    EXPECT_NEAR(r.regions[0].area(), 16.0 - 1.0 + 1.0, 1e-15);
}

TEST(RegionBuilder, TransformMovesPlaneAndScalesArea) {
    PlanarRegion region = test::rectRegion(0, 0, 2, 1);
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0));
    m.preMultBy(AcGeMatrix3d::scaling(3.0));
    // preMultBy applies each new matrix after the existing one, so points are rotated by 0.7 rad
    // about (1,1,0), then scaled by 3, then translated.
    m.preMultBy(AcGeMatrix3d::translation(AcGeVector3d(100, -50, 7)));
    ASSERT_EQ(region.transformBy(m), RegionStatus::ok);
    // The 2x1 rectangle scaled by 3 in every direction has area 2 × 1 × 3² = 18; the rotation and
    // the translation do not change it.
    EXPECT_NEAR(region.area(), 18.0, 1e-12);
    EXPECT_TRUE(
        region.normal().isEqualTo(m.apply(AcGeVector3d(0, 0, 1)).normal(), AcGeTol(1e-9, 1e-9)));
    const std::vector<BoundaryLoop> loops = region.boundaryLoops();
    for (const AcGePoint3d& p : loops[0].points) {
        // Mapping each transformed corner back through the inverse must land it in the original
        // plane z = 0.
        const AcGePoint3d back = m.inverse().apply(p);
        EXPECT_NEAR(back.z, 0.0, 1e-12);
    }
    // a mirror flips the normal but keeps the area
    ASSERT_EQ(region.transformBy(AcGeMatrix3d().setToScaling(AcGeVector3d(-1, 1, 1))),
              RegionStatus::ok);
    EXPECT_NEAR(region.area(), 18.0, 1e-12);
    // a projection onto a line is refused and changes nothing
    const PlanarRegion before = region;
    // Zeroing x and y sends every point onto the z axis, where the region would have no area;
    // transformBy reports degenerate and leaves the polygons equal to the copy taken before.
    EXPECT_EQ(region.transformBy(AcGeMatrix3d().setToScaling(AcGeVector3d(0, 0, 1))),
              RegionStatus::degenerate);
    EXPECT_EQ(region.polygons(), before.polygons());
}

}  // namespace
}  // namespace cad
