#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/cad/region/arc_approx.h"
#include "platform/cad/region/loop_assembly.h"
#include "platform/cad/region/region_builder.h"

namespace cad {
namespace {

std::vector<Segment3d> polygonSegments(const AcGePoint3dArray& points) {
    std::vector<Segment3d> segments;
    for (int i = 0; i < points.length(); ++i) {
        segments.push_back({points[i], points[(i + 1) % points.length()]});
    }
    return segments;
}

TEST(LoopAssembly, ShuffledAndReversedSegmentsCloseIntoLoops) {
    std::vector<Segment3d> segments =
        polygonSegments({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {2, 5, 0}, {0, 3, 0}});
    const std::vector<Segment3d> second = polygonSegments({{10, 0, 0}, {11, 0, 0}, {11, 1, 0}});
    segments.insert(segments.end(), second.begin(), second.end());
    std::mt19937 rng(7);
    std::shuffle(segments.begin(), segments.end(), rng);
    for (std::size_t i = 0; i < segments.size(); i += 2)
        std::swap(segments[i].start, segments[i].end);
    // end points that differ within the tolerance still match
    segments[0].end.x += 1e-11;

    const LoopAssembly a = assembleLoops(segments, 1e-9);
    ASSERT_EQ(a.status, RegionStatus::ok) << a.message;
    ASSERT_EQ(a.loops.size(), 2u);
    const RegionBuildResult r = regionsFromLoops(a.loops);
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    double total = 0.0;
    for (const PlanarRegion& region : r.regions)
        total += region.area();
    EXPECT_NEAR(total, 12.0 + 4.0 + 0.5, 1e-9);
}

TEST(LoopAssembly, OpenChainIsReported) {
    std::vector<Segment3d> segments = polygonSegments({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    segments.pop_back();
    const LoopAssembly a = assembleLoops(segments, 1e-9);
    EXPECT_EQ(a.status, RegionStatus::openLoop);
    EXPECT_FALSE(a.message.empty());
}

TEST(LoopAssembly, BranchIsReported) {
    std::vector<Segment3d> segments = polygonSegments({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    segments.push_back({{0, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(assembleLoops(segments, 1e-9).status, RegionStatus::branchingLoop);
}

TEST(LoopAssembly, NothingButZeroLengthSegmentsIsDegenerate) {
    EXPECT_EQ(assembleLoops({{{1, 1, 1}, {1, 1, 1}}}, 1e-9).status, RegionStatus::degenerate);
    EXPECT_EQ(assembleLoops({}, 1e-9).status, RegionStatus::degenerate);
}

double maxSagitta(const AcGePoint3dArray& pts, const AcGePoint3d& center, double radius) {
    double worst = 0.0;
    for (int i = 0; i + 1 < pts.length(); ++i) {
        const AcGePoint3d mid = pts[i] + (pts[i + 1] - pts[i]) * 0.5;
        worst = std::max(worst, radius - mid.distanceTo(center));
    }
    return worst;
}

TEST(ArcApproximation, ChordsStayWithinTheToleranceAndPointsOnTheArc) {
    const AcGePoint3d center(5, 5, 2);
    const AcGeVector3d normal(0, 0, 1);
    for (double tol : {1e-2, 1e-3, 1e-5}) {
        const AcGePoint3dArray pts =
            approximateArc(center, normal, AcGePoint3d(8, 5, 2), std::numbers::pi * 1.5, tol);
        ASSERT_GE(pts.length(), 4);
        EXPECT_TRUE(pts.first().isEqualTo({8, 5, 2}));
        EXPECT_TRUE(pts.last().isEqualTo({5, 2, 2}, AcGeTol(1e-12, 1e-12)));
        for (const AcGePoint3d& p : pts)
            EXPECT_NEAR(p.distanceTo(center), 3.0, 1e-12);
        EXPECT_LE(maxSagitta(pts, center, 3.0), tol);
        // not wastefully fine: twice as many chords would also meet half the tolerance
        EXPECT_GT(maxSagitta(pts, center, 3.0), tol / 4.0);
    }
}

TEST(ArcApproximation, BulgeOfOneIsALeftTurningHalfCircleWithTheRightArea) {
    // polyline from (0,0) to (2,0), bulge 1 back to (0,0) with a straight closing segment:
    // bulge +1 turns counter-clockwise, so the half circle lies below the chord.
    const AcGePoint3dArray arc =
        approximateBulge({0, 0, 0}, {2, 0, 0}, 1.0, AcGeVector3d(0, 0, 1), 1e-6);
    ASSERT_GT(arc.length(), 10);
    for (const AcGePoint3d& p : arc)
        EXPECT_LE(p.y, 1e-12);
    EXPECT_TRUE(arc.last().isEqualTo({2, 0, 0}));
    const RegionBuildResult r = regionsFromLoops({arc});
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    EXPECT_NEAR(r.regions[0].area(), std::numbers::pi / 2.0, 1e-5);
}

TEST(ArcApproximation, DegenerateInputGivesNoPoints) {
    EXPECT_TRUE(approximateArc({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1.0, 1e-3).isEmpty());
    EXPECT_TRUE(approximateArc({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1.0, 1e-3).isEmpty());
    EXPECT_TRUE(approximateArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0).isEmpty());
    EXPECT_EQ(approximateBulge({0, 0, 0}, {1, 0, 0}, 0.0, {0, 0, 1}, 1e-3).length(), 2);
}

}  // namespace
}  // namespace cad
