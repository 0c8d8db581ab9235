// Intersection points of bounded straight-edged entities.
#include <gtest/gtest.h>

#include "platform/cad/core/curves.h"
#include "platform/cad/core/polyline.h"

namespace {

AcDbPolyline square(double size, bool closed = true) {
    AcDbPolyline pl;
    pl.addVertexAt(0, {0, 0});
    pl.addVertexAt(1, {size, 0});
    pl.addVertexAt(2, {size, size});
    pl.addVertexAt(3, {0, size});
    pl.setClosed(closed);
    return pl;
}

struct Case {
    const char* name;
    AcGePoint3d a, b;
    int expected;
};

TEST(IntersectWith, LineAgainstClosedSquare) {
    const AcDbPolyline sq = square(10);
    const Case cases[] = {
        {"crosses two edges", {-1, 5, 0}, {11, 5, 0}, 2},
        {"ends inside", {-1, 5, 0}, {5, 5, 0}, 1},
        {"misses", {-1, 20, 0}, {11, 20, 0}, 0},
        {"through two corners", {-1, -1, 0}, {11, 11, 0}, 2},
        {"touches one corner", {-1, 1, 0}, {1, -1, 0}, 1},
        {"along an edge gives the overlap's ends", {2, 0, 0}, {20, 0, 0}, 2},
        {"above the plane", {-1, 5, 1}, {11, 5, 1}, 0},
        {"pierces the plane inside", {5, 5, -1}, {5, 5, 1}, 0},
        {"pierces the plane on an edge", {5, 0, -1}, {5, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        const AcDbLine line(c.a, c.b);
        AcGePoint3dArray points;
        ASSERT_EQ(sq.intersectWith(&line, AcDb::kOnBothOperands, points), Acad::eOk) << c.name;
        EXPECT_EQ(points.length(), c.expected) << c.name;
        AcGePoint3dArray reverse;
        line.intersectWith(&sq, AcDb::kOnBothOperands, reverse);
        EXPECT_EQ(reverse.length(), c.expected) << c.name;
    }
}

TEST(IntersectWith, PointsLieOnBothOperands) {
    const AcDbPolyline sq = square(4);
    const AcDbLine diagonal({0, 1, 0}, {4, 3, 0});
    AcGePoint3dArray points;
    ASSERT_EQ(sq.intersectWith(&diagonal, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[0].isEqualTo({0, 1, 0}) || points[1].isEqualTo({0, 1, 0}));
    EXPECT_TRUE(points[0].isEqualTo({4, 3, 0}) || points[1].isEqualTo({4, 3, 0}));
}

TEST(IntersectWith, OpenPolylineHasNoClosingEdge) {
    const AcDbPolyline open = square(10, false);
    const AcDbLine line({-1, 5, 0}, {5, 5, 0});  // would cross only the closing edge
    AcGePoint3dArray points;
    ASSERT_EQ(open.intersectWith(&line, AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_EQ(points.length(), 0);
}

TEST(IntersectWith, UnsupportedKindsAndModesReportNotApplicable) {
    const AcDbPolyline sq = square(10);
    const AcDbCircle circle({5, 5, 0}, AcGeVector3d::kZAxis, 7);
    AcGePoint3dArray points;
    EXPECT_EQ(sq.intersectWith(&circle, AcDb::kOnBothOperands, points), Acad::eNotApplicable);
    const AcDbLine line({0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(sq.intersectWith(&line, AcDb::kExtendBoth, points), Acad::eNotApplicable);
    EXPECT_EQ(sq.intersectWith(nullptr, AcDb::kOnBothOperands, points), Acad::eNullEntityPointer);
    AcDbPolyline arc = square(10);
    arc.vertices()[1].bulge = 0.5;
    EXPECT_EQ(arc.intersectWith(&line, AcDb::kOnBothOperands, points), Acad::eNotApplicable);
    EXPECT_TRUE(points.isEmpty());
}

TEST(IntersectWith, FaceEdgesAndThreeDimensionalPolylines) {
    const AcDbFace triangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    const AcDb3dPolyline cross({{2, -1, 0}, {2, 5, 0}}, false);
    AcGePoint3dArray points;
    ASSERT_EQ(triangle.intersectWith(&cross, AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_EQ(points.length(), 2);  // (2, 0) and (2, 2)
}

}  // namespace
