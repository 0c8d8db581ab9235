// Shadows on a wall: analytic areas, overlapping shadows, misses, self-shading, and the entity
// path against the in-memory path.
#include <cmath>

#include "drawing_fixture.h"
#include "heliaris/geometry/basics.h"
#include "heliaris/geometry/shadow.h"
#include "heliaris/geometry/surface_shading.h"
#include "heliaris/geometry/surfaces.h"
#include "shadow_fixture.h"

using namespace heliaris::geometry;

namespace {

// The wall y = 0, 0 ≤ x ≤ 10, 0 ≤ z ≤ 5, facing south (-y).
const AcGePoint3dArray kWall{{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}};
const AcGeVector3d kSouth(0, -1, 0);

cad::PlanarRegion regionOf(const AcGePoint3dArray& outline) {
    const AcDb3dPolyline pl(outline, true);
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    AcDbRegion::createFromCurves({&pl}, regions);
    return regions.empty() ? cad::PlanarRegion() : *regions.front()->body();
}

double shadedArea(const std::vector<AcGePoint3dArray>& faces, const AcGeVector3d& sun) {
    cShadowCasterList list;
    appendAll(list, faces);
    const SurfaceShading wall(regionOf(kWall), kSouth, ShadingPieces(list));
    const ShadowStep step = wall.litPart(sun);
    EXPECT_EQ(step.status, cad::RegionStatus::ok);
    return wall.area() - step.litArea;
}

TEST(InMemoryShadow, BoxInFrontOfAWallCastsTheAnalyticArea) {
    const auto box = boxFaces({2, -3, 0}, {4, -1, 3});
    // Sun from the south at 45°: the box's top edge next to the wall falls at z = 2.
    EXPECT_NEAR(shadedArea(box, AcGeVector3d(0, -1, 1).normal()), 4.0, 1e-9);
    // Obliquely: the clipped hull is the trapezoid (0.5,0) (3.5,0) (3.5,2) (1.5,2).
    EXPECT_NEAR(shadedArea(box, AcGeVector3d(0.5, -1, 1).normal()), 5.0, 1e-9);
}

TEST(InMemoryShadow, OverlappingShadowsCountOnce) {
    auto faces = boxFaces({2, -3, 0}, {4, -1, 3});
    const auto second = boxFaces({3, -3, 0}, {5, -1, 3});
    faces.insert(faces.end(), second.begin(), second.end());
    EXPECT_NEAR(shadedArea(faces, AcGeVector3d(0, -1, 1).normal()), 6.0, 1e-9);
}

TEST(InMemoryShadow, MissesAndTheSurfaceItself) {
    // Beside the wall: the shadow falls outside it.
    EXPECT_NEAR(shadedArea(boxFaces({12, -3, 0}, {14, -1, 3}), AcGeVector3d(0, -1, 1).normal()),
                0.0, 1e-12);
    // Behind the wall with the sun in front: no shadow.
    EXPECT_NEAR(shadedArea(boxFaces({2, 1, 0}, {4, 3, 3}), AcGeVector3d(0, -1, 1).normal()), 0.0,
                1e-12);
    // The wall's own outline (and anything else in its plane) never shades it.
    EXPECT_NEAR(shadedArea({kWall}, AcGeVector3d(0.3, -1, 0.4).normal()), 0.0, 1e-12);
    // A box hiding the whole wall: fully shaded.
    cShadowCasterList list;
    appendAll(list, boxFaces({-50, -20, 0}, {60, -10, 40}));
    const SurfaceShading wall(regionOf(kWall), kSouth, ShadingPieces(list));
    const ShadowStep step = wall.litPart(AcGeVector3d(0, -1, 0.5).normal());
    EXPECT_EQ(step.kind, Sunlight::fullyShaded);
    EXPECT_TRUE(step.lit.isEmpty());
}

TEST(InMemoryShadow, SurfaceIdsAreSkipped) {
    AcDbDatabase db;
    const AcDbObjectId source(&db, AcDbHandle(0x77));
    cShadowCasterList list;
    list.append(source, AcGePoint3dArray{{2, -2, 0}, {4, -2, 0}, {4, -2, 3}, {2, -2, 3}});
    const ShadingPieces pieces(list);
    const SurfaceShading skipping(regionOf(kWall), kSouth, pieces, source);
    const SurfaceShading casting(regionOf(kWall), kSouth, pieces);
    const AcGeVector3d sun = AcGeVector3d(0, -1, 1).normal();
    EXPECT_EQ(skipping.litPart(sun).kind, Sunlight::fullyLit);
    EXPECT_EQ(casting.litPart(sun).kind, Sunlight::partlyShaded);
    EXPECT_NEAR(casting.litPart(sun).litArea, 48.0, 1e-9);
}

// The entity path of the drawing (commands, UCS, scratch regions) gives the same lit areas.
class EntityShadowTest : public DrawingTest {};

TEST_F(EntityShadowTest, EntityPathEqualsInMemoryPath) {
    const struct {
        AcGeVector3d sun;
        std::vector<AcGePoint3dArray> faces;
    } cases[] = {
        {AcGeVector3d(0, -1, 1).normal(), boxFaces({2, -3, 0.5}, {4, -1, 3})},
        {AcGeVector3d(0.5, -1, 1).normal(), boxFaces({2, -3, 0}, {4, -1, 3})},
        {AcGeVector3d(-0.3, -1, 0.2).normal(), boxFaces({12, -3, 0}, {14, -1, 3})},
        {AcGeVector3d(0.2, -1, 0.7).normal(),
         {AcGePoint3dArray{{1, -1, 1}, {3, -2, 1}, {3, -2, 4}, {1, -1, 4}},
          AcGePoint3dArray{{2, -1, 0}, {6, -1, 0}, {6, -4, 4}}}},
    };
    for (const auto& c : cases) {
        const AcDbObjectId outline = add3dPolyline(kWall, true);
        AcDbObjectIdArray outlines;
        ASSERT_EQ(surfacesFromEntity(outlines, outline, AcGeMatrix3d::kIdentity, false), 1);
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, outlines[0], AcDb::kForWrite), Acad::eOk);
        AcGeVector3d normal;
        AcDbObjectId region;
        ASSERT_EQ(regionFromSurface(e, "Bilanzen", false, normal, region), 1);
        e->close();
        // The UCS through the wall's corners (left set by the conversion) holds for the cast.
        cShadowCasterList list;
        appendAll(list, c.faces);
        const AcDbObjectId lit = shadowOfCandidates(region, outline, cPlane(kWall[0], normal),
                                                    c.sun, list, "Bilanzen", false);
        const double entityArea = lit.isNull() ? 0.0 : regionArea(lit);

        AcDbRegion* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, region, AcDb::kForRead), Acad::eOk);
        const cad::PlanarRegion surface = *r->body();
        r->close();
        const SurfaceShading wall(surface, kSouth, ShadingPieces(list));
        EXPECT_NEAR(wall.litPart(c.sun).litArea, entityArea, 1e-7) << c.sun.x;
    }
}

}  // namespace
