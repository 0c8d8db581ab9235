// The view of the drawing: colours, hidden surfaces, the stacking of areas in one plane, block
// references, the styles, the picture files and the host's view commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/cad/api/adscodes.h"
#include "platform/cad/api/host.h"
#include "platform/cad/core/block.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/region.h"
#include "platform/cad/core/symboltable.h"
#include "platform/cad/editor/script_frontend.h"
#include "platform/cad/view/canvas_file.h"
#include "platform/cad/view/picture.h"
#include "platform/cad/view/render.h"

namespace {

namespace fs = std::filesystem;
using namespace cad::view;

std::unique_ptr<AcDbFace> square(double x0, double y0, double size, double z, int colour) {
    auto f = std::make_unique<AcDbFace>(AcGePoint3d(x0, y0, z), AcGePoint3d(x0 + size, y0, z),
                                        AcGePoint3d(x0 + size, y0 + size, z),
                                        AcGePoint3d(x0, y0 + size, z));
    f->setColorIndex(colour);
    return f;
}

std::unique_ptr<AcDbRegion> squareRegion(double x0, double y0, double size, double z, int colour) {
    cad::Polygon2d poly;
    poly.outer = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    auto r = std::make_unique<AcDbRegion>(
        cad::PlanarRegion(AcGePlane(AcGePoint3d(0, 0, z), AcGeVector3d::kZAxis), {poly}));
    r->setColorIndex(colour);
    return r;
}

void add(AcDbDatabase& db, std::unique_ptr<AcDbEntity> e) {
    ASSERT_EQ(db.modelSpace()->appendAcDbEntity(std::move(e)), Acad::eOk);
}

// A rendered scene whose pixels can be read where world points land.
class Rendered {
  public:
    Rendered(const AcDbDatabase& db, const ViewOptions& options, int w = 400, int h = 300)
        : scene_(collectModelSpace(db)), frame_(options.direction), place_(scene_, frame_, w, h) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface_);
        drawScene(cr, scene_, options, w, h);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~Rendered() { cairo_surface_destroy(surface_); }

    Rgb at(const AcGePoint3d& p) const {
        const AcGePoint2d c = place_.toCanvas(p);
        return pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    Rgb pixel(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v)};
    }

  private:
    Scene scene_;
    ViewFrame frame_;
    Placement place_;
    cairo_surface_t* surface_;
};

ViewOptions top() {
    return ViewOptions{};
}
ViewOptions from(AcGeVector3d d, Style style = Style::Shaded) {
    ViewOptions o;
    o.direction = d;
    o.style = style;
    return o;
}

const Rgb kWhite{255, 255, 255};

TEST(ColourIndex, StandardTableValues) {
    const struct {
        int index;
        Rgb rgb;
    } cases[] = {
        {1, {255, 0, 0}},     {2, {255, 255, 0}},   {3, {0, 255, 0}},    {5, {0, 0, 255}},
        {7, {0, 0, 0}},       {8, {128, 128, 128}}, {10, {255, 0, 0}},   {11, {255, 127, 127}},
        {12, {204, 0, 0}},    {18, {76, 0, 0}},     {30, {255, 127, 0}}, {150, {0, 127, 255}},
        {210, {255, 0, 255}}, {240, {255, 0, 63}},  {250, {51, 51, 51}}, {256, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourOfIndex(c.index), c.rgb) << c.index;
}

TEST(View, RoofColourWhereTheRoofIsBackgroundElsewhere) {
    AcDbDatabase db;
    add(db, square(0, 0, 20, 0, 8));          // ground
    add(db, squareRegion(5, 5, 10, 6, 150));  // a flat roof, class colour 150
    const Rendered r(db, top());
    EXPECT_EQ(r.at({10, 10, 6}), colourOfIndex(150));
    EXPECT_EQ(r.at({2, 2, 0}), colourOfIndex(8));
    EXPECT_EQ(r.pixel(2, 2), kWhite);
}

TEST(View, NearerFaceHidesTheFartherOneWhateverTheDrawingOrder) {
    AcDbDatabase db;
    add(db, square(0, 0, 10, 5, 1));  // upper, red, drawn first
    add(db, square(0, 0, 10, 0, 5));  // lower, blue
    EXPECT_EQ(Rendered(db, top()).at({5, 5, 5}), colourOfIndex(1));
    EXPECT_EQ(Rendered(db, from({0, 0, -1})).at({5, 5, 0}), colourOfIndex(5));
    // From the side both are edges; from an isometric view the upper one still covers the
    // middle of the lower one.
    const Rgb iso = Rendered(db, from({-1, -1, 1})).at({5, 5, 5});
    EXPECT_GT(iso.r, 0);
    EXPECT_EQ(iso.b, 0);
}

TEST(View, InOnePlaneHatchLiesOverRegionAndRegionOverFace) {
    AcDbDatabase db;
    add(db, square(0, 0, 10, 3, 8));
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(3);
    ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal,
                                AcGePoint3dArray{{2, 2, 3}, {6, 2, 3}, {6, 6, 3}, {2, 6, 3}}),
              Acad::eOk);
    hatch->setColorIndex(5);
    add(db, std::move(hatch));             // the hatch before its region
    add(db, squareRegion(2, 2, 6, 3, 3));  // region, larger than the hatch
    const Rendered r(db, from({-1, -2, 3}));
    const auto full = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) > 0; };
    const Rgb onHatch = r.at({4, 4, 3}), onRegion = r.at({7, 7, 3}), onFace = r.at({9, 1, 3});
    EXPECT_TRUE(full(onHatch) && onHatch.r == 0 && onHatch.g == 0) << int(onHatch.b);
    EXPECT_TRUE(onRegion.r == 0 && onRegion.b == 0 && onRegion.g > 0);
    EXPECT_TRUE(onFace.r == onFace.g && onFace.g == onFace.b && onFace.r > 0);
}

TEST(View, NestedBlockReferencesAreTransformedAndTakeColourByBlock) {
    AcDbDatabase db;
    auto block = [&](const char* name) {
        auto btr = std::make_unique<AcDbBlockTableRecord>();
        btr->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(db.table("BLOCK_RECORD")->add(id, std::move(btr)), Acad::eOk);
        return AcDbBlockTableRecord::cast(db.objectAt(id));
    };
    AcDbBlockTableRecord* inner = block("INNEN");
    inner->appendAcDbEntity(square(0, 0, 1, 0, kColorByBlock));
    AcDbBlockTableRecord* outer = block("AUSSEN");
    auto innerRef = std::make_unique<AcDbBlockReference>(AcGePoint3d(1, 0, 0), inner->objectId());
    innerRef->setColorIndex(kColorByBlock);
    outer->appendAcDbEntity(std::move(innerRef));
    auto ref = std::make_unique<AcDbBlockReference>(AcGePoint3d(10, 10, 0), outer->objectId());
    ref->setScaleFactors(AcGeVector3d(2, 2, 2));
    ref->setColorIndex(3);
    add(db, std::move(ref));
    add(db, square(0, 0, 1, 0, 8));  // a second thing so that the view has extent
    const Rendered r(db, top());
    // The unit square lands at (1, 0) in AUSSEN, scaled by 2 and moved to (10, 10): 12..14.
    EXPECT_EQ(r.at({13, 11, 0}), colourOfIndex(3));
    EXPECT_EQ(r.at({11, 11, 0}), kWhite);
}

TEST(View, WireframeShowsEdgesAndHidesWhatLiesBehind) {
    AcDbDatabase db;
    add(db, square(0, 0, 10, 0, 1));
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(-2, 5, -1), AcGePoint3d(12, 5, -1));
    line->setColorIndex(5);
    add(db, std::move(line));
    const Rendered r(db, from({0, 0, 1}, Style::Wireframe));
    EXPECT_EQ(r.at({5, 2, 0}), kWhite);      // inside: the background colour
    EXPECT_EQ(r.at({5, 5, 0}), kWhite);      // the line below the face is hidden
    const Rgb beside = r.at({-1.5, 5, -1});  // beside it the line shows (anti-aliased)
    EXPECT_TRUE(beside.b == 255 && beside.r < 160 && beside.r == beside.g) << int(beside.r);
    EXPECT_GT(r.at({0, 5, 0}).r, 100);  // the edge in the face's colour
}

class ViewFiles : public ::testing::Test {
  protected:
    ViewFiles() {
        dir_ = fs::temp_directory_path() / ("heliaris_view_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    ~ViewFiles() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string head(const fs::path& p, std::size_t n) {
        std::ifstream in(p, std::ios::binary);
        std::string s(n, '\0');
        in.read(s.data(), static_cast<std::streamsize>(n));
        s.resize(static_cast<std::size_t>(in.gcount()));
        return s;
    }
    fs::path dir_;
};

TEST_F(ViewFiles, PictureFormatsByExtension) {
    AcDbDatabase db;
    add(db, square(0, 0, 10, 0, 1));
    ViewOptions o = top();
    ASSERT_TRUE(writeViewPicture(db, dir_ / "a.PNG", o, 320, 200).ok);
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ / "a.PNG").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 320);
    EXPECT_EQ(cairo_image_surface_get_height(png), 200);
    cairo_surface_destroy(png);
    ASSERT_TRUE(writeViewPicture(db, dir_ / "a.svg", o).ok);
    EXPECT_NE(head(dir_ / "a.svg", 200).find("<svg"), std::string::npos);
    ASSERT_TRUE(writeViewPicture(db, dir_ / "a.pdf", o).ok);
    EXPECT_EQ(head(dir_ / "a.pdf", 5), "%PDF-");
    const text::FileResult bad = writeViewPicture(db, dir_ / "a.bmp", o);
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(fs::exists(dir_ / "a.bmp"));
    EXPECT_FALSE(writeViewPicture(db, dir_ / "kein Ordner" / "a.png", o).ok);
}

TEST_F(ViewFiles, HostCommandsSetTheViewAndWriteThePicture) {
    std::ostringstream transcript;
    cad::script::Run run(
        cad::script::Script::fromText("VPOINT\nSWiso\n"
                                      "BILD\n\nDrahtmodell\n300,150\n" +
                                      (dir_ / "b.png").string() + "\n"));
    cad::editor::ScriptFrontEnd fe(run, transcript);
    cad::editor::Session session;
    session.setFrontEnd(&fe);
    cad::api::Host host(session);
    session.newDrawing();
    add(session.document()->database(), square(0, 0, 10, 0, 1));
    session.commands().commandLoop();
    const AcGeVector3d dir = currentViewDirection(*session.document());
    EXPECT_EQ(dir, AcGeVector3d(-1, -1, 1));
    const std::string t = transcript.str();
    EXPECT_NE(t.find("Bild geschrieben: " + (dir_ / "b.png").string()), std::string::npos) << t;
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ / "b.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 300);
    EXPECT_EQ(cairo_image_surface_get_height(png), 150);
    cairo_surface_destroy(png);
    host.shutdown();
    session.setFrontEnd(nullptr);
}

TEST_F(ViewFiles, HostCommandsRefuseWhatTheyCannotTake) {
    std::ostringstream transcript;
    cad::script::Run run(cad::script::Script::fromText(""));
    cad::editor::ScriptFrontEnd fe(run, transcript);
    cad::editor::Session session;
    session.setFrontEnd(&fe);
    cad::api::Host host(session);
    session.newDrawing();
    add(session.document()->database(), square(0, 0, 10, 0, 1));
    using cad::editor::Token;
    const std::string missing = (dir_ / "fehlt" / "a.png").string();
    const struct {
        std::vector<Token> tokens;
        const char* message;
    } cases[] = {
        {{Token{std::string("BILD")}, Token{std::string("Bunt")}},
         "Ungültiges Optionsschlüsselwort."},
        {{Token{std::string("BILD")}, Token{}, Token{std::string("Rot")}},
         "Ungültiges Optionsschlüsselwort."},
        {{Token{std::string("BILD")}, Token{}, Token{}, Token{std::string("0,50")}},
         "Breite und Höhe als ganze Zahlen von 16 bis 10000 erwartet."},
        {{Token{std::string("BILD")}, Token{}, Token{}, Token{std::string("300.5,50")}},
         "Breite und Höhe als ganze Zahlen von 16 bis 10000 erwartet."},
        {{Token{std::string("BILD")}, Token{}, Token{}, Token{}, Token{std::string("a.gif")}},
         "Dateiendung .png, .svg oder .pdf erwartet."},
        {{Token{std::string("BILD")}, Token{}, Token{}, Token{}, Token{missing}},
         "Bild kann nicht geschrieben werden"},
        {{Token{std::string("VPOINT")}, Token{std::string("0,0,0")}},
         "Ansichtspunkt oder Optionsschlüsselwort erforderlich."},
    };
    for (const auto& c : cases) {
        transcript.str("");
        EXPECT_EQ(session.commands().runList(c.tokens), RTERROR) << c.message;
        EXPECT_NE(transcript.str().find(c.message), std::string::npos) << transcript.str();
    }
    EXPECT_FALSE(fs::exists(dir_ / "a.gif"));
    EXPECT_EQ(currentViewDirection(*session.document()), AcGeVector3d(0, 0, 1));
    host.shutdown();
    session.setFrontEnd(nullptr);
}

}  // namespace
