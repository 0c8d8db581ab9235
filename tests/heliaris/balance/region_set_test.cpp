// The balance regions of a surface updated by the convex cells against the reference way (every
// region split by the engine): the same values at every point of the surface, the same area.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "heliaris/balance/region_set.h"

namespace {

using heliaris::balance::BalancePiece;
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

}  // namespace
