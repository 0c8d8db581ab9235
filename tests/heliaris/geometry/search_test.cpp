// Shading search: candidates, split at the surface plane, sun-view filter, clean-up.
#include "heliaris/geometry/search.h"
#include "drawing_fixture.h"
#include "heliaris/geometry/basics.h"
#include "heliaris/geometry/cleanup.h"
#include "heliaris/host/command_env.h"

using namespace heliaris::geometry;

namespace {

// The fixture adds a ground-plane UCS and a one-record split against the plane z = 0 with normal
// +z.
class SearchTest : public DrawingTest {
  protected:
    // UCS in the ground plane z = 0 (its Z axis up).
    void groundUcs() {
        // The three points are the origin, a point on the X axis and a point on the Y axis. A
        // result of 1 is success.
        const ads_point o = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0};
        ASSERT_EQ(heliaris::host::ucsByThreePoints(o, x, y), 1);
    }
    // The record carries the outline points alongside the id of a new closed 3D polyline drawn
    // through them.
    void split(const AcGePoint3dArray& pts, cShadowCasterList& front, cShadowCasterList& back) {
        cShadowCasterList all;
        all.append(add3dPolyline(pts, true), pts);
        splitAtSurfacePlane(all, front, back, {0, 0, 0}, {0, 0, 1});
    }
};

// A face lying in the plane goes to neither side. One touching vertex with the rest above counts
// as front only, and a crossing face gives one piece on each side. front.split() is true in every
// case, even when nothing lands in front.
TEST_F(SearchTest, SplitAtTheSurfacePlane) {
    groundUcs();
    const struct {
        const char* name;
        AcGePoint3dArray pts;
        int front, back;
    } cases[] = {
        {"in the plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 0},
        {"touching with one vertex", {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}}, 1, 0},
        {"below", {{0, 0, -1}, {1, 0, -1}, {1, 1, -2}}, 0, 1},
        {"crossing", {{0, 0, -1}, {2, 0, -1}, {2, 0, 1}, {0, 0, 1}}, 1, 1},
    };
    for (const auto& c : cases) {
        cShadowCasterList front, back;
        split(c.pts, front, back);
        EXPECT_EQ(front.count(), c.front) << c.name;
        EXPECT_EQ(back.count(), c.back) << c.name;
        EXPECT_TRUE(front.split());
        // The front piece of the crossing square is a new invisible entity on layer "0" with 4
        // vertices at z ≥ 0. eraseListed erases it and leaves the list empty.
        if (std::string(c.name) == "crossing") {
            ASSERT_EQ(front.records()[0].vertices.length(), 4);
            for (const AcGePoint3d& p : front.records()[0].vertices)
                EXPECT_GE(p.z, 0.0);
            for (const AcGePoint3d& p : back.records()[0].vertices)
                EXPECT_LE(p.z, 0.0);
            AcDbEntity* e = nullptr;
            ASSERT_EQ(acdbOpenAcDbEntity(e, front.records()[0].id, AcDb::kForRead), Acad::eOk);
            EXPECT_EQ(e->visibility(), AcDb::kInvisible);
            EXPECT_EQ(e->layer(), "0");
            e->close();
            const AcDbObjectId part = front.records()[0].id;
            eraseListed(front);
            EXPECT_TRUE(erased(part));
            EXPECT_TRUE(front.isEmpty());
        }
    }
}

// The face, line, open polyline and circle are all collected, but prepareSearch gives vertices
// only to the face (4). The other three records have none.
TEST_F(SearchTest, CandidatesAndTheirVertices) {
    const AcDbObjectId face = addFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    add(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    add3dPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    add(std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    // Clearing first makes the transcript checks see only the messages from these calls.
    clearTranscript();
    const AcDbObjectIdArray ids = collectShadingCandidates();
    EXPECT_EQ(ids.length(), 4);
    EXPECT_TRUE(contains(transcript(), "Suche alle möglichen Schattenbildenende Flächen..."));
    const cShadowCasterList list = prepareSearch(ids);
    EXPECT_TRUE(contains(transcript(), "Bereite Flächen für Suchfunktion vor..."));
    ASSERT_EQ(list.count(), 4);
    for (const auto& r : list)
        EXPECT_EQ(r.vertices.length(), r.id == face ? 4 : 0);
}

// The target is the first argument. Only records whose box overlaps (0,0)–(4,4) in the current
// view are copied. The second triangle spans x from 4 to 5, so it meets the box only along x = 4
// and is dropped, because the overlap is strict.
TEST_F(SearchTest, SunViewFilterKeepsOverlappingBoxesOnly) {
    cShadowCasterList source, target;
    const AcGePoint3dArray inside{{1, 1, 5}, {2, 1, 5}, {2, 2, 5}};
    const AcGePoint3dArray touching{{4, 0, 5}, {5, 0, 5}, {5, 4, 5}};
    source.append(add3dPolyline(inside, true), inside);
    source.append(add3dPolyline(touching, true), touching);
    const ads_point o = {0, 0, 0}, z = {0, 0, 1};
    // The UCS Z axis is along +z, so the view looks straight down and x and y are the compared
    // axes.
    ASSERT_EQ(heliaris::host::ucsByZAxis(o, z), 1);  // looking straight down
    filterBySunView(target, source, {0, 0, 0}, {4, 4, 0});
    ASSERT_EQ(target.count(), 1);
    EXPECT_EQ(target.records()[0].vertices, inside);
    EXPECT_TRUE(contains(transcript(), "Suche alle schattenbildenden Elemente..."));
}

// The helper builds a closed triangle region of the given size on the balance layer. It optionally
// attaches one real value (group 1040) under kResultApp, registering the application first.
TEST_F(SearchTest, CleanUpOfTheBalanceLayer) {
    auto region = [&](double size, bool withData) {
        AcDbPolyline pl;
        pl.addVertexAt(0, {0, 0});
        pl.addVertexAt(1, {size, 0});
        pl.addVertexAt(2, {size, size});
        pl.setClosed(true);
        std::vector<std::unique_ptr<AcDbRegion>> regions;
        AcDbRegion::createFromCurves({&pl}, regions);
        std::unique_ptr<AcDbEntity> r = std::move(regions.at(0));
        if (withData) {
            acdbRegApp(kResultApp);
            r->setXdata(kResultApp, {cad::TypedValue{1040, 1.5}});
        }
        return add(std::move(r), kBalanceLayer);
    };
    const AcDbObjectId kept = region(2, true), bare = region(2, false);
    const AcDbObjectId line =
        add(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), kBalanceLayer);
    // countBalanceRegions fills the selection set, which must be released with acedSSFree. Of the
    // two regions and the line, it reports 1.
    ads_name ss;
    EXPECT_EQ(countBalanceRegions(ss), 1);
    acedSSFree(ss);
    AcDbObjectIdArray list{kept, bare};
    // The region without result data is removed from the list and erased, and the one with data is
    // kept.
    pruneBalanceRegions(list);
    EXPECT_EQ(list, AcDbObjectIdArray{kept});
    EXPECT_TRUE(erased(bare));
    region(3, false);
    EXPECT_EQ(cleanupBalanceLayer(), 1);
    EXPECT_TRUE(contains(transcript(), "Bereinige Zeichnung..."));
    // deleteBlockPolygons reports 2 and erases the line, while the region with result data
    // survives.
    EXPECT_EQ(deleteBlockPolygons(), 2);  // the kept region and the line
    EXPECT_TRUE(contains(transcript(), "Lösche Blockpolygone..."));
    EXPECT_TRUE(erased(line));
    EXPECT_FALSE(erased(kept));
    // No block references were added to this drawing, and the call reports false.
    EXPECT_FALSE(deleteLegendInserts());
}

}  // namespace
