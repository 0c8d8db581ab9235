// Drawings through DXF files: our files checked by ezdxf, ezdxf's files read by us.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <limits>
#include <sstream>

#include "dxf_text.h"
#include "ezdxf_harness.h"
#include "platform/cad/codec/object_codec.h"
#include "platform/cad/core/block.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/modeler.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"
#include "platform/cad/core/text.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/cad/dxf/handle_check.h"

namespace {

using cad::dxf::loadDrawing;
using cad::dxf::ReadMode;
using cad::dxf::saveDrawing;

std::unique_ptr<AcDbDatabase> load(const std::filesystem::path& path) {
    cad::dxf::LoadResult r = loadDrawing(path);
    EXPECT_TRUE(r.ok()) << r.errorMessage() << dxftest::describe(r.diagnostics);
    EXPECT_TRUE(r.auditReport().empty());
    return std::move(r.db);
}

// ezdxf's world coordinates of the 3D faces of model space, block references resolved.
std::vector<std::vector<AcGePoint3d>> ezdxfWorldFaces(const std::filesystem::path& path) {
    const dxftest::ToolRun run = dxftest::runTool({"world-faces", path.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::vector<AcGePoint3d>> faces;
    // The output is a JSON list of faces, each a list of four [x, y, z]: read the numbers.
    std::string numbers;
    for (char c : run.output)
        numbers.push_back((c == '[' || c == ']' || c == ',') ? ' ' : c);
    std::istringstream in(numbers);
    double v[12];
    while (true) {
        for (double& d : v)
            if (!(in >> d))
                return faces;
        faces.push_back(
            {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, {v[9], v[10], v[11]}});
    }
}

// Our world coordinates of the same faces: block transforms composed down the nesting.
void ourWorldFaces(const AcDbDatabase& db, const AcDbBlockTableRecord& block, const AcGeMatrix3d& m,
                   std::vector<std::vector<AcGePoint3d>>& out) {
    for (const AcDbObjectId& id : block.entityIds()) {
        const AcDbObject* o = db.objectAt(id);
        if (auto* face = AcDbFace::cast(o)) {
            std::vector<AcGePoint3d> corners(4);
            for (int i = 0; i < 4; ++i) {
                face->getVertexAt(i, corners[i]);
                corners[i] = m * corners[i];
            }
            out.push_back(corners);
        } else if (auto* ref = AcDbBlockReference::cast(o)) {
            auto* inner = AcDbBlockTableRecord::cast(db.objectAt(ref->blockTableRecord()));
            ASSERT_NE(inner, nullptr);
            ourWorldFaces(db, *inner, m * ref->blockTransform(), out);
        }
    }
}

class EzdxfSamples : public ::testing::TestWithParam<const char*> {};

// Every kind of sample, in each version: read whole, written back, and ezdxf finds in our file
// what it wrote, with an audit free of errors.
TEST_P(EzdxfSamples, RoundTripKeepsWhatEzdxfWrote) {
    HELIARIS_REQUIRE_EZDXF();
    dxftest::ScratchDir dir;
    const auto in = dir / "in.dxf", out = dir / "out.dxf";
    const dxftest::ToolRun made =
        dxftest::runTool({"make-sample", "mixed", in.string(), "--version", GetParam()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    auto db = load(in);
    ASSERT_TRUE(db);
    const cad::dxf::WriteResult w = saveDrawing(*db, out);
    ASSERT_TRUE(w.ok) << w.message;
    const dxftest::ToolRun audit = dxftest::runTool({"audit", out.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    EXPECT_EQ(audit.output.find("ERROR"), std::string::npos) << audit.output;
    const dxftest::ToolRun cmp = dxftest::runTool({"compare", in.string(), out.string()});
    EXPECT_EQ(cmp.exitCode, 0) << cmp.output;

    // Nested, rotated and scaled blocks put the faces where ezdxf puts them.
    const auto expected = ezdxfWorldFaces(in);
    std::vector<std::vector<AcGePoint3d>> ours;
    ourWorldFaces(*db, *db->modelSpace(), AcGeMatrix3d::kIdentity, ours);
    ASSERT_EQ(ours.size(), expected.size());
    for (std::size_t f = 0; f < ours.size(); ++f)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(ours[f][i].isEqualTo(expected[f][i], AcGeTol(1e-9, 1e-9)))
                << "face " << f << " corner " << i;
}

INSTANTIATE_TEST_SUITE_P(Versions, EzdxfSamples,
                         ::testing::Values("R12", "R2000", "R2004", "R2010", "R2018"));

// A drawing made in memory with everything the module leaves in a drawing.
std::unique_ptr<AcDbDatabase> makeDrawing() {
    auto db = std::make_unique<AcDbDatabase>();
    db->ensureLayer("Bilanzen");
    db->ensureLayer("Wand Heliaris-Geb");
    db->ensureRegApp("QENT_Heliaris_Sonne_und_Energie");
    db->ensureRegApp("QENT_Heliaris_Referenz");
    AcDbBlockTableRecord* ms = db->modelSpace();

    auto face =
        std::make_unique<AcDbFace>(AcGePoint3d(0, 0, 0), AcGePoint3d(6, 0, 0), AcGePoint3d(6, 0, 4),
                                   AcGePoint3d(0, 0, 4), true, false, true, true);
    face->setLayer("Wand Heliaris-Geb");
    face->setColorIndex(3);
    AcDbObjectId faceId;
    ms->appendAcDbEntity(faceId, std::move(face));

    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, {0, 0});
    pl->addVertexAt(1, {4, 0}, 0.5);
    pl->addVertexAt(2, {4, 3});
    pl->setClosed(true);
    pl->setNormal({0, -1, 0});
    pl->setElevation(2.5);
    pl->setLayer("Bilanzen");
    pl->setVisibility(AcDb::kInvisible);
    pl->setXdata("QENT_Heliaris_Sonne_und_Energie",
                 {cad::TypedValue::point(1010, {1.5, 0, 2}), cad::TypedValue::real(1040, 1234.5),
                  cad::TypedValue::real(1040, 0.1), cad::TypedValue::int16(1070, 7)});
    pl->setXdata("QENT_Heliaris_Referenz", {cad::TypedValue::text(1000, faceId.handle().text())});
    ms->appendAcDbEntity(std::move(pl));

    auto text = std::make_unique<AcDbMText>();
    text->setContents(std::string(300, 'x') + " Größe über Straße ÄÖÜ ß € 漢字");
    text->setLocation({1, 2, 3});
    ms->appendAcDbEntity(std::move(text));

    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal({0, -1, 0});
    hatch->setElevation(2.5);
    hatch->appendLoop(AcDbHatch::kExternal,
                      AcGePoint3dArray{{0, 2.5, 0}, {4, 2.5, 0}, {4, 2.5, 3}, {0, 2.5, 3}});
    hatch->setLayer("Bilanzen");
    hatch->setColorIndex(80);
    ms->appendAcDbEntity(std::move(hatch));

    // A balance region far from the origin, with a hole, and a solid whose body is kept as is.
    {
        auto outer = std::make_unique<AcDbPolyline>();
        auto hole = std::make_unique<AcDbPolyline>();
        const double x = 4.5e6, y = 5.6e6;
        // Outline 10 x 5, hole 2 x 1 inside it.
        for (auto [pl, x0, s] :
             {std::tuple{outer.get(), x, 10.0}, std::tuple{hole.get(), x + 1, 2.0}}) {
            const double y0 = pl == hole.get() ? y + 1 : y;
            pl->addVertexAt(0, {x0, y0});
            pl->addVertexAt(1, {x0 + s, y0});
            pl->addVertexAt(2, {x0 + s, y0 + s / 2});
            pl->addVertexAt(3, {x0, y0 + s / 2});
            pl->setClosed(true);
        }
        std::vector<std::unique_ptr<AcDbRegion>> regions;
        AcDbRegion::createFromCurves({outer.get(), hole.get()}, regions);
        regions.at(0)->setLayer("Bilanzen");
        ms->appendAcDbEntity(std::move(regions.at(0)));
        auto solid = std::make_unique<AcDb3dSolid>();
        solid->setAcisData(
            {cad::TypedValue::text(1, "mnn m o l m"), cad::TypedValue::text(1, "zzz")});
        ms->appendAcDbEntity(std::move(solid));
    }

    auto* nod = AcDbDictionary::cast(db->objectAt(db->namedObjectsDictionaryId()));
    AcDbObjectId dictId, xrecId;
    nod->setAt("QENT_Heliaris_Dialoge", std::make_unique<AcDbDictionary>(), dictId);
    auto xrec = std::make_unique<AcDbXrecord>();
    xrec->setData({cad::TypedValue::text(1, "XREC_ORT"), cad::TypedValue::real(40, 13.4),
                   cad::TypedValue::real(41, 52.5), cad::TypedValue::text(1000, "Köln"),
                   cad::TypedValue::int16(62, 6)});
    AcDbDictionary::cast(db->objectAt(dictId))->setAt("XREC_ORT", std::move(xrec), xrecId);
    return db;
}

TEST(Drawing, OurFileIsReadBackEqualAndEzdxfAuditsIt) {
    dxftest::ScratchDir dir;
    const auto first = dir / "first.dxf", second = dir / "second.dxf";
    auto db = makeDrawing();
    ASSERT_TRUE(saveDrawing(*db, first).ok);
    auto back = load(first);
    ASSERT_TRUE(back);
    // Same handles, same data, object for object.
    for (const AcDbObjectId& id : db->allObjectIds()) {
        const AcDbObject* a = db->objectAt(id);
        if (a->isErased())
            continue;
        const AcDbObject* b = back->objectAt(id.handle());
        ASSERT_NE(b, nullptr) << "handle " << id.handle().text();
        EXPECT_EQ(a->isA(), b->isA()) << id.handle().text();
        cad::TypedValueList la, lb;
        cad::codec::encode(*a, la);
        cad::codec::encode(*b, lb);
        // References compare by handle: the two databases differ.
        auto handles = [](cad::TypedValueList& l) {
            for (auto& v : l)
                if (auto* i = v.asId())
                    v.value = i->handle().text();
        };
        handles(la);
        handles(lb);
        EXPECT_EQ(la.size(), lb.size()) << a->isA()->name();
        for (std::size_t k = 0; k < std::min(la.size(), lb.size()); ++k)
            EXPECT_EQ(la[k], lb[k]) << a->isA()->name() << " item " << k;
        EXPECT_EQ(a->xdata(), b->xdata());
        if (auto* ra = AcDbRegion::cast(a)) {
            double areaA = 0, areaB = -1;
            ra->getArea(areaA);
            ASSERT_FALSE(AcDbRegion::cast(b)->isNull());
            AcDbRegion::cast(b)->getArea(areaB);
            EXPECT_GT(areaA, 40.0);
            EXPECT_NEAR(areaA, areaB, 1e-6);
        }
    }
    // Writing what was read gives the same file.
    ASSERT_TRUE(saveDrawing(*back, second).ok);
    EXPECT_EQ(dxftest::readBytes(first), dxftest::readBytes(second));

    HELIARIS_REQUIRE_EZDXF();
    const dxftest::ToolRun audit = dxftest::runTool({"audit", first.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    const dxftest::ToolRun dump = dxftest::runTool({"dump", first.string()});
    EXPECT_NE(dump.output.find("Größe über Straße ÄÖÜ ß € 漢字"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("\"Köln\""), std::string::npos);
    EXPECT_NE(dump.output.find("1234.5"), std::string::npos);
}

// The save streams the file while it is made: the bytes are those of the file made whole in
// memory, handles given out while writing (vertices, missing layers) stay below the handle seed
// of the header written first, and a save that fails late keeps the old file and leaves nothing.
TEST(Drawing, StreamedSaveEqualsTheWholeFileAndFailsWithoutTrace) {
    dxftest::ScratchDir dir;
    const auto target = dir / "zeichnung.dxf";
    auto db = makeDrawing();
    auto poly = std::make_unique<AcDb3dPolyline>(
        AcGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {0, 1, 2}}, true);
    poly->setLayer("Nicht in der Tabelle");
    db->modelSpace()->appendAcDbEntity(std::move(poly));
    ASSERT_TRUE(saveDrawing(*db, target).ok);
    const std::string saved = dxftest::readBytes(target);

    std::string whole;
    ASSERT_TRUE(cad::dxf::writeDxf(cad::dxf::drawingToFile(*db), whole).ok);
    EXPECT_EQ(saved, whole);
    const cad::dxf::ReadResult tags = cad::dxf::readDxf(saved);
    ASSERT_TRUE(tags.ok());
    ASSERT_TRUE(tags.file->header->handSeed());
    EXPECT_GT(*tags.file->header->handSeed(), cad::dxf::largestHandle(*tags.file));
    EXPECT_TRUE(loadDrawing(target, ReadMode::Strict).ok());

    // The last entity carries a value no file can hold.
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    line->setXdata("QENT_Heliaris_Referenz",
                   {cad::TypedValue::real(1040, std::numeric_limits<double>::quiet_NaN())});
    db->modelSpace()->appendAcDbEntity(std::move(line));
    const cad::dxf::WriteResult failed = saveDrawing(*db, target);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find("keine endliche Zahl"), std::string::npos) << failed.message;
    EXPECT_EQ(dxftest::readBytes(target), saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Region bodies go into the file as their text is made: the bytes are those of the regions'
// entity lists written tag by tag, for bodies of several pieces with holes on a tilted plane,
// an empty body, and items kept after the body; the bodies read back.
TEST(Drawing, StreamedRegionBodiesAreTheBytesOfTheirEntityLists) {
    dxftest::ScratchDir dir;
    auto db = std::make_unique<AcDbDatabase>();
    AcDbBlockTableRecord* ms = db->modelSpace();
    // A tilted plane far from the origin: its numbers are long.
    const AcGePlane tilted(AcGePoint3d(4.5e6 + 0.1234567891, 5.6e6 - 0.9876543211, 301.123456789),
                           AcGeVector3d(0.123, -0.456, 0.789));
    const cad::Polygon2d withHole{{{0, 0}, {7.3, 0}, {7.3, 3.1}, {0, 3.1}},
                                  {{{1, 1}, {1, 2}, {2.5, 2}, {2.5, 1}}}};
    const cad::Polygon2d triangle{{{9, 0}, {11.7, 0.3}, {10, 2.9}}, {}};
    const std::vector<cad::PlanarRegion> bodies = {
        cad::PlanarRegion(tilted, {withHole, triangle}),
        cad::PlanarRegion(AcGePlane(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1)), {triangle}),
        cad::PlanarRegion()};
    for (const cad::PlanarRegion& body : bodies) {
        auto region = std::make_unique<AcDbRegion>(body);
        region->setLayer("Bilanzen");
        region->setXdata("QENT_Heliaris", {cad::TypedValue::real(1040, 1234.5678)});
        ms->appendAcDbEntity(std::move(region));
    }
    // Items of the modeler's subclass that the region keeps as read follow its body.
    AcDbRegion* kept = nullptr;
    ASSERT_EQ(db->openObject(kept, db->modelSpace()->entityIds().front(), AcDb::kForWrite),
              Acad::eOk);
    kept->unmodelled() = {cad::TypedValue::text(100, "AcDbModelerGeometry"),
                          cad::TypedValue::text(2, "{0abfdbc8-4fc4-44af-abaa-db494e3f3389}")};
    kept->close();

    const auto first = dir / "regionen.dxf";
    ASSERT_TRUE(saveDrawing(*db, first).ok);
    const std::string saved = dxftest::readBytes(first);
    std::string whole;
    ASSERT_TRUE(cad::dxf::writeDxf(cad::dxf::drawingToFile(*db), whole).ok);
    EXPECT_EQ(saved, whole);
    EXPECT_NE(saved.find("{0abfdbc8-4fc4-44af-abaa-db494e3f3389}\r\n1001\r\n"), std::string::npos);

    const cad::dxf::LoadResult back = loadDrawing(first, ReadMode::Strict);
    ASSERT_TRUE(back.ok()) << back.errorMessage();
    const auto ids = back.db->modelSpace()->entityIds();
    ASSERT_EQ(ids.size(), bodies.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto* region = AcDbRegion::cast(back.db->objectAt(ids[i]));
        ASSERT_TRUE(region && region->body()) << i;
        EXPECT_EQ(region->body()->polygons().size(), bodies[i].polygons().size()) << i;
        EXPECT_NEAR(region->body()->area(), bodies[i].area(), 1e-9 * bodies[i].area()) << i;
    }
}

// A disk that fills while region bodies stream into the file (here: the process may write no
// file larger than 300 kB) fails the save with the reason; the file saved before stays as it
// was and no temporary file is left.
TEST(Drawing, AFullDiskInsideRegionBodiesKeepsTheFileThatWasThere) {
    dxftest::ScratchDir dir;
    const auto target = dir / "voll.dxf";
    auto db = std::make_unique<AcDbDatabase>();
    ASSERT_TRUE(saveDrawing(*db, target).ok);
    const std::string before = dxftest::readBytes(target);
    const AcGePlane plane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
    for (int i = 0; i < 3000; ++i) {
        const double x = 0.37 * i;
        const cad::Polygon2d quad{{{x, 0}, {x + 0.3, 0}, {x + 0.3, 0.7 + 1e-3 * i}, {x, 0.7}}, {}};
        db->modelSpace()->appendAcDbEntity(
            std::make_unique<AcDbRegion>(cad::PlanarRegion(plane, {quad})));
    }
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 300 * 1024;
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const cad::dxf::WriteResult failed = saveDrawing(*db, target);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find("kann nicht geschrieben werden"), std::string::npos)
        << failed.message;
    EXPECT_EQ(dxftest::readBytes(target), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Faults of a file: the strict reader refuses it with the line, the recovering one repairs and
// reports, and nothing half-read is ever handed out.
struct BadFile {
    const char* name;
    std::vector<std::string> (*make)();
    const char* expected;  // part of the message
};

// A small drawing: a line and a circle in model space.
std::vector<std::string> smallDrawing(const std::string& circleHandle = "1B",
                                      const std::string& lineOwner = "") {
    std::vector<std::string> lines = {"0", "SECTION",  "2", "HEADER", "9", "$ACADVER",
                                      "1", "AC1015",   "0", "ENDSEC", "0", "SECTION",
                                      "2", "ENTITIES", "0", "LINE",   "5", "1A"};
    if (!lineOwner.empty())
        lines.insert(lines.end(), {"330", lineOwner});
    lines.insert(lines.end(),
                 {"8",  "Wand", "10", "1.0", "20", "2.0",    "30", "3.0",        "11", "4.0",
                  "21", "5.0",  "31", "6.0", "0",  "CIRCLE", "5",  circleHandle, "8",  "0",
                  "10", "0.5",  "20", "0.5", "40", "2.5",    "0",  "ENDSEC",     "0",  "EOF"});
    return lines;
}

std::vector<std::string> duplicateHandle() {
    return smallDrawing("1A");
}
std::vector<std::string> danglingOwner() {
    return smallDrawing("1B", "FFFF");
}

TEST(Drawing, BadFilesAreRefusedOrRepairedWithTheirLine) {
    const BadFile cases[] = {
        {"duplicate handle", duplicateHandle, "schon vergeben"},
        {"dangling owner", danglingOwner, "gibt es nicht"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = dxftest::joinLines(c.make());
        const cad::dxf::LoadResult strict = cad::dxf::loadDrawingFromText(text);
        EXPECT_FALSE(strict.ok());
        EXPECT_NE(strict.errorMessage().find(c.expected), std::string::npos)
            << strict.errorMessage();
        EXPECT_NE(strict.errorMessage().find("Zeile "), std::string::npos);

        const cad::dxf::LoadResult recovered =
            cad::dxf::loadDrawingFromText(text, ReadMode::Recover);
        ASSERT_TRUE(recovered.ok()) << dxftest::describe(recovered.diagnostics);
        ASSERT_FALSE(recovered.auditReport().empty());
        EXPECT_NE(recovered.auditReport().front().find(c.expected), std::string::npos);
        // Nothing of the file is lost.
        EXPECT_EQ(recovered.db->modelSpace()->entityIds().size(), 2u);
    }
}

TEST(Drawing, TruncatedOrBrokenTextIsNeverHalfLoaded) {
    const auto good = smallDrawing();
    ASSERT_TRUE(cad::dxf::loadDrawingFromText(dxftest::joinLines(good)).ok());
    std::vector<std::string> truncated(good.begin(), good.begin() + 31);
    std::vector<std::string> brokenValue = good;
    brokenValue[dxftest::lineOf(good, "Wand") + 1] = "1,5";
    for (const auto& lines : {truncated, brokenValue}) {
        const cad::dxf::LoadResult r = cad::dxf::loadDrawingFromText(dxftest::joinLines(lines));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.db, nullptr);
        EXPECT_NE(r.errorMessage().find("DXF-Fehler in Zeile"), std::string::npos)
            << r.errorMessage();
    }
}

// An R12 file has no block records, and its block A may insert block B defined after it: the
// drawing reads whole, and what we write of it reads back the same.
TEST(Drawing, R12BlockInsertingALaterBlockIsRead) {
    const std::vector<std::string> lines = {
        "  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",   "  0", "ENDSEC",
        "  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK",    "  8", "0",        "  2", "AUSSEN",
        " 70", "0",       " 10", "0.0",    " 20", "0.0",      " 30", "0.0",      "  3", "AUSSEN",
        "  0", "INSERT",  "  8", "0",      "  2", "INNEN",    " 10", "1.0",      " 20", "0.0",
        " 30", "0.0",     "  0", "ENDBLK", "  8", "0",        "  0", "BLOCK",    "  8", "0",
        "  2", "INNEN",   " 70", "0",      " 10", "0.0",      " 20", "0.0",      " 30", "0.0",
        "  3", "INNEN",   "  0", "LINE",   "  8", "0",        " 10", "0.0",      " 20", "0.0",
        " 30", "0.0",     " 11", "1.0",    " 21", "1.0",      " 31", "0.0",      "  0", "ENDBLK",
        "  8", "0",       "  0", "ENDSEC", "  0", "SECTION",  "  2", "ENTITIES", "  0", "INSERT",
        "  8", "0",       "  2", "AUSSEN", " 10", "0.0",      " 20", "0.0",      " 30", "0.0",
        "  0", "ENDSEC",  "  0", "EOF"};
    auto innerOf = [](const AcDbDatabase& db) {
        AcDbObjectId outer, inner;
        EXPECT_EQ(db.table("BLOCK_RECORD")->getAt("AUSSEN", outer), Acad::eOk);
        EXPECT_EQ(db.table("BLOCK_RECORD")->getAt("INNEN", inner), Acad::eOk);
        const auto* block = AcDbBlockTableRecord::cast(db.objectAt(outer));
        EXPECT_TRUE(block && block->entityIds().size() == 1u);
        const auto* ref =
            block ? AcDbBlockReference::cast(db.objectAt(block->entityIds().front())) : nullptr;
        EXPECT_NE(ref, nullptr);
        const auto* innerBlock = AcDbBlockTableRecord::cast(db.objectAt(inner));
        EXPECT_TRUE(innerBlock && innerBlock->entityIds().size() == 1u);
        return ref && ref->blockTableRecord() == inner;
    };
    const cad::dxf::LoadResult r = cad::dxf::loadDrawingFromText(dxftest::joinLines(lines));
    ASSERT_TRUE(r.ok()) << r.errorMessage();
    EXPECT_TRUE(innerOf(*r.db));
    dxftest::ScratchDir dir;
    ASSERT_TRUE(saveDrawing(*r.db, dir / "r12.dxf").ok);
    const auto again = load(dir / "r12.dxf");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(innerOf(*again));
}

// Layers and applications named by objects but not listed are added to their tables, and the
// tables count them, so that a second save gives the same file.
TEST(Drawing, EntriesAddedForNamesInUseAreCounted) {
    AcDbDatabase db;
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ASSERT_EQ(line->setLayer("Ungelistet"), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(db.modelSpace()->appendAcDbEntity(id, std::move(line)), Acad::eOk);
    dxftest::ScratchDir dir;
    const auto first = dir / "erst.dxf", second = dir / "dann.dxf";
    ASSERT_TRUE(saveDrawing(db, first).ok);
    const auto read = cad::dxf::readDxfFile(first);
    ASSERT_TRUE(read.ok());
    long counted = -1, listed = 0;
    bool inLayers = false;
    for (const cad::dxf::TagGroup& g : read.file->find("TABLES")->groups()) {
        if (g.type() == "TABLE") {
            inLayers = g.find(2) && g.find(2)->str() == "LAYER";
            if (inLayers)
                counted = static_cast<long>(g.find(70)->integer());
        }
        if (inLayers && g.type() == "LAYER")
            ++listed;
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(counted, listed);
    auto back = load(first);
    ASSERT_TRUE(back);
    ASSERT_TRUE(saveDrawing(*back, second).ok);
    EXPECT_EQ(dxftest::readBytes(first), dxftest::readBytes(second));
}

TEST(Drawing, SaveIntoAMissingFolderFailsAndLeavesNothing) {
    dxftest::ScratchDir dir;
    auto db = makeDrawing();
    const auto target = dir / "fehlt" / "x.dxf";
    const cad::dxf::WriteResult w = saveDrawing(*db, target);
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.message.empty());
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace

namespace {

// An entity list changed by a program may carry the colour after the kind's own items; it is
// still the entity's colour, and nothing of it is kept as unknown data.
TEST(Codec, CommonItemsAfterTheKindsOwnItemsAreTheEntitys) {
    AcDbHatch hatch;
    hatch.appendLoop(AcDbHatch::kExternal, AcGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    cad::TypedValueList list;
    cad::codec::encode(hatch, list);
    list.push_back(cad::TypedValue::int16(62, 40));
    list.push_back(cad::TypedValue::text(8, "Bilanzen"));
    cad::codec::Problems problems;
    ASSERT_TRUE(cad::codec::decode(hatch, list, nullptr, problems));
    EXPECT_EQ(hatch.colorIndex(), 40);
    EXPECT_EQ(hatch.layer(), "Bilanzen");
    EXPECT_TRUE(hatch.unmodelled().empty());
}

}  // namespace
