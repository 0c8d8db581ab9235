/*
 * Tests LitRegion::split, which sorts a piece region against a prepared lit region into inside and
 * outside parts and reports a SplitKind. The parameterized cases use one fixed lit region, a 10x10
 * square with a 2x2 hole, and axis-parallel pieces. Other tests cover an empty lit region, a piece
 * given in a differently oriented frame of the same plane, and a piece in a parallel but different
 * plane.
 */
#include <gtest/gtest.h>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_split.h"
#include "region_test_shapes.h"

namespace cad {
namespace {

using test::rectRegion;

// Corners of the piece rectangle, the expected classification and the expected area of the inside
// part.
struct SplitCase {
    const char* name;
    double x0, y0, x1, y1;  // the piece
    SplitKind kind;
    double insideArea;
};

class LitSplit : public ::testing::TestWithParam<SplitCase> {};

// lit part: [0,10]x[0,10] without the hole [4,6]x[4,6]
TEST_P(LitSplit, ClassifiesAndSplits) {
    PlanarRegion lit = rectRegion(0, 0, 10, 10);
    PlanarRegion hole = rectRegion(4, 4, 6, 6);
    // Subtracting the hole in place leaves lit with an area of 100 − 4 = 96.
    ASSERT_EQ(booleanOper(BoolOp::subtract, lit, hole), RegionStatus::ok);
    const LitRegion prepared(lit);
    ASSERT_EQ(prepared.status(), RegionStatus::ok);
    const SplitCase& c = GetParam();
    const PlanarRegion piece = rectRegion(c.x0, c.y0, c.x1, c.y1);
    const SplitResult s = prepared.split(piece);
    ASSERT_EQ(s.status, RegionStatus::ok) << s.message;
    EXPECT_EQ(s.kind, c.kind) << c.name;
    EXPECT_NEAR(s.inside.area(), c.insideArea, 1e-12) << c.name;
    // Whatever the kind, inside plus outside must give back the piece's area.
    EXPECT_NEAR(s.inside.area() + s.outside.area(), piece.area(), 1e-12) << c.name;
}

// Filling the hole exactly counts as split with zero inside area, because the piece meets the lit
// region only along the hole's boundary; [9,11]² overlaps the lit square in [9,10]², area 1; the
// 4x4 around the hole gives 16 − 4 = 12.
INSTANTIATE_TEST_SUITE_P(
    Pieces, LitSplit,
    ::testing::Values(SplitCase{"far away", 20, 20, 21, 21, SplitKind::outside, 0.0},
                      SplitCase{"inside the hole", 4.5, 4.5, 5.5, 5.5, SplitKind::outside, 0.0},
                      SplitCase{"filling the hole exactly", 4, 4, 6, 6, SplitKind::split, 0.0},
                      SplitCase{"covered", 1, 1, 3, 3, SplitKind::inside, 4.0},
                      SplitCase{"covered touching the border", 0, 0, 4, 4, SplitKind::inside, 16.0},
                      SplitCase{"straddling the outline", 9, 9, 11, 11, SplitKind::split, 1.0},
                      SplitCase{"around the hole", 3, 3, 7, 7, SplitKind::split, 12.0}));

TEST(LitSplitOther, EmptyLitLeavesEverythingOutsideAndResultsKeepThePiecePlane) {
    const AcGePlane plane(AcGePoint3d(3, 1, 2), AcGeVector3d(1, 1, 1));
    // The extra parentheses stop the line from parsing as a function declaration; the lit region
    // is an empty region on plane.
    const LitRegion noLight((PlanarRegion(plane)));
    const PlanarRegion piece = rectRegion(plane, 0, 0, 1, 1);
    const SplitResult s = noLight.split(piece);
    EXPECT_EQ(s.status, RegionStatus::ok);
    EXPECT_TRUE(s.inside.isEmpty());
    EXPECT_NEAR(s.outside.area(), 1.0, 1e-15);

    // a piece in a shifted frame of the same plane is split in the lit frame and mapped back
    const AcGePlane shifted(plane.evalPoint({5, 5}), -plane.normal());
    Loop2d flat;
    for (const AcGePoint2d& p : test::rect2d(0.5, 0.5, 2, 2)) {
        // Each corner of [0.5,2]² in plane's parameters is re-expressed in shifted's parameters,
        // so other covers the same world square, of area 1.5² = 2.25.
        flat.push_back(shifted.paramOf(plane.evalPoint(p)));
    }
    const PlanarRegion other = regionFromPlaneLoops(shifted, {flat}).regions.at(0);
    const LitRegion lit(rectRegion(plane, 0, 0, 1, 1));
    const SplitResult t = lit.split(other);
    ASSERT_EQ(t.status, RegionStatus::ok) << t.message;
    EXPECT_EQ(t.kind, SplitKind::split);
    // [0.5,2]² overlaps the lit [0,1]² in [0.5,1]², area 0.25.
    EXPECT_NEAR(t.inside.area(), 0.25, 1e-12);
    EXPECT_NEAR(t.outside.area(), 2.25 - 0.25, 1e-12);
    // The results carry the piece's plane, checked here through its origin point.
    EXPECT_EQ(t.inside.plane().pointOnPlane(), shifted.pointOnPlane());
}

TEST(LitSplitOther, NonCoplanarPieceIsRefused) {
    const LitRegion lit(rectRegion(0, 0, 1, 1));
    // The same unit square lifted to z = 1 lies in a parallel but distinct plane, so the split is
    // refused and both parts stay empty.
    const SplitResult s =
        lit.split(rectRegion(AcGePlane(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1)), 0, 0, 1, 1));
    EXPECT_EQ(s.status, RegionStatus::notCoplanar);
    EXPECT_TRUE(s.inside.isEmpty());
    EXPECT_TRUE(s.outside.isEmpty());
}

}  // namespace
}  // namespace cad
