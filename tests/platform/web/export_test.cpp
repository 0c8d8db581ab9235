// The drawing as the page draws it, the host palette, and the folder a page cannot leave.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/region.h"
#include "platform/web/drawing_export.h"
#include "platform/web/paths.h"

namespace {

namespace fs = std::filesystem;

const web::Json* byHandle(const web::Json& entities, const std::string& handle) {
    for (const web::Json& e : entities)
        if (e["h"] == handle)
            return &e;
    return nullptr;
}

}  // namespace

TEST(WebPalette, StandardColours) {
    struct Case {
        int index;
        std::array<int, 3> rgb;
    };
    // The host's palette: the fixed colours, the hue wheel in full and pale shades, the greys.
    const Case cases[] = {
        {1, {255, 0, 0}},       {2, {255, 255, 0}},     {3, {0, 255, 0}},
        {5, {0, 0, 255}},       {7, {255, 255, 255}},   {8, {128, 128, 128}},
        {9, {192, 192, 192}},   {10, {255, 0, 0}},      {11, {255, 127, 127}},
        {12, {204, 0, 0}},      {14, {153, 0, 0}},      {16, {127, 0, 0}},
        {18, {76, 0, 0}},       {20, {255, 63, 0}},     {21, {255, 159, 127}},
        {23, {204, 127, 102}},  {26, {127, 31, 0}},     {30, {255, 127, 0}},
        {50, {255, 255, 0}},    {80, {63, 255, 0}},     {150, {0, 127, 255}},
        {160, {0, 63, 255}},    {170, {0, 0, 255}},     {180, {63, 0, 255}},
        {190, {127, 0, 255}},   {200, {191, 0, 255}},   {210, {255, 0, 255}},
        {220, {255, 0, 191}},   {230, {255, 0, 127}},   {240, {255, 0, 63}},
        {250, {51, 51, 51}},    {255, {255, 255, 255}}, {0, {255, 255, 255}},
        {256, {255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::paletteColour(c.index), c.rgb) << c.index;
}

TEST(WebExport, VisibleEntitiesWithTheirColoursAndValues) {
    AcDbDatabase db;
    db.ensureLayer("Dach");
    db.layer("Dach")->setColorIndex(3);
    db.ensureLayer("Aus");
    db.layer("Aus")->setIsOff(true);

    AcDbObjectId faceId;
    auto face = std::make_unique<AcDbFace>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0),
                                           AcGePoint3d(10, 5, 3), AcGePoint3d(0, 5, 3));
    face->setLayer("Dach");
    db.modelSpace()->appendAcDbEntity(faceId, std::move(face));

    // A triangle given as a face repeats its third corner.
    AcDbObjectId triangleId;
    db.modelSpace()->appendAcDbEntity(
        triangleId, std::make_unique<AcDbFace>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0),
                                               AcGePoint3d(0, 1, 0.123456789)));

    // A square region with a square hole, coloured by class and carrying results.
    cad::Polygon2d square{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}}};
    auto region = std::make_unique<AcDbRegion>(
        cad::PlanarRegion(AcGePlane(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1)), {square}));
    region->setColorIndex(150);
    region->setXdata("QENT_Heliaris_Sonne_und_Energie",
                     {cad::TypedValue::point(1010, {1, 0, 0}), cad::TypedValue::real(1040, 7.5),
                      cad::TypedValue::real(1041, 3.25), cad::TypedValue::real(1042, 1.5)});
    AcDbObjectId regionId;
    db.modelSpace()->appendAcDbEntity(regionId, std::move(region));

    AcDbObjectId hiddenId;
    auto hidden = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    hidden->setVisibility(AcDb::kInvisible);
    db.modelSpace()->appendAcDbEntity(hiddenId, std::move(hidden));
    AcDbObjectId offId;
    auto off = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    off->setLayer("Aus");
    db.modelSpace()->appendAcDbEntity(offId, std::move(off));
    AcDbObjectId lineId;
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3));
    line->setColorIndex(1);
    db.modelSpace()->appendAcDbEntity(lineId, std::move(line));

    const web::Json out = web::exportDrawing(db);
    ASSERT_EQ(out.size(), 4u) << out.dump(1);
    EXPECT_FALSE(byHandle(out, hiddenId.handle().text()));
    EXPECT_FALSE(byHandle(out, offId.handle().text()));

    const web::Json& f = *byHandle(out, faceId.handle().text());
    EXPECT_EQ(f["kind"], "face");
    EXPECT_EQ(f["layer"], "Dach");
    EXPECT_EQ(f["aci"], 3);  // by layer
    EXPECT_EQ(f["rgb"], "#00ff00");
    EXPECT_EQ(f["polys"][0]["outer"], web::Json::parse("[0,0,0, 10,0,0, 10,5,3, 0,5,3]"));

    const web::Json& t = *byHandle(out, triangleId.handle().text());
    EXPECT_EQ(t["polys"][0]["outer"].size(), 9u);
    EXPECT_DOUBLE_EQ(t["polys"][0]["outer"][8].get<double>(), 0.1235);  // 0.1 mm
    EXPECT_EQ(t["aci"], 7);                                             // layer 0

    const web::Json& r = *byHandle(out, regionId.handle().text());
    EXPECT_EQ(r["kind"], "region");
    EXPECT_EQ(r["rgb"], "#007fff");
    ASSERT_EQ(r["polys"].size(), 1u);
    EXPECT_EQ(r["polys"][0]["outer"].size(), 12u);
    ASSERT_EQ(r["polys"][0]["holes"].size(), 1u);
    for (std::size_t i = 2; i < 12; i += 3)
        EXPECT_EQ(r["polys"][0]["outer"][i], 1.0);
    EXPECT_EQ(r["xdata"]["QENT_Heliaris_Sonne_und_Energie"],
              web::Json::parse("[[1040, 7.5], [1041, 3.25], [1042, 1.5]]"));

    const web::Json& l = *byHandle(out, lineId.handle().text());
    EXPECT_EQ(l["lines"], web::Json::parse("[0,0,0, 1,2,3]"));
    EXPECT_EQ(l["rgb"], "#ff0000");
}

TEST(WebExport, SolidHatchFromItsRegion) {
    AcDbDatabase db;
    const cad::Polygon2d square{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}};
    // A vertical region (the plane x = 5) and the hatch made from it.
    const AcDbRegion region(cad::PlanarRegion(
        AcGePlane(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1)), {square}));
    auto hatch = std::make_unique<AcDbHatch>();
    ASSERT_EQ(hatch->appendLoopsFrom(region), Acad::eOk);
    hatch->setColorIndex(10);
    db.modelSpace()->appendAcDbEntity(std::move(hatch));
    const web::Json out = web::exportDrawing(db);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["kind"], "hatch");
    const web::Json& outer = out[0]["polys"][0]["outer"];
    ASSERT_EQ(outer.size(), 12u);
    for (std::size_t i = 0; i < 12; i += 3)
        EXPECT_NEAR(outer[i].get<double>(), 5.0, 1e-9) << outer.dump();
}

TEST(WebPaths, NamesFromAPageStayInTheFolder) {
    const fs::path root =
        fs::temp_directory_path() / ("heliaris_paths_" + std::to_string(getpid()));
    fs::create_directories(root / "sub");
    fs::create_directories(root.string() + "-daneben");
    std::ofstream(root / "a.txt") << "a";
    fs::create_symlink(fs::temp_directory_path(), root / "raus");
    fs::create_symlink(root / "sub", root / "hinein");
    struct Case {
        std::string name;
        bool inside;
    };
    const Case cases[] = {
        {"", true},
        {"a.txt", true},
        {"sub/neu.hxp", true},
        {"./a.txt", true},
        {"sub//b.txt", true},
        {"hinein/c.txt", true},
        {"../a.txt", false},
        {"sub/../../a", false},
        {"/etc/passwd", false},
        {"raus/x", false},
        {"..", false},
        {std::string("a\0b", 3), false},
        {"../" + root.filename().string() + "-daneben/x", false},
    };
    for (const Case& c : cases) {
        const std::optional<fs::path> p = web::pathInside(root, c.name);
        EXPECT_EQ(p.has_value(), c.inside) << c.name;
        if (p) {
            EXPECT_EQ(p->string().rfind(root.string(), 0), 0u) << *p;
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::remove_all(root.string() + "-daneben", ec);
}
