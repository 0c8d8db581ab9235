/*
 * Property tests that check how area is conserved by the boolean engine (combine, booleanOper) and
 * by LitRegion::split on random shapes in several kinds of plane. RandomShapes wraps one seeded
 * 64-bit Mersenne Twister, so the order of calls into it fixes every case from run to run. The
 * first test checks inclusion–exclusion identities for random pairs. The partition tests split a
 * surface's pieces again and again by lit regions and record how far the summed piece area drifts
 * from the surface area. The last test hands unbuilt, invalid regions to validate and combine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_split.h"
#include "region_test_shapes.h"

namespace cad {
namespace {

// Area conservation tolerance of one operation, relative to the areas involved.
constexpr double kRelTol = 1e-11;

class RandomShapes {
  public:
    explicit RandomShapes(unsigned seed) : rng_(seed) {}

    // Each call builds a fresh distribution over the shared engine; the real one draws from [a,
    // b), the integer one from [a, b] inclusive.
    double uniform(double a, double b) { return std::uniform_real_distribution<>(a, b)(rng_); }
    int integer(int a, int b) { return std::uniform_int_distribution<>(a, b)(rng_); }

    // A star-shaped (hence simple) polygon around c with 3..12 corners.
    Loop2d star(AcGePoint2d c, double size) {
        const int n = integer(3, 12);
        std::vector<double> angles(static_cast<std::size_t>(n));
        for (double& a : angles)
            a = uniform(0.0, 2.0 * std::numbers::pi);
        // Sorting the angles puts the corners in counterclockwise order around c; angles drawn
        // close together can still produce a sliver.
        std::sort(angles.begin(), angles.end());
        Loop2d loop;
        for (double a : angles) {
            const double r = size * uniform(0.2, 1.0);
            loop.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return loop;
    }

    // A plane: the world XY plane, a tilted one, or one far from the origin.
    AcGePlane plane() {
        // One of three plane kinds, each equally likely.
        switch (integer(0, 2)) {
            case 0:
                return AcGePlane::kXYPlane;
            case 1:
                // Tilted case: origin within ±50 in x and y and 0..30 in z, normal components
                // drawn independently.
                return AcGePlane(AcGePoint3d(uniform(-50, 50), uniform(-50, 50), uniform(0, 30)),
                                 AcGeVector3d(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
            default:
                // Far case: origin near (4.5e6, 5.5e6, 250) with a horizontal normal, so the plane
                // is vertical and its coordinates are large.
                return AcGePlane(AcGePoint3d(4.5e6 + uniform(0, 1e3), 5.5e6, 250.0),
                                 AcGeVector3d(uniform(-1, 1), uniform(-1, 1), 0.0));
        }
    }

    // The union of 1..3 random stars in the plane.
    PlanarRegion region(const AcGePlane& p) {
        // Starts as an empty region on p; each star that builds is united into it, and when a
        // union fails r keeps its previous value.
        PlanarRegion r(p);
        const int parts = integer(1, 3);
        for (int i = 0; i < parts; ++i) {
            RegionBuildResult b =
                regionFromPlaneLoops(p, {star({uniform(0, 10), uniform(0, 10)}, uniform(1, 6))});
            if (b.status != RegionStatus::ok)
                continue;  // a random star may be a sliver
            PlanarRegion next;
            if (combine(BoolOp::unite, r, b.regions[0], next) == RegionStatus::ok)
                r = next;
        }
        return r;
    }

    // Integer grid rectangles: shared edges and vertices on purpose.
    PlanarRegion gridRect(const AcGePlane& p) {
        // Corners on the integer grid from 0 to 7 with sides of 1 to 3, so two such rectangles
        // often share edges or vertices exactly.
        const int x = integer(0, 4), y = integer(0, 4);
        return test::rectRegion(p, x, y, x + integer(1, 3), y + integer(1, 3));
    }

  private:
    std::mt19937_64 rng_;
};

// Runs one boolean into a fresh region and records a failure when the status or the result's own
// validation is not ok; it returns the area anyway so the caller's identities are still evaluated.
double area(BoolOp op, const PlanarRegion& a, const PlanarRegion& b) {
    PlanarRegion r;
    EXPECT_EQ(combine(op, a, b, r), RegionStatus::ok);
    std::string why;
    EXPECT_EQ(r.validate(&why), RegionStatus::ok) << why;
    return r.area();
}

TEST(RegionProperties, RandomCasesConserveArea) {
    RandomShapes random(20240611);
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const AcGePlane plane = random.plane();
        // Every fourth case uses grid rectangles instead of unions of stars.
        const bool grid = i % 4 == 3;
        const PlanarRegion r = grid ? random.gridRect(plane) : random.region(plane);
        const PlanarRegion l = grid ? random.gridRect(plane) : random.region(plane);
        const double ar = r.area(), al = l.area();
        // The tolerance scales with the operand areas; the +1 keeps it above zero when both are
        // empty, so areas of 30 and 20 give 1e-11 × 51.
        const double tol = kRelTol * (ar + al + 1.0);

        const double inter = area(BoolOp::intersect, r, l);
        const double diff = area(BoolOp::subtract, r, l);
        // r splits into the disjoint parts r ∩ l and r − l, so area(r) = inter + diff.
        EXPECT_NEAR(ar, inter + diff, tol);

        const double rl = area(BoolOp::unite, r, l), lr = area(BoolOp::unite, l, r);
        EXPECT_NEAR(rl, lr, tol);
        // The union is symmetric and obeys area(r ∪ l) = area(r) + area(l) − area(r ∩ l).
        EXPECT_NEAR(rl, ar + al - inter, tol);
        EXPECT_NEAR(area(BoolOp::subtract, r, r), 0.0, tol);

        // Splitting r by l taken as the lit region must agree with the booleans: the inside part
        // is r ∩ l and the outside part r − l.
        const SplitResult s = LitRegion(l).split(r);
        ASSERT_EQ(s.status, RegionStatus::ok) << s.message;
        EXPECT_NEAR(s.inside.area(), inter, tol);
        EXPECT_NEAR(s.outside.area(), diff, tol);
    }
}

// The balance's use: a partition of a surface split again and again by lit parts.
struct PartitionRun {
    std::size_t pieces = 0;
    double maxError = 0.0;
};

PartitionRun runPartition(RandomShapes& random, const std::vector<PlanarRegion>& pool, int steps,
                          const PlanarRegion& surface) {
    // The partition starts as the whole surface; each step replaces every piece by its inside and
    // outside parts relative to that step's lit region.
    std::vector<PlanarRegion> partition{surface};
    PartitionRun run;
    for (int step = 0; step < steps; ++step) {
        // shadow = union of 1..5 quadrilaterals of the pool, lit = surface − shadow
        PlanarRegion shadow(surface.plane());
        const int count = random.integer(1, 5);
        for (int k = 0; k < count; ++k) {
            PlanarRegion quad = pool[static_cast<std::size_t>(
                random.integer(0, static_cast<int>(pool.size()) - 1))];
            // booleanOper unites quad into shadow in place.
            EXPECT_EQ(booleanOper(BoolOp::unite, shadow, quad), RegionStatus::ok);
        }
        PlanarRegion lit;
        EXPECT_EQ(combine(BoolOp::subtract, surface, shadow, lit), RegionStatus::ok);
        // The lit region is prepared once per step and reused for every piece of the partition.
        const LitRegion prepared(lit);
        std::vector<PlanarRegion> next;
        for (const PlanarRegion& piece : partition) {
            SplitResult s = prepared.split(piece);
            EXPECT_EQ(s.status, RegionStatus::ok) << s.message;
            for (PlanarRegion* part : {&s.inside, &s.outside}) {
                // Parts of zero area are dropped so the partition holds only pieces with area, and
                // the piece count counts only those.
                if (part->area() > 0.0)
                    next.push_back(std::move(*part));
            }
        }
        partition = std::move(next);
        double total = 0.0;
        for (const PlanarRegion& piece : partition)
            total += piece.area();
        run.maxError = std::max(run.maxError, std::fabs(total - surface.area()));
    }
    run.pieces = partition.size();
    return run;
}

TEST(RegionProperties, RepeatedSplittingKeepsThePartitionAreaAndSize) {
    RandomShapes random(77);
    // A vertical plane (normal (0.6, −0.8, 0), of unit length) about 7e6 units from the origin;
    // the 20x10 surface has area 200.
    const AcGePlane facade(AcGePoint3d(4.5e6, 5.5e6, 0.0), AcGeVector3d(0.6, -0.8, 0.0));
    const PlanarRegion surface = test::rectRegion(facade, 0, 0, 20, 10);
    // Shadows come from a pool of quadrilaterals (sun positions that recur), so the partition
    // converges to their arrangement while the same edges are cut again and again.
    std::vector<PlanarRegion> pool;
    // Random quadrilaterals can cross themselves or collapse; those the builder rejects are
    // skipped until 12 valid ones exist.
    while (pool.size() < 12) {
        Loop2d quad;
        for (int k = 0; k < 4; ++k)
            quad.push_back({random.uniform(-3, 23), random.uniform(-3, 13)});
        RegionBuildResult b = regionFromPlaneLoops(facade, {quad});
        if (b.status == RegionStatus::ok)
            pool.push_back(std::move(b.regions[0]));
    }
    const PartitionRun run = runPartition(random, pool, 2000, surface);
    // After 2000 steps the summed area must stay within 1e-9 of 200, and the partition must have
    // grown past the pool size of 12.
    EXPECT_LT(run.maxError, 1e-9);
    EXPECT_GT(run.pieces, 12u);
}

TEST(RegionProperties, SplittingByFreshShadowsKeepsThePartitionArea) {
    // every step a new random shadow: the partition grows fast, so fewer steps
    RandomShapes random(4242);
    const PlanarRegion surface = test::rectRegion(0, 0, 20, 10);
    PartitionRun worst;
    std::size_t pieces = 1;
    std::vector<PlanarRegion> partition{surface};
    for (int round = 0; round < 60; ++round) {
        std::vector<PlanarRegion> pool;
        // Draws until one quadrilateral builds.
        while (pool.empty()) {
            Loop2d quad;
            for (int k = 0; k < 4; ++k)
                quad.push_back({random.uniform(-3, 23), random.uniform(-3, 13)});
            RegionBuildResult b = regionFromPlaneLoops(surface.plane(), {quad});
            if (b.status == RegionStatus::ok)
                pool.push_back(std::move(b.regions[0]));
        }
        PlanarRegion lit;
        // This round's lit region is the surface minus one new shadow quadrilateral.
        ASSERT_EQ(combine(BoolOp::subtract, surface, pool[0], lit), RegionStatus::ok);
        const LitRegion prepared(lit);
        std::vector<PlanarRegion> next;
        for (const PlanarRegion& piece : partition) {
            SplitResult s = prepared.split(piece);
            ASSERT_EQ(s.status, RegionStatus::ok) << s.message;
            for (PlanarRegion* part : {&s.inside, &s.outside}) {
                if (part->area() > 0.0)
                    next.push_back(std::move(*part));
            }
        }
        partition = std::move(next);
        double total = 0.0;
        for (const PlanarRegion& piece : partition)
            total += piece.area();
        // 200 is the area of the 20x10 surface.
        worst.maxError = std::max(worst.maxError, std::fabs(total - 200.0));
        pieces = partition.size();
    }
    EXPECT_LT(worst.maxError, 1e-9);
    // After 60 rounds with one fresh cut each, more than 60 pieces must remain.
    EXPECT_GT(pieces, 60u);
}

TEST(RegionProperties, TrustedInvalidInputIsCaughtByValidation) {
    // The plane-and-polygons constructor takes polygons as given, without the builder's checks, so
    // a bow tie with crossing edges can exist; validate must detect it and say why.
    const PlanarRegion bowTie(AcGePlane::kXYPlane,
                              {Polygon2d{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {}}});
    std::string why;
    EXPECT_EQ(bowTie.validate(&why), RegionStatus::selfIntersecting);
    EXPECT_FALSE(why.empty());
    // A two-point outer loop fails validation as invalid input, not as degenerate geometry.
    const PlanarRegion twoPoints(AcGePlane::kXYPlane, {Polygon2d{{{0, 0}, {1, 1}}, {}}});
    EXPECT_EQ(twoPoints.validate(), RegionStatus::invalidInput);
    // the engine reports rather than crashes when handed such a region anyway
    PlanarRegion result;
    // combine on such a region returns geosFailure instead of a result.
    const RegionStatus status =
        combine(BoolOp::intersect, twoPoints, test::rectRegion(0, 0, 1, 1), result);
    EXPECT_EQ(status, RegionStatus::geosFailure);
}

}  // namespace
}  // namespace cad
