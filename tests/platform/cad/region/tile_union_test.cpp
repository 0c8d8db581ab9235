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

TEST(TileUnion, TilesTouchingAtAPointAreLeftToTheEngine) {
    const std::vector<cad::Loop2d> tiles = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                            {{1, 1}, {2, 1}, {2, 2}, {1, 2}}};
    cad::PlanarRegion united(kPlane, {cad::Polygon2d{{{5, 5}, {6, 5}, {6, 6}}, {}}});
    EXPECT_NE(cad::uniteTiles(kPlane, tiles, united, 1e-12), cad::RegionStatus::ok);
    EXPECT_NEAR(united.area(), 0.5, 1e-12);  // unchanged
    // The engine's union takes them: two squares in one region.
    std::vector<cad::Polygon2d> polygons;
    for (const cad::Loop2d& t : tiles)
        polygons.push_back({t, {}});
    ASSERT_EQ(cad::uniteAll(kPlane, polygons, united), cad::RegionStatus::ok);
    EXPECT_NEAR(united.area(), 2.0, 1e-12);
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

}  // namespace
