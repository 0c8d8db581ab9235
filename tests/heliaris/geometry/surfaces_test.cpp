// Balance surfaces from entities: outlines, planarity, triangles, blocks, regions and normals.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "drawing_fixture.h"
#include "heliaris/geometry/basics.h"
#include "heliaris/geometry/region_ops.h"
#include "heliaris/geometry/search.h"
#include "heliaris/geometry/surfaces.h"
#include "heliaris/geometry/triangulate.h"
#include "heliaris/host/command_env.h"

using namespace heliaris::geometry;

namespace {

class SurfacesTest : public DrawingTest {
  protected:
    AcDbObjectIdArray convert(AcDbObjectId id) {
        AcDbObjectIdArray list;
        const int count = surfacesFromEntity(list, id, AcGeMatrix3d::kIdentity, false);
        EXPECT_EQ(count, list.length());
        return list;
    }
    // Region of an outline (the outline itself is erased), its area and normal.
    double surfaceArea(AcDbObjectId outline, AcGeVector3d* normal = nullptr) {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, outline, AcDb::kForWrite) != Acad::eOk)
            return -1;
        AcGeVector3d n;
        AcDbObjectId region;
        const int ok = regionFromSurface(e, "Bilanzen", false, n, region);
        e->close();
        if (normal)
            *normal = n;
        return ok ? regionArea(region) : -1;
    }
    // A new block holding one face at height z.
    AcDbObjectId addBlock(const std::string& name, double z) {
        AcDbSymbolTable* blocks = nullptr;
        EXPECT_EQ(acdbOpenObject(blocks, db()->blockTableId(), AcDb::kForWrite), Acad::eOk);
        auto block = std::make_unique<AcDbBlockTableRecord>();
        block->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(blocks->add(id, std::move(block)), Acad::eOk);
        blocks->close();
        AcDbBlockTableRecord::cast(db()->objectAt(id))
            ->appendAcDbEntity(
                std::make_unique<AcDbFace>(AcGePoint3d(0, 0, z), AcGePoint3d(1, 0, z),
                                           AcGePoint3d(1, 1, z), AcGePoint3d(0, 1, z)));
        return id;
    }
    void insertInto(AcDbObjectId block, AcDbObjectId inserted) {
        AcDbBlockTableRecord::cast(db()->objectAt(block))
            ->appendAcDbEntity(
                std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 1), inserted));
    }
    double totalArea(const AcDbObjectIdArray& outlines) {
        double sum = 0;
        for (const AcDbObjectId& id : outlines)
            sum += surfaceArea(id);
        return sum;
    }
};

TEST_F(SurfacesTest, RepeatedClosingVertexGivesTheSameOutline) {
    const AcGePoint3dArray square{{0, 0, 2}, {4, 0, 2}, {4, 3, 2}, {0, 3, 2}};
    AcGePoint3dArray repeated = square;
    repeated.append(square.first());
    const AcDbObjectIdArray a = convert(add3dPolyline(square, true));
    const AcDbObjectIdArray b = convert(add3dPolyline(repeated, true));
    ASSERT_EQ(a.length(), 1);
    ASSERT_EQ(b.length(), 1);
    const AcGePoint3dArray pa = outlineOf(a[0]), pb = outlineOf(b[0]);
    ASSERT_EQ(pa.length(), 4);
    ASSERT_EQ(pb.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pa[i].isEqualTo(square[i], AcGeTol(1e-9, 1e-9)));
        EXPECT_TRUE(pb[i].isEqualTo(square[i], AcGeTol(1e-9, 1e-9)));
    }
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, a[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->visibility(), AcDb::kInvisible);
    e->close();
    EXPECT_NEAR(surfaceArea(a[0]), 12.0, 1e-9);
    EXPECT_TRUE(erased(a[0]));  // the region replaced the outline handed in
}

TEST_F(SurfacesTest, FaceTriangleKeepsItsRepeatedCorner) {
    const AcDbObjectIdArray list = convert(addFace({0, 0, 0}, {3, 0, 0}, {0, 0, 2}, {0, 0, 2}));
    ASSERT_EQ(list.length(), 1);
    EXPECT_EQ(outlineOf(list[0]).length(), 4);
    AcGeVector3d n;
    EXPECT_NEAR(surfaceArea(list[0], &n), 3.0, 1e-9);
    EXPECT_EQ(n, AcGeVector3d(0, -1, 0));  // cleaned, sign kept
}

TEST_F(SurfacesTest, PlanarityLimitDecidesBetweenOneOutlineAndTriangles) {
    for (const auto& [offset, outlines] : {std::pair{0.0005, 1}, std::pair{0.002, 2}}) {
        const AcDbObjectIdArray list =
            convert(add3dPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, offset}, {0, 10, 0}}, true));
        ASSERT_EQ(list.length(), outlines) << offset;
        EXPECT_NEAR(totalArea(list), 100.0, 0.01) << offset;
    }
    EXPECT_FALSE(contains(transcript(), "Gerade"));
}

TEST_F(SurfacesTest, EntitiesWithoutAClosedOutlineGiveNoSurface) {
    const AcDbObjectId open = add3dPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false);
    const AcDbObjectId line =
        add(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    const AcDbObjectId solid = add(std::make_unique<AcDb3dSolid>());
    const AcDbObjectId straight = add3dPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
    for (AcDbObjectId id : {open, line, solid, straight})
        EXPECT_EQ(convert(id).length(), 0);
}

TEST_F(SurfacesTest, NonPlanarOutlineIsTriangulatedInTheDrawing) {
    const AcGePoint3dArray pts{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {2, 2, 0}, {0, 4, 1}};
    std::vector<Triangle> triangles;
    const std::size_t before = db()->modelSpace()->entityIds().size();
    ASSERT_TRUE(triangulateOutline(pts, triangles));
    EXPECT_EQ(triangles.size(), 3u);
    EXPECT_EQ(db()->modelSpace()->entityIds().size(), before);  // temporary entities are gone
    EXPECT_FALSE(triangulateOutline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, triangles));
    EXPECT_TRUE(contains(transcript(), "Objekt war Gerade!"));
}

TEST_F(SurfacesTest, CountIntersectionsThroughTheHost) {
    AcDbObjectIdArray list =
        convert(add3dPolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true));
    ASSERT_EQ(list.length(), 1);
    EXPECT_EQ(countIntersections({-1, 2, 0}, {5, 2, 0}, list[0]), 2);
    EXPECT_EQ(countIntersections({0, 0, 0}, {4, 4, 0}, list[0]), 2);  // corner to corner
    EXPECT_EQ(countIntersections({-1, 1, 0}, {1, 3, 0}, list[0]), 1);
    AcGePoint3dArray hits{{0, 0, 0}, {0, 0, 0}, {1e-9, 2, 0}, {4, 4, 0}};
    EXPECT_EQ(countDistinctCrossings(hits, {0, 0, 0}, {4, 4, 0}), 3);
}

// A block of two faces referenced with rotation, scale and offset, inside a second block that is
// referenced rotated and scaled again: the surfaces equal those of the faces placed directly.
TEST_F(SurfacesTest, NestedRotatedScaledBlocksMatchDirectFaces) {
    const AcGePoint3d f1[4] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}};
    const AcGePoint3d f2[4] = {{0, 0, 1}, {2, 0, 1}, {2, 1, 2}, {0, 1, 2}};
    AcDbSymbolTable* blocks = nullptr;
    ASSERT_EQ(acdbOpenObject(blocks, db()->blockTableId(), AcDb::kForWrite), Acad::eOk);
    auto inner = std::make_unique<AcDbBlockTableRecord>();
    inner->setName("INNER");
    auto outer = std::make_unique<AcDbBlockTableRecord>();
    outer->setName("OUTER");
    AcDbObjectId innerId, outerId;
    ASSERT_EQ(blocks->add(innerId, std::move(inner)), Acad::eOk);
    ASSERT_EQ(blocks->add(outerId, std::move(outer)), Acad::eOk);
    blocks->close();
    auto* innerBlock = AcDbBlockTableRecord::cast(db()->objectAt(innerId));
    auto* outerBlock = AcDbBlockTableRecord::cast(db()->objectAt(outerId));
    innerBlock->appendAcDbEntity(std::make_unique<AcDbFace>(f1[0], f1[1], f1[2], f1[3]));
    innerBlock->appendAcDbEntity(std::make_unique<AcDbFace>(f2[0], f2[1], f2[2], f2[3]));
    auto nested = std::make_unique<AcDbBlockReference>(AcGePoint3d(1, 2, 0), innerId);
    nested->setRotation(0.5);
    nested->setScaleFactors({2, 2, 2});
    const AcGeMatrix3d innerPlacement = nested->blockTransform();
    outerBlock->appendAcDbEntity(std::move(nested));
    auto top = std::make_unique<AcDbBlockReference>(AcGePoint3d(10, -5, 3), outerId);
    top->setRotation(1.2);
    top->setScaleFactors({0.5, 0.5, 0.5});
    const AcGeMatrix3d full = top->blockTransform() * innerPlacement;
    const AcDbObjectId ref = add(std::move(top));

    AcDbObjectIdArray fromBlock;
    ASSERT_EQ(surfacesFromBlock(fromBlock, ref), 2);
    AcDbObjectIdArray direct;
    for (const auto* f : {f1, f2}) {
        AcGePoint3d p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = full * f[i];
        surfacesFromEntity(direct, addFace(p[0], p[1], p[2], p[3]), AcGeMatrix3d::kIdentity, false);
    }
    ASSERT_EQ(direct.length(), 2);
    for (int i = 0; i < 2; ++i) {
        const AcGePoint3dArray a = outlineOf(fromBlock[i]), b = outlineOf(direct[i]);
        ASSERT_EQ(a.length(), b.length());
        for (int k = 0; k < a.length(); ++k)
            EXPECT_TRUE(a[k].isEqualTo(b[k], AcGeTol(1e-9, 1e-9))) << i << "/" << k;
        AcGeVector3d na, nb;
        EXPECT_NEAR(surfaceArea(fromBlock[i], &na), surfaceArea(direct[i], &nb), 1e-9);
        EXPECT_TRUE(na.isEqualTo(nb, AcGeTol(1e-9, 1e-9)));
    }
}

// The outlines the balance keeps in memory are the ones the polyline command draws, with the same
// regions, and making them leaves the drawing as it was: no entity, no handle, the same UCS.
TEST_F(SurfacesTest, OutlinesKeptInMemoryEqualTheDrawnOnes) {
    const AcDbObjectId block = addBlock("ZWEI", 2.0);
    insertInto(block, addBlock("INNEN", 0.5));
    auto ref = std::make_unique<AcDbBlockReference>(AcGePoint3d(3, -1, 2), block);
    ref->setRotation(0.7);
    const AcDbObjectId reference = add(std::move(ref));
    const struct {
        const char* named;
        AcDbObjectId entity;
        int outlines;
    } cases[] = {
        {"tilted polyline",
         add3dPolyline({{0, 0, 0}, {5, 0, 1}, {5, 4, 3}, {2, 5, 2.9}, {0, 4, 2}}, true), 1},
        {"polyline off its plane",
         add3dPolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {2, 2, 0}, {0, 4, 1}}, true), 3},
        {"face with a repeated corner", addFace({1, 1, 1}, {4, 1, 1}, {1, 1, 3}, {1, 1, 3}), 1},
        {"wall face", addFace({0, 7, 0}, {0, 9, 0}, {0, 9, 3}, {0, 7, 3}), 1},
        {"nested block", reference, 2},
    };
    // Where a point lies in the current UCS: the same before and after, the same UCS.
    const AcGePoint3d probe(1, 2, 3);
    const auto inUcs = [&probe] {
        AcGePoint3d q;
        transPoint(q, kUcs, probe, kWorld);
        return q;
    };
    const ads_point o = {5, 5, 0}, x = {6, 5, 1}, y = {5, 7, 0};
    for (const auto& c : cases) {
        ASSERT_EQ(heliaris::host::ucsByThreePoints(o, x, y), 1);
        const AcGePoint3d ucsBefore = inUcs();
        const std::size_t entities = db()->modelSpace()->entityIds().size();
        const AcDbHandle before = db()->allocateHandle();
        const auto kept = c.entity == reference
                              ? outlinesOfBlock(c.entity)
                              : outlinesOfEntity(c.entity, AcGeMatrix3d::kIdentity, true);
        EXPECT_EQ(db()->allocateHandle().value(), before.value() + 1) << c.named;
        EXPECT_EQ(db()->modelSpace()->entityIds().size(), entities) << c.named;
        EXPECT_EQ(inUcs(), ucsBefore) << c.named;
        EXPECT_NE(ucsBefore, probe);  // the UCS is not the world's
        EXPECT_FALSE(contains(transcript(), "pRegion")) << c.named;

        AcDbObjectIdArray drawn;
        if (c.entity == reference)
            surfacesFromBlock(drawn, c.entity);
        else
            surfacesFromEntity(drawn, c.entity, AcGeMatrix3d::kIdentity, true);
        ASSERT_EQ(static_cast<int>(kept.size()), c.outlines) << c.named;
        ASSERT_EQ(drawn.length(), c.outlines) << c.named;
        for (int i = 0; i < c.outlines; ++i) {
            const AcGePoint3dArray d = outlineOf(drawn[i]);
            ASSERT_EQ(static_cast<int>(kept[i]->numVerts()), d.length()) << c.named;
            for (int k = 0; k < d.length(); ++k) {
                AcGePoint3d p;
                kept[i]->getPointAt(static_cast<unsigned>(k), p);
                EXPECT_TRUE(p.isEqualTo(d[k], AcGeTol(1e-9, 1e-9))) << c.named << " " << i;
            }
            const std::optional<SurfaceRegion> region = regionOfOutline(*kept[i]);
            ASSERT_TRUE(region) << c.named;
            AcGeVector3d n;
            EXPECT_NEAR(region->body.area(), surfaceArea(drawn[i], &n), 1e-9) << c.named;
            EXPECT_TRUE(region->normal.isEqualTo(n, AcGeTol(1e-12, 1e-12))) << c.named;
        }
        heliaris::host::ucsToWorld();
    }
    AcDbPolyline straight;
    for (unsigned i = 0; i < 3; ++i)
        straight.addVertexAt(i, AcGePoint2d(i, 0));
    straight.setClosed(true);
    EXPECT_FALSE(regionOfOutline(straight));
    EXPECT_TRUE(contains(transcript(), "    pRegion    = 0\n"));
}

// A block that inserts itself, directly or through another block, is expanded once along each
// path and the repeating insert is named; the search for shading candidates, which expands every
// reference of the drawing, ends as well.
TEST_F(SurfacesTest, BlockInsertingItselfIsExpandedOnce) {
    const AcDbObjectId self = addBlock("SELBST", 0);
    insertInto(self, self);
    const AcDbObjectId a = addBlock("RING_A", 0), b = addBlock("RING_B", 0);
    insertInto(a, b);
    insertInto(b, a);
    struct Case {
        AcDbObjectId ref;
        int outlines;
        const char* named;
    };
    std::vector<Case> cases;
    for (const auto& [block, outlines, named] :
         {std::tuple{self, 1, "SELBST"}, std::tuple{a, 2, "RING_A"}, std::tuple{b, 2, "RING_B"}})
        cases.push_back(
            {add(std::make_unique<AcDbBlockReference>(AcGePoint3d(), block)), outlines, named});
    // Only the three references are in model space: one face along each path.
    EXPECT_EQ(collectShadingCandidates().length(), 1 + 2 + 2);
    for (const Case& c : cases) {
        clearTranscript();
        AcDbObjectIdArray list;
        EXPECT_EQ(surfacesFromBlock(list, c.ref), c.outlines) << c.named;
        EXPECT_TRUE(
            contains(transcript(), std::string("Block \"") + c.named + "\" fügt sich selbst ein"))
            << transcript();
    }
}

// A chain of references deeper than the nesting limit stops at the limit.
TEST_F(SurfacesTest, NestingDeeperThanTheLimitIsCutOff) {
    std::vector<AcDbObjectId> chain;
    for (std::size_t i = 0; i < kMaxBlockNesting + 5; ++i)
        chain.push_back(addBlock("TIEFE" + std::to_string(i), static_cast<double>(i)));
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        insertInto(chain[i], chain[i + 1]);
    AcDbObjectIdArray list;
    const AcDbObjectId ref = add(std::make_unique<AcDbBlockReference>(AcGePoint3d(), chain[0]));
    EXPECT_EQ(surfacesFromBlock(list, ref), static_cast<int>(kMaxBlockNesting));
    EXPECT_TRUE(contains(transcript(), "Block \"TIEFE64\" ist zu tief verschachtelt"));
}

TEST_F(SurfacesTest, MissingBlockIsReported) {
    const AcDbObjectId line =
        add(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbObjectIdArray list;
    EXPECT_EQ(surfacesFromBlock(list, line), 0);
    EXPECT_TRUE(contains(transcript(), "Es OpenObject Block 46"));
}

TEST_F(SurfacesTest, RegionFromNothingAndAppendMessages) {
    AcGeVector3d n;
    AcDbObjectId region;
    EXPECT_EQ(regionFromSurface(nullptr, "Bilanzen", true, n, region), 0);
    EXPECT_TRUE(contains(transcript(), "    pRegion    = 0\n"));
    std::unique_ptr<AcDbEntity> line = std::make_unique<AcDbLine>();
    AcDbObjectId id;
    EXPECT_EQ(cShade::appendToDb(id, line, "", true), 1);  // layer refused, the rest goes on
    EXPECT_TRUE(contains(transcript(), "cShade::appendToDb: can't set Layer es 160\n"));
}

TEST_F(SurfacesTest, RegionOperationsFollowTheMissingOperandTable) {
    auto square = [&](double x0, double size) {
        AcDbObjectIdArray l = convert(add3dPolyline(
            {{x0, 0, 0}, {x0 + size, 0, 0}, {x0 + size, size, 0}, {x0, size, 0}}, true));
        AcDbEntity* e = nullptr;
        acdbOpenAcDbEntity(e, l[0], AcDb::kForWrite);
        AcGeVector3d n;
        AcDbObjectId r;
        regionFromSurface(e, "Bilanzen", true, n, r);
        e->close();
        return r;
    };
    const AcDbObjectId none;
    const AcDbObjectId notRegion = add(std::make_unique<AcDbLine>());
    AcDbObjectId a = square(0, 2), b = square(1, 2);
    EXPECT_EQ(uniteRegions(a, b), a);
    EXPECT_NEAR(regionArea(a), 6.0, 1e-9);
    EXPECT_NEAR(regionArea(b), 0.0, 1e-12);
    EXPECT_EQ(uniteRegions(none, a), a);
    EXPECT_EQ(uniteRegions(a, notRegion), a);
    a = square(0, 2), b = square(1, 2);
    EXPECT_EQ(intersectRegions(a, b), a);
    EXPECT_NEAR(regionArea(a), 2.0, 1e-9);
    b = square(5, 1);
    EXPECT_EQ(intersectRegions(none, b), none);
    EXPECT_TRUE(erased(b));
    a = square(5, 1);
    EXPECT_EQ(intersectRegions(a, notRegion), none);
    EXPECT_TRUE(erased(a));
    a = square(0, 2), b = square(1, 2);
    EXPECT_EQ(subtractRegions(a, b), a);
    EXPECT_NEAR(regionArea(a), 2.0, 1e-9);
    EXPECT_EQ(subtractRegions(none, a), none);
    EXPECT_EQ(subtractRegions(a, none), a);
}

}  // namespace
