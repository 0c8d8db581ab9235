// Tiles of a partition put together again: shared edges cancel, corners inside a neighbour's
// edge are found, holes come out as holes; tiles that only touch at a point are refused.
#include <gtest/gtest.h>

#include "platform/cad/region/region_pieces.h"
#include "platform/cad/region/tile_union.h"

namespace {

const AcGePlane kPlane(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1));

TEST(TileUnion, SharedEdgesCancelAcrossCornersInsideEdges) {
    // A 3 x 3 frame around the hole [1,2] x [1,2]: the bottom strip is one tile, the others meet
    // it with corners inside its top edge.
    const std::vector<cad::Loop2d> tiles = {
        {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
        {{0, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{2, 1}, {3, 1}, {3, 2}, {2, 2}},
        {{0, 2}, {1.5, 2}, {1.5, 3}, {0, 3}},
        {{1.5, 2}, {3, 2}, {3, 3}, {1.5, 3}},
        {{1, 2}, {1.5, 2}, {1.5, 2}, {1, 2}},  // degenerate: no area, no edge of its own
    };
    // The bottom strip without its corners at x = 1 and 2 on the top edge: a T-junction case.
    std::vector<cad::Loop2d> strip = tiles;
    strip[0] = {{0, 0}, {3, 0}, {3, 1}, {0, 1}};
    for (const std::vector<cad::Loop2d>* set :
         {&tiles, static_cast<const std::vector<cad::Loop2d>*>(&strip)}) {
        cad::PlanarRegion united;
        ASSERT_EQ(cad::uniteTiles(kPlane, *set, united, 1e-12), cad::RegionStatus::ok);
        ASSERT_EQ(united.polygons().size(), 1u);
        EXPECT_NEAR(united.area(), 8.0, 1e-12);
        ASSERT_EQ(united.polygons()[0].holes.size(), 1u);
        // Straight corners are gone: a square outline and a square hole.
        EXPECT_EQ(united.polygons()[0].outer.size(), 4u);
        EXPECT_EQ(united.polygons()[0].holes[0].size(), 4u);
        EXPECT_EQ(united.plane().pointOnPlane(), kPlane.pointOnPlane());
    }
}

// Tiles meeting only at a corner give loops that touch there: each loop stays simple.
TEST(TileUnion, TilesTouchingAtAPointGiveSimpleLoops) {
    struct Case {
        const char* name;
        std::vector<cad::Loop2d> tiles;
        std::size_t polygons;
        std::size_t holes;
        double area;
    };
    const std::vector<Case> cases = {
        {"two squares at a corner",
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
         2,
         0,
         2.0},
        {"four strips round a hole",
         {{{0, 0}, {2, 0}, {2, 1}, {0, 1}},
          {{2, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}},
          {{1, 2}, {3, 2}, {3, 3}, {1, 3}},
          {{0, 1}, {1, 1}, {1, 3}, {0, 3}}},
         1,
         1,
         8.0},
    };
    for (const Case& c : cases) {
        cad::PlanarRegion united;
        ASSERT_EQ(cad::uniteTiles(kPlane, c.tiles, united, 1e-12), cad::RegionStatus::ok) << c.name;
        EXPECT_NEAR(united.area(), c.area, 1e-12) << c.name;
        ASSERT_EQ(united.polygons().size(), c.polygons) << c.name;
        std::size_t holes = 0;
        for (const cad::Polygon2d& p : united.polygons()) {
            holes += p.holes.size();
            EXPECT_GE(p.outer.size(), 4u) << c.name;
        }
        EXPECT_EQ(holes, c.holes) << c.name;
        // The engine's union agrees on the area.
        std::vector<cad::Polygon2d> polygons;
        for (const cad::Loop2d& t : c.tiles)
            polygons.push_back({t, {}});
        cad::PlanarRegion engine;
        ASSERT_EQ(cad::uniteAll(kPlane, polygons, engine), cad::RegionStatus::ok) << c.name;
        EXPECT_NEAR(engine.area(), c.area, 1e-12) << c.name;
    }
}

TEST(TileUnion, TriangulatedRegionComesBackWhole) {
    const cad::PlanarRegion l(kPlane,
                              {cad::Polygon2d{{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}},
                                              {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}}});
    std::vector<cad::Loop2d> triangles;
    ASSERT_EQ(cad::triangulate(l, triangles), cad::RegionStatus::ok);
    EXPECT_GE(triangles.size(), 8u);
    cad::PlanarRegion united;
    ASSERT_EQ(cad::uniteTiles(kPlane, triangles, united, 1e-12), cad::RegionStatus::ok);
    EXPECT_NEAR(united.area(), 60.0, 1e-9);
    ASSERT_EQ(united.polygons().size(), 1u);
    EXPECT_EQ(united.polygons()[0].outer.size(), 6u);
    EXPECT_EQ(united.polygons()[0].holes.size(), 1u);
}

// A mesh of tiles: neighbours are tiles sharing a stretch of edge (across a corner inside an
// edge too, not at a single point), and each group's union is cut out of the whole.
TEST(TileMesh, NeighboursAndTheUnionOfEachGroup) {
    // A 2 x 2 square: the bottom strip, two squares above it meeting it with corners inside its
    // top edge, and a square touching the strip's right end at a point only.
    const std::vector<cad::Loop2d> tiles = {
        {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
        {{0, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{1, 1}, {2, 1}, {2, 2}, {1, 2}},
        {{2, -1}, {3, -1}, {3, 0}, {2, 0}},
    };
    const cad::TileMesh mesh(tiles, 1e-12);
    const std::vector<std::pair<std::size_t, std::size_t>> want = {{0, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(mesh.touching(), want);

    // Groups: the strip with the left square, the right square, the lone square.
    const std::vector<std::size_t> groupOf = {0, 0, 1, 2};
    struct Case {
        std::vector<std::size_t> members;
        double area;
        std::size_t corners;
    };
    for (const Case& c : {Case{{0, 1}, 3.0, 6}, Case{{2}, 1.0, 4}, Case{{3}, 1.0, 4}}) {
        cad::PlanarRegion united;
        ASSERT_EQ(mesh.unite(kPlane, c.members, groupOf, united), cad::RegionStatus::ok);
        EXPECT_NEAR(united.area(), c.area, 1e-12);
        ASSERT_EQ(united.polygons().size(), 1u);
        EXPECT_EQ(united.polygons()[0].outer.size(), c.corners);
    }
}

// Corners that two tiles carry with other rounding (closer than the tolerance, or 0 and -0) are
// one corner: the tiles are neighbours and their union has no seam.
TEST(TileMesh, CornersEqualWithinTheToleranceAreOne) {
    const std::vector<cad::Loop2d> tiles = {
        {{-0.0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{1 + 1e-13, 0}, {2, 0}, {2, 1}, {1, 1 - 1e-13}},
        {{0, -1}, {1, -1}, {1, 0}, {0.0, 0}},
    };
    const cad::TileMesh mesh(tiles, 1e-12);
    const std::vector<std::pair<std::size_t, std::size_t>> want = {{0, 1}, {0, 2}};
    EXPECT_EQ(mesh.touching(), want);
    cad::PlanarRegion united;
    ASSERT_EQ(mesh.unite(kPlane, {0, 1, 2}, {0, 0, 0}, united), cad::RegionStatus::ok);
    EXPECT_NEAR(united.area(), 3.0, 1e-12);
    ASSERT_EQ(united.polygons().size(), 1u);
    EXPECT_EQ(united.polygons()[0].outer.size(), 6u);
    EXPECT_TRUE(united.polygons()[0].holes.empty());
}

}  // namespace
