#include <gtest/gtest.h>

#include "platform/cad/region/region_boolean.h"
#include "region_test_shapes.h"

namespace cad {
namespace {

using test::rectRegion;

struct BoolCase {
    BoolOp op;
    double expectedArea;
    std::size_t expectedPieces;
};

class OverlappingSquares : public ::testing::TestWithParam<BoolCase> {};

// A = [0,3]x[0,3], B = [2,5]x[2,5]: overlap 1, union 17, A − B 8.
TEST_P(OverlappingSquares, GiveKnownAreas) {
    const BoolCase& c = GetParam();
    PlanarRegion result;
    ASSERT_EQ(combine(c.op, rectRegion(0, 0, 3, 3), rectRegion(2, 2, 5, 5), result),
              RegionStatus::ok);
    EXPECT_NEAR(result.area(), c.expectedArea, 1e-12);
    EXPECT_EQ(result.polygons().size(), c.expectedPieces);
    EXPECT_EQ(result.validate(), RegionStatus::ok);
}

INSTANTIATE_TEST_SUITE_P(Ops, OverlappingSquares,
                         ::testing::Values(BoolCase{BoolOp::unite, 17.0, 1},
                                           BoolCase{BoolOp::intersect, 1.0, 1},
                                           BoolCase{BoolOp::subtract, 8.0, 1}));

TEST(RegionBoolean, SubtractingAnInnerSquareMakesAHole) {
    PlanarRegion a = rectRegion(0, 0, 10, 10);
    PlanarRegion b = rectRegion(4, 4, 6, 6);
    ASSERT_EQ(booleanOper(BoolOp::subtract, a, b), RegionStatus::ok);
    EXPECT_NEAR(a.area(), 96.0, 1e-12);
    ASSERT_EQ(a.polygons().size(), 1u);
    EXPECT_EQ(a.polygons()[0].holes.size(), 1u);
    EXPECT_GT(signedArea(a.polygons()[0].outer), 0.0);
    EXPECT_LT(signedArea(a.polygons()[0].holes[0]), 0.0);
}

TEST(RegionBoolean, HostSemanticsFirstBecomesResultSecondIsEmptied) {
    PlanarRegion first = rectRegion(0, 0, 2, 2);
    PlanarRegion second = rectRegion(1, 0, 3, 2);
    const AcGePlane secondPlane = second.plane();
    ASSERT_EQ(booleanOper(BoolOp::unite, first, second), RegionStatus::ok);
    EXPECT_NEAR(first.area(), 6.0, 1e-12);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(second.area(), 0.0);
    EXPECT_EQ(second.plane().pointOnPlane(), secondPlane.pointOnPlane());
}

TEST(RegionBoolean, DisjointIntersectionIsAnEmptyRegionInTheFirstPlane) {
    const AcGePlane plane(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 1));
    PlanarRegion first = rectRegion(plane, 0, 0, 1, 1);
    PlanarRegion second = rectRegion(plane, 5, 5, 6, 6);
    ASSERT_EQ(booleanOper(BoolOp::intersect, first, second), RegionStatus::ok);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(first.area(), 0.0);
    EXPECT_EQ(first.loopCount(), 0);
    EXPECT_TRUE(first.plane().isCoplanarTo(plane));
}

TEST(RegionBoolean, NonCoplanarOperandsChangeNothing) {
    PlanarRegion first = rectRegion(0, 0, 2, 2);
    PlanarRegion second =
        rectRegion(AcGePlane(AcGePoint3d(0, 0, 0.01), AcGeVector3d(0, 0, 1)), 1, 1, 3, 3);
    PlanarRegion tilted =
        rectRegion(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 1)), 0, 0, 1, 1);
    const PlanarRegion firstBefore = first, secondBefore = second;
    std::string message;
    for (BoolOp op : {BoolOp::unite, BoolOp::intersect, BoolOp::subtract}) {
        EXPECT_EQ(booleanOper(op, first, second, {}, &message), RegionStatus::notCoplanar);
        EXPECT_EQ(booleanOper(op, first, tilted), RegionStatus::notCoplanar);
    }
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(first.polygons(), firstBefore.polygons());
    EXPECT_EQ(second.polygons(), secondBefore.polygons());
}

TEST(RegionBoolean, CoplanarWithOppositeNormalAndOtherOriginIsAccepted) {
    // second lies in the same plane, but its frame is flipped and its origin elsewhere
    const AcGePlane flipped(AcGePoint3d(10, 20, 0), AcGeVector3d(0, 0, -1));
    PlanarRegion second(flipped);
    {
        AcGePoint3dArray loop{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
        Loop2d flat;
        for (const AcGePoint3d& p : loop)
            flat.push_back(flipped.paramOf(p));
        second = regionFromPlaneLoops(flipped, {flat}).regions.at(0);
    }
    PlanarRegion first = rectRegion(0, 0, 2, 2);
    ASSERT_EQ(booleanOper(BoolOp::subtract, first, second), RegionStatus::ok);
    EXPECT_NEAR(first.area(), 3.0, 1e-12);
    EXPECT_TRUE(first.normal().isEqualTo({0, 0, 1}));
}

TEST(RegionBoolean, EmptyOperands) {
    const PlanarRegion square = rectRegion(0, 0, 1, 1);
    const PlanarRegion empty(AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d(1, 0, 0)));
    PlanarRegion r;
    ASSERT_EQ(combine(BoolOp::unite, empty, square, r), RegionStatus::ok);
    EXPECT_NEAR(r.area(), 1.0, 1e-15);
    EXPECT_TRUE(r.normal().isEqualTo({0, 0, 1}));
    ASSERT_EQ(combine(BoolOp::subtract, square, empty, r), RegionStatus::ok);
    EXPECT_NEAR(r.area(), 1.0, 1e-15);
    ASSERT_EQ(combine(BoolOp::intersect, square, empty, r), RegionStatus::ok);
    EXPECT_TRUE(r.isEmpty());
    ASSERT_EQ(combine(BoolOp::subtract, empty, square, r), RegionStatus::ok);
    EXPECT_TRUE(r.isEmpty());
}

TEST(RegionBoolean, FarFromTheOriginAreasStayExact) {
    // 1 mm strips on a facade 5,000 km from the origin; computed relative to the plane origin
    const AcGePlane plane(AcGePoint3d(4.5e6, 5.5e6, 120.0), AcGeVector3d(0.6, -0.8, 0.0));
    PlanarRegion facade = rectRegion(plane, 0, 0, 20, 10);
    PlanarRegion strip = rectRegion(plane, 3.0, -1.0, 3.001, 11.0);
    PlanarRegion cut;
    ASSERT_EQ(combine(BoolOp::subtract, facade, strip, cut), RegionStatus::ok);
    EXPECT_NEAR(cut.area(), 200.0 - 0.01, 1e-11);
    EXPECT_EQ(cut.polygons().size(), 2u);
}

TEST(RegionBoolean, TouchingSquaresUniteIntoOne) {
    PlanarRegion r;
    ASSERT_EQ(combine(BoolOp::unite, rectRegion(0, 0, 1, 1), rectRegion(1, 0, 2, 1), r),
              RegionStatus::ok);
    EXPECT_EQ(r.polygons().size(), 1u);
    EXPECT_NEAR(r.area(), 2.0, 1e-15);
    // sharing only an edge, the intersection collapses to a line: nothing of it is kept
    ASSERT_EQ(combine(BoolOp::intersect, rectRegion(0, 0, 1, 1), rectRegion(1, 0, 2, 1), r),
              RegionStatus::ok);
    EXPECT_TRUE(r.isEmpty());
}

}  // namespace
}  // namespace cad
