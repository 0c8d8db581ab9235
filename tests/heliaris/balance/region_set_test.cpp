// The balance regions of a surface updated by the convex cells against the reference way (every
// region split by the engine): the same values at every point of the surface, the same area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "heliaris/balance/region_set.h"

namespace {

using heliaris::balance::BalancePiece;
using heliaris::balance::BalanceTolerance;
using heliaris::balance::RegionSet;
using heliaris::balance::StepEffect;
using heliaris::balance::StepValues;
using Ring = RegionSet::Ring;

const AcGePlane kPlane(AcGePoint3d(3, 4, 5), AcGeVector3d(0, 0, 1));

cad::PlanarRegion region(std::vector<cad::Polygon2d> polygons) {
    return cad::PlanarRegion(kPlane, std::move(polygons));
}

bool inLoop(const cad::Loop2d& loop, const AcGePoint2d& p) {
    bool in = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const AcGePoint2d &a = loop[i], &b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

const BalancePiece* pieceAt(const std::vector<BalancePiece>& pieces, const AcGePoint2d& p) {
    for (const BalancePiece& piece : pieces)
        for (const cad::Polygon2d& polygon : piece.region.polygons()) {
            bool in = inLoop(polygon.outer, p);
            for (const cad::Loop2d& hole : polygon.holes)
                in = in && !inLoop(hole, p);
            if (in)
                return &piece;
        }
    return nullptr;
}

double totalArea(const std::vector<BalancePiece>& pieces) {
    double a = 0;
    for (const BalancePiece& p : pieces)
        a += p.area;
    return a;
}

// A random convex quadrilateral (counter-clockwise) around a point of the box.
Ring randomShadow(std::mt19937& rng, double lo, double hi) {
    std::uniform_real_distribution<double> pos(lo, hi), size(0.5, 6.0), turn(0.0, 6.283185307);
    const double cx = pos(rng), cy = pos(rng), w = size(rng), h = size(rng), a = turn(rng);
    const double c = std::cos(a), s = std::sin(a);
    Ring r;
    for (const auto& [x, y] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}})
        r.push_back({cx + c * x - s * y, cy + s * x + c * y});
    return r;
}

// A random ellipse of `corners` corners (counter-clockwise) around a point of the box.
Ring randomRoundShadow(std::mt19937& rng, double lo, double hi, int corners) {
    std::uniform_real_distribution<double> pos(lo, hi), size(0.5, 6.0), turn(0.0, 6.283185307);
    const double cx = pos(rng), cy = pos(rng), w = size(rng), h = size(rng), a = turn(rng);
    const double c = std::cos(a), s = std::sin(a);
    Ring r;
    for (int k = 0; k < corners; ++k) {
        const double t = 6.283185307179586 * k / corners;
        const double x = w * std::cos(t), y = h * std::sin(t);
        r.push_back({cx + c * x - s * y, cy + s * x + c * y});
    }
    return r;
}

struct Surface {
    const char* name;
    std::vector<cad::Polygon2d> polygons;
    double area;
};

TEST(RegionSetTest, CellsGiveTheValuesOfSplittingEveryRegion) {
    const std::vector<Surface> surfaces = {
        {"square", {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}}, 100.0},
        {"L with a hole",
         {{{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}},
           {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}}},
         60.0},
    };
    for (const Surface& surface : surfaces) {
        std::mt19937 rng(7);
        RegionSet cells(region(surface.polygons)), reference(region(surface.polygons), true);
        for (int step = 0; step < 40; ++step) {
            std::vector<Ring> shadows;
            for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k)
                shadows.push_back(randomShadow(rng, -2, 12));
            const StepValues v{1.0 + step, 10.0 + step, 0.5};
            const StepEffect a = cells.addStep(shadows, v), b = reference.addStep(shadows, v);
            ASSERT_EQ(a, b) << surface.name << " step " << step;
        }
        const auto& got = cells.pieces();
        const auto& want = reference.pieces();
        EXPECT_NEAR(totalArea(got), surface.area, 1e-9) << surface.name;
        EXPECT_NEAR(totalArea(want), surface.area, 1e-9) << surface.name;
        EXPECT_GT(got.size(), 10u) << surface.name;
        // Within a few regions of each other: the engine drops slivers below a nanometre.
        EXPECT_NEAR(static_cast<double>(got.size()), static_cast<double>(want.size()),
                    0.02 * static_cast<double>(want.size()) + 2)
            << surface.name;
        std::uniform_real_distribution<double> pos(0, 10);
        int compared = 0;
        for (int k = 0; k < 2000; ++k) {
            const AcGePoint2d p{pos(rng), pos(rng)};
            const BalancePiece* g = pieceAt(got, p);
            const BalancePiece* w = pieceAt(want, p);
            ASSERT_EQ(g == nullptr, w == nullptr) << surface.name << " at " << p.x << "," << p.y;
            if (!g)
                continue;
            ++compared;
            EXPECT_NEAR(g->sums.sunshine, w->sums.sunshine, 1e-9) << surface.name;
            EXPECT_NEAR(g->sums.direct, w->sums.direct, 1e-9) << surface.name;
            EXPECT_NEAR(g->sums.diffuse, w->sums.diffuse, 1e-9) << surface.name;
        }
        EXPECT_GT(compared, 1000) << surface.name;
    }
}

TEST(RegionSetTest, StepsWithoutASplitKeepOneRegionOfTheWholeSurface) {
    // Not convex: the cells are triangles, and still one region comes out.
    const std::vector<cad::Polygon2d> l = {
        {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {}}};
    RegionSet set(region(l));
    EXPECT_FALSE(set.started());
    // A shadow covering all of it: nothing changes, not even the start.
    EXPECT_EQ(set.addStep({{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}}, {1, 1, 1}),
              StepEffect::wholeShadow);
    EXPECT_FALSE(set.started());
    EXPECT_TRUE(set.pieces().empty());
    // A shadow beside it and no shadow: lit twice.
    EXPECT_EQ(set.addStep({{{5, 5}, {9, 5}, {9, 9}, {5, 9}}}, {1, 2, 3}), StepEffect::lit);
    EXPECT_EQ(set.addStep({}, {1, 2, 3}), StepEffect::lit);
    ASSERT_EQ(set.pieces().size(), 1u);
    EXPECT_NEAR(set.pieces()[0].area, 64.0, 1e-12);
    EXPECT_EQ(set.pieces()[0].region.polygons().size(), 1u);
    EXPECT_DOUBLE_EQ(set.pieces()[0].sums.direct, 4.0);
    // Half in shadow: two regions whose values differ by the step's sunshine and direct part.
    EXPECT_EQ(set.addStep({{{-1, -1}, {2, -1}, {2, 11}, {-1, 11}}}, {1, 2, 3}), StepEffect::split);
    ASSERT_EQ(set.pieces().size(), 2u);
    double lit = 0, dark = 0;
    for (const BalancePiece& p : set.pieces())
        (p.sums.direct == 6.0 ? lit : dark) += p.area;
    EXPECT_NEAR(lit, 44.0, 1e-9);
    EXPECT_NEAR(dark, 20.0, 1e-9);
}

TEST(RegionSetTest, ShadowsMeetingAlongNearlyEqualEdgesLeaveNothingLit) {
    // Three shadows of one house that together cover a wall exactly; their shared corners differ
    // in the last bits. (The union of the region engine loses the first of them here.)
    const std::vector<Ring> shadows = {
        {{8, 6}, {7.1916986834976075, 8.8817841970012523e-16}, {8, 0}},
        {{8, 6}, {3.5958493417488038, 6}, {2.7875480252464113, 0}, {7.1916986834976075, 0}},
        {{2.7875480252464113, 0},
         {3.5958493417488038, 6},
         {0, 6},
         {2.2204460492503131e-16, 6.8852717803173128e-16}}};
    RegionSet set(region({{{{0, 0}, {8, 0}, {8, 6}, {0, 6}}, {}}}));
    ASSERT_EQ(set.addStep({}, {1, 1, 1}), StepEffect::lit);
    EXPECT_EQ(set.addStep(shadows, {1, 1, 1}), StepEffect::wholeShadow);
    // Without the first one, its triangle is lit.
    ASSERT_EQ(set.addStep({shadows[1], shadows[2]}, {1, 1, 1}), StepEffect::split);
    for (const BalancePiece& p : set.pieces())
        EXPECT_NEAR(p.area, p.sums.sunshine == 2.0 ? 2.4249039495 : 45.5750960505, 1e-9);
}

bool inRing(const Ring& ring, const AcGePoint2d& p) {
    return inLoop(ring, p);
}

// With a tolerance: every point's exact sums, counted step by step, lie within the tolerance of
// its region's values and within the region's range; the area-weighted totals equal those of
// the exact partition; and the regions are far fewer.
TEST(RegionSetTest, TolerantRegionsHoldEveryPointWithinTheTolerance) {
    const std::vector<cad::Polygon2d> square = {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}};
    const std::vector<cad::Polygon2d> lWithHole = {
        {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}}};
    struct Case {
        const char* name;
        const std::vector<cad::Polygon2d>& polygons;
        double percent;
        int corners = 4;  // of each shadow
    };
    // Round shadows of many corners: their edges are more than a piece can mark one by one.
    for (const Case& c : {Case{"square 2 %", square, 2.0}, Case{"square 5 %", square, 5.0},
                          Case{"L 2 %", lWithHole, 2.0}, Case{"L 1 %", lWithHole, 1.0},
                          Case{"L 2 %, 40 corners", lWithHole, 2.0, 40},
                          Case{"square 2 %, 90 corners", square, 2.0, 90}}) {
        std::mt19937 rng(11);
        struct Step {
            std::vector<Ring> shadows;
            StepValues values;
            StepEffect effect;
        };
        std::vector<Step> steps;
        StepValues unshaded;
        for (int k = 0; k < 200; ++k) {
            Step s;
            for (int n = std::uniform_int_distribution<int>(0, 2)(rng); n > 0; --n)
                s.shadows.push_back(c.corners == 4 ? randomShadow(rng, -2, 12)
                                                   : randomRoundShadow(rng, -2, 12, c.corners));
            s.values = {0.25 + 0.001 * k, 0.2 + 0.3 * std::sin(0.1 * k) * std::sin(0.1 * k), 0.05};
            heliaris::balance::add(unshaded, s.values);
            steps.push_back(std::move(s));
        }
        const double share = c.percent / 100.0;
        const BalanceTolerance tol{
            {share * unshaded.sunshine, share * unshaded.direct, share * unshaded.diffuse}, 0.05};
        RegionSet exact(region(c.polygons)), tolerant(region(c.polygons), false, tol);
        for (Step& s : steps) {
            s.effect = exact.addStep(s.shadows, s.values);
            ASSERT_EQ(tolerant.addStep(s.shadows, s.values), s.effect) << c.name;
        }
        const auto& few = tolerant.pieces();
        const auto& all = exact.pieces();
        EXPECT_LT(2 * few.size(), all.size())
            << c.name << ": " << few.size() << " of " << all.size();
        EXPECT_NEAR(totalArea(few), totalArea(all), 1e-9) << c.name;
        // Per value, the area-weighted total of the surface.
        for (auto value : {&StepValues::sunshine, &StepValues::direct, &StepValues::diffuse}) {
            double a = 0, b = 0;
            for (const BalancePiece& p : few)
                a += p.area * p.sums.*value;
            for (const BalancePiece& p : all)
                b += p.area * p.sums.*value;
            EXPECT_NEAR(a, b, 1e-9 * std::fabs(b)) << c.name;
        }
        std::uniform_real_distribution<double> pos(0, 10);
        int checked = 0;
        for (int k = 0; k < 3000; ++k) {
            const AcGePoint2d p{pos(rng), pos(rng)};
            const BalancePiece* piece = pieceAt(few, p);
            if (!piece)
                continue;
            StepValues exactSums;
            for (const Step& s : steps) {
                if (s.effect == StepEffect::wholeShadow)
                    continue;
                bool inShadow = false;
                for (const Ring& r : s.shadows)
                    inShadow = inShadow || (s.effect == StepEffect::split && inRing(r, p));
                heliaris::balance::add(exactSums,
                                       inShadow ? heliaris::balance::shaded(s.values) : s.values);
            }
            ++checked;
            for (auto value : {&StepValues::sunshine, &StepValues::direct, &StepValues::diffuse}) {
                EXPECT_LE(std::fabs(exactSums.*value - piece->sums.*value),
                          tol.values.*value + 1e-9)
                    << c.name << " at " << p.x << "," << p.y;
                EXPECT_GE(exactSums.*value, piece->low.*value - 1e-9) << c.name;
                EXPECT_LE(exactSums.*value, piece->high.*value + 1e-9) << c.name;
            }
        }
        EXPECT_GT(checked, 1500) << c.name;
    }
}

// A step kept for a cell whose shadows turn out to miss it, cover it, or not reach it at all
// counts once, lit or shaded, for every point of the cell.
TEST(RegionSetTest, RefiningCountsStepsThatMissOrCoverTheCellOnce) {
    using heliaris::balance::KeptStep;
    using heliaris::balance::RefinedCell;
    using heliaris::balance::ShadowOutline;
    const Ring cell{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<KeptStep> steps = {
        {{1, 2, 0}, {ShadowOutline(Ring{{5, 0}, {6, 0}, {6, 1}, {5, 1}})}},       // beside it
        {{4, 8, 0}, {ShadowOutline(Ring{{-1, -1}, {5, -1}, {5, 5}, {-1, 5}})}},   // over it
        {{16, 32, 0}, {}},                                                        // nothing
        {{64, 128, 0}, {ShadowOutline(Ring{{2, -1}, {5, -1}, {5, 5}, {2, 5}})}},  // half of it
    };
    const heliaris::balance::RefineLimits limits{{100, 200, 1}, 1e-9, 1e-12};
    std::vector<RefinedCell> out;
    ASSERT_TRUE(
        heliaris::balance::refineCell(cell, {0.5, 0.5, 0.5}, {0, 1, 2, 3}, steps, limits, out));
    ASSERT_EQ(out.size(), 1u);
    const heliaris::balance::Spread& spread = out[0].spread;
    EXPECT_DOUBLE_EQ(spread.area, 16.0);
    EXPECT_DOUBLE_EQ(spread.low.sunshine, 0.5 + 1 + 16);
    EXPECT_DOUBLE_EQ(spread.high.sunshine, 0.5 + 1 + 16 + 64);
    EXPECT_DOUBLE_EQ(spread.low.direct, 0.5 + 2 + 32);
    // Lit by the last step on half of its area.
    EXPECT_NEAR(spread.integral.sunshine, 16 * (0.5 + 1 + 16) + 8 * 64, 1e-9);
    EXPECT_NEAR(spread.integral.direct, 16 * (0.5 + 2 + 32) + 8 * 128, 1e-9);
    EXPECT_DOUBLE_EQ(spread.integral.diffuse, 16 * 0.5);
}

TEST(RegionSetTest, AToleranceAsLargeAsTheSumsKeepsTheSurfaceWhole) {
    RegionSet set(region({{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}}), false,
                  BalanceTolerance{{10, 10, 10}, 0.0});
    ASSERT_EQ(set.addStep({{{-1, -1}, {5, -1}, {5, 11}, {-1, 11}}}, {1, 2, 3}), StepEffect::split);
    ASSERT_EQ(set.addStep({{{2, 2}, {7, 2}, {7, 7}, {2, 7}}}, {1, 2, 3}), StepEffect::split);
    ASSERT_EQ(set.pieces().size(), 1u);
    const BalancePiece& p = set.pieces()[0];
    EXPECT_NEAR(p.area, 100.0, 1e-9);
    // Lit: 50 m² in the first step, 75 m² in the second.
    EXPECT_NEAR(p.sums.sunshine, 1.25, 1e-12);
    EXPECT_NEAR(p.sums.direct, 2.5, 1e-12);
    EXPECT_DOUBLE_EQ(p.sums.diffuse, 6.0);
    EXPECT_DOUBLE_EQ(p.low.sunshine, 0.0);
    EXPECT_DOUBLE_EQ(p.high.sunshine, 2.0);
}

TEST(RegionSetTest, BreakLeavesTheRegionsAsTheyWere) {
    RegionSet set(region({{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}}));
    ASSERT_EQ(set.addStep({}, {1, 1, 1}), StepEffect::lit);
    int polls = 0;
    EXPECT_EQ(set.addStep({{{-1, -1}, {5, -1}, {5, 11}, {-1, 11}}}, {1, 1, 1},
                          [&] { return ++polls > 1; }),
              StepEffect::broken);
    ASSERT_EQ(set.pieces().size(), 1u);
    EXPECT_DOUBLE_EQ(set.pieces()[0].sums.sunshine, 1.0);
}

// A tolerant set makes its regions at the end; a break then leaves none made, and asking again
// makes them.
TEST(RegionSetTest, BreakWhileMakingTolerantRegionsMakesNone) {
    RegionSet set(region({{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}}), false,
                  BalanceTolerance{{0.1, 0.1, 0.1}, 0.0});
    for (int k = 0; k < 9; ++k)
        ASSERT_EQ(set.addStep({{{-1, -1}, {1.0 + k, -1}, {1.0 + k, 11}, {-1, 11}}}, {1, 1, 1}),
                  StepEffect::split);
    int polls = 0;
    EXPECT_FALSE(set.finish([&] { return ++polls > 2; }));
    EXPECT_GT(polls, 2);
    EXPECT_TRUE(set.finish({}));
    EXPECT_GE(set.pieces().size(), 10u);
    EXPECT_NEAR(totalArea(set.pieces()), 100.0, 1e-9);
}

}  // namespace
