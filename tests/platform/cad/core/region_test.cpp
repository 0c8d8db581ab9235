#include <gtest/gtest.h>

#include <numbers>

#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"

namespace {

std::unique_ptr<AcDbPolyline> rectangle(double x0, double y0, double x1, double y1,
                                        const AcGeVector3d& normal = AcGeVector3d::kZAxis,
                                        double elevation = 0.0) {
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, {x0, y0});
    pl->addVertexAt(1, {x1, y0});
    pl->addVertexAt(2, {x1, y1});
    pl->addVertexAt(3, {x0, y1});
    pl->setClosed(true);
    pl->setNormal(normal);
    pl->setElevation(elevation);
    return pl;
}

std::unique_ptr<AcDbRegion> regionOf(std::vector<const AcDbEntity*> curves) {
    std::vector<std::unique_ptr<AcDbRegion>> made;
    EXPECT_EQ(AcDbRegion::createFromCurves(curves, made), Acad::eOk);
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? nullptr : std::move(made.front());
}

TEST(Region, FromCurvesWithHolesArcsAndLooseLines) {
    // A 20 x 10 facade with a window hole, a round hole and a separate square of four lines.
    auto facade = rectangle(0, 0, 20, 10);
    auto window = rectangle(2, 2, 4, 5);
    AcDbCircle round({10, 5, 0}, AcGeVector3d::kZAxis, 1.0);
    std::vector<std::unique_ptr<AcDbLine>> lines;
    const AcGePoint3d sq[] = {{30, 0, 0}, {31, 0, 0}, {31, 1, 0}, {30, 1, 0}};
    for (int i = 0; i < 4; ++i)
        lines.push_back(std::make_unique<AcDbLine>(sq[i], sq[(i + 1) % 4]));
    std::vector<const AcDbEntity*> curves{facade.get(), window.get(), &round};
    for (auto& l : lines)
        curves.push_back(l.get());
    std::vector<std::unique_ptr<AcDbRegion>> made;
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, made), Acad::eOk);
    ASSERT_EQ(made.size(), 2u);  // one region per outer loop
    double a0 = 0, a1 = 0;
    made[0]->getArea(a0);
    made[1]->getArea(a1);
    const double facadeArea = std::max(a0, a1), squareArea = std::min(a0, a1);
    EXPECT_NEAR(squareArea, 1.0, 1e-12);
    // The circle's chords lie inside it: its hole is at most pi r^2 and within the stated
    // chord tolerance of it.
    const double hole = 200.0 - 6.0 - facadeArea;
    EXPECT_LE(hole, std::numbers::pi + 1e-9);
    EXPECT_GT(hole, std::numbers::pi - 2 * std::numbers::pi * AcDbRegion::kArcChordTolerance);
    AcGeVector3d n;
    made[0]->getNormal(n);
    EXPECT_TRUE(n.isEqualTo(AcGeVector3d::kZAxis));
}

TEST(Region, BadCurvesGiveAStatusAndNoRegion) {
    auto open = std::make_unique<AcDbPolyline>();
    open->addVertexAt(0, {0, 0});
    open->addVertexAt(1, {1, 0});
    open->addVertexAt(2, {1, 1});
    AcDbLine stray({0, 0, 0}, {1, 0, 0});
    AcDbFace face({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    auto flat = rectangle(0, 0, 5, 0);  // zero area
    struct Case {
        const char* name;
        std::vector<const AcDbEntity*> curves;
        Acad::ErrorStatus expected;
    } cases[] = {
        {"open polyline", {open.get()}, Acad::eDegenerateGeometry},
        {"dangling line", {&stray}, Acad::eDegenerateGeometry},
        {"not a curve", {&face}, Acad::eNotThatKindOfClass},
        {"zero area", {flat.get()}, Acad::eDegenerateGeometry},
        {"nothing", {}, Acad::eInvalidInput},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<AcDbRegion>> made;
        EXPECT_EQ(AcDbRegion::createFromCurves(c.curves, made), c.expected) << c.name;
        EXPECT_TRUE(made.empty()) << c.name;
    }
}

TEST(Region, BooleanOperHasTheHostSemantics) {
    auto a = regionOf({rectangle(0, 0, 10, 10).get()});
    auto b = regionOf({rectangle(5, 5, 15, 15).get()});
    ASSERT_EQ(a->booleanOper(AcDb::kBoolSubtract, b.get()), Acad::eOk);
    double area = 0;
    a->getArea(area);
    EXPECT_NEAR(area, 75.0, 1e-9);
    // The second operand is emptied: a region with no loops and area 0, not a null region.
    EXPECT_FALSE(b->isNull());
    b->getArea(area);
    EXPECT_EQ(area, 0.0);
    EXPECT_TRUE(b->body()->isEmpty());

    // Disjoint intersection leaves an empty result, still a region.
    auto c = regionOf({rectangle(100, 100, 101, 101).get()});
    ASSERT_EQ(a->booleanOper(AcDb::kBoolIntersect, c.get()), Acad::eOk);
    EXPECT_FALSE(a->isNull());
    a->getArea(area);
    EXPECT_EQ(area, 0.0);

    // Operands in different planes: an error, and both stay as they were.
    auto floor = regionOf({rectangle(0, 0, 4, 4).get()});
    auto wall = regionOf({rectangle(0, 0, 4, 4, AcGeVector3d::kYAxis, 2.0).get()});
    EXPECT_EQ(floor->booleanOper(AcDb::kBoolUnite, wall.get()), Acad::eNonCoplanarGeometry);
    floor->getArea(area);
    EXPECT_NEAR(area, 16.0, 1e-12);
    wall->getArea(area);
    EXPECT_NEAR(area, 16.0, 1e-12);
}

TEST(Region, ExplodeGivesTheBoundaryAsLinesAndHatchTakesIt) {
    // A wall at y = 3: its object coordinates face -y, so the elevation along the normal is -3.
    auto outer = rectangle(0, 0, 6, 4, AcGeVector3d(0, -1, 0), -3.0);
    auto hole = rectangle(1, 1, 2, 2, AcGeVector3d(0, -1, 0), -3.0);
    auto r = regionOf({outer.get(), hole.get()});
    std::vector<std::unique_ptr<AcDbEntity>> parts;
    ASSERT_EQ(r->explode(parts), Acad::eOk);
    ASSERT_EQ(parts.size(), 8u);
    for (const auto& p : parts) {
        const auto* line = AcDbLine::cast(p.get());
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->startPoint().y, 3.0, 1e-12);
    }
    AcDbHatch hatch;
    ASSERT_EQ(hatch.appendLoopsFrom(*r), Acad::eOk);
    EXPECT_EQ(hatch.numLoops(), 2);
    AcDbExtents ext;
    hatch.getGeomExtents(ext);
    EXPECT_NEAR(ext.minPoint.y, 3.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint.y, 3.0, 1e-9);
}

}  // namespace
