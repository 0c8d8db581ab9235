#include <gtest/gtest.h>

#include <numbers>

#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/polyline.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol) << "x";
    EXPECT_NEAR(a.y, b.y, tol) << "y";
    EXPECT_NEAR(a.z, b.z, tol) << "z";
}

AcDbObjectId addBlock(AcDbDatabase& db, const std::string& name, const AcGePoint3d& base) {
    auto btr = std::make_unique<AcDbBlockTableRecord>();
    btr->setName(name);
    btr->setOrigin(base);
    AcDbObjectId id;
    EXPECT_EQ(db.table("BLOCK_RECORD")->add(id, std::move(btr)), Acad::eOk);
    return id;
}

TEST(BlockReference, TransformAppliesBaseScaleRotationAndPosition) {
    AcDbDatabase db;
    const AcDbObjectId block = addBlock(db, "B", {1, 0, 0});
    AcDbBlockReference ref({10, 20, 0}, block);
    ASSERT_EQ(db.modelSpace()->appendAcDbEntity(std::make_unique<AcDbBlockReference>(ref)),
              Acad::eOk);
    AcDbBlockReference placed({10, 20, 0}, block);
    placed.setScaleFactors({2, 3, 1});
    placed.setRotation(kPi / 2);
    // Block point (2, 1, 0): minus base (1, 1, 0), scaled (2, 3, 0), turned (-3, 2, 0), moved.
    expectNear(placed.blockTransform() * AcGePoint3d(2, 1, 0), AcGePoint3d(7, 22, 0));
}

TEST(BlockReference, NestedTransformsComposeFully) {
    AcDbDatabase db;
    const AcDbObjectId inner = addBlock(db, "Inner", AcGePoint3d::kOrigin);
    const AcDbObjectId outer = addBlock(db, "Outer", AcGePoint3d::kOrigin);
    AcDbBlockReference innerRef({5, 0, 0}, inner);
    innerRef.setRotation(kPi / 2);
    AcDbBlockReference outerRef({100, 0, 0}, outer);
    outerRef.setScaleFactors({2, 2, 2});
    outerRef.setRotation(kPi);
    const AcGeMatrix3d full = outerRef.blockTransform() * innerRef.blockTransform();
    // (1, 0, 0) -> inner: (5, 1, 0) -> outer: scale (10, 2, 0), turn 180 (-10, -2, 0), move.
    expectNear(full * AcGePoint3d(1, 0, 0), AcGePoint3d(90, -2, 0));
}

TEST(BlockReference, TransformByKeepsTheBlockTransformConsistent) {
    AcDbDatabase db;
    const AcDbObjectId block = addBlock(db, "B", {2, 1, 0});
    AcDbBlockReference ref({3, 4, 5}, block);
    ref.setScaleFactors({1.5, 2, 0.5});
    ref.setRotation(0.3);
    ref.setNormal({0.2, -0.3, 0.9});
    const AcGeMatrix3d m =
        AcGeMatrix3d::rotation(0.8, {1, 1, 0}, {4, 0, 0}) * AcGeMatrix3d::translation({1, 2, 3});
    const AcGeMatrix3d expected = m * ref.blockTransform();
    ASSERT_EQ(ref.transformBy(m), Acad::eOk);
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3), AcGePoint3d(-4, 1, 0)})
        expectNear(ref.blockTransform() * p, expected * p, 1e-9);
}

TEST(Polyline, LightweightVerticesInWorldFollowNormalAndElevation) {
    AcDbPolyline pl;
    pl.addVertexAt(0, {1, 2});
    pl.setElevation(3);
    pl.setNormal({0, 0, -1});
    AcGePoint3d p;
    ASSERT_EQ(pl.getPointAt(0, p), Acad::eOk);
    // The arbitrary-axis rule turns OCS X into world -X for a downward normal.
    expectNear(p, AcGePoint3d(-1, 2, -3));
    EXPECT_EQ(pl.getPointAt(1, p), Acad::eInvalidIndex);
}

TEST(Polyline, TransformOfPlanarPolylinesKeepsWorldPositions) {
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis) *
                           AcGeMatrix3d::translation({0, 0, 2});
    AcDbPolyline lw;
    lw.addVertexAt(0, {1, 0});
    lw.addVertexAt(1, {1, 1});
    AcDb2dPolyline heavy(AcGePoint3dArray{{1, 0, 0}, {1, 1, 0}}, 0.0, false);
    ASSERT_EQ(lw.transformBy(m), Acad::eOk);
    ASSERT_EQ(heavy.transformBy(m), Acad::eOk);
    AcGePoint3d p;
    lw.getPointAt(1, p);
    // (1, 1, 2) turned about X by 90 degrees: (1, -2, 1).
    expectNear(p, AcGePoint3d(1, -2, 1));
    expectNear(heavy.worldVertices()[1], AcGePoint3d(1, -2, 1));
}

TEST(Face, TriangleRepeatsThirdCornerAndEdgeFlags) {
    AcDbFace face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, false, true);
    AcGePoint3d p2, p3;
    face.getVertexAt(2, p2);
    face.getVertexAt(3, p3);
    EXPECT_EQ(p2, p3);
    bool visible = true;
    face.isEdgeVisibleAt(1, visible);
    EXPECT_FALSE(visible);
    EXPECT_EQ(face.invisibleEdgeFlags(), 2);
    EXPECT_EQ(face.getVertexAt(4, p2), Acad::eInvalidIndex);
}

TEST(Hatch, LoopFromWorldPointsInATiltedPlane) {
    AcDbHatch hatch;
    hatch.setNormal({1, 0, 0});
    hatch.setElevation(5);
    AcGePoint3dArray square{{5, 0, 0}, {5, 2, 0}, {5, 2, 2}, {5, 0, 2}};
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, square), Acad::eOk);
    AcDbExtents ext;
    ASSERT_EQ(hatch.getGeomExtents(ext), Acad::eOk);
    expectNear(ext.minPoint, AcGePoint3d(5, 0, 0));
    expectNear(ext.maxPoint, AcGePoint3d(5, 2, 2));
    AcGePoint3dArray offPlane{{4, 0, 0}, {5, 2, 0}, {5, 2, 2}};
    EXPECT_EQ(hatch.appendLoop(AcDbHatch::kExternal, offPlane), Acad::eNonCoplanarGeometry);
}

}  // namespace
