// The whole workflow through the host program: the example script selects the roof faces of a
// small drawing by layer, computes a one-day balance, shows it hatched; the saved drawing holds
// the balance regions with their result data and the hatches, and the protocol lies beside the
// drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "heliaris/settings/drawing_names.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/region.h"
#include "platform/cad/dxf/drawing_io.h"
#include "tests/platform/cad/dxf/ezdxf_harness.h"

namespace {

namespace fs = std::filesystem;

void addFace(AcDbDatabase& db, const char* layer, const AcGePoint3d& a, const AcGePoint3d& b,
             const AcGePoint3d& c, const AcGePoint3d& d) {
    auto face = std::make_unique<AcDbFace>(a, b, c, d);
    face->setLayer(layer);
    db.modelSpace()->appendAcDbEntity(std::move(face));
}

// Ground, a gable house with its ridge along x and a taller block to its south.
void writeDrawing(const fs::path& path) {
    AcDbDatabase db;
    for (const char* layer : {"Gelände", "Wände", "Dachflächen"})
        db.ensureLayer(layer);
    addFace(db, "Gelände", {-10, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-10, 20, 0});
    addFace(db, "Wände", {0, 0, 0}, {8, 0, 0}, {8, 0, 4}, {0, 0, 4});
    addFace(db, "Wände", {8, 6, 0}, {0, 6, 0}, {0, 6, 4}, {8, 6, 4});
    addFace(db, "Dachflächen", {0, 0, 4}, {8, 0, 4}, {8, 3, 6}, {0, 3, 6});
    addFace(db, "Dachflächen", {8, 6, 4}, {0, 6, 4}, {0, 3, 6}, {8, 3, 6});
    addFace(db, "Wände", {0, -6, 0}, {8, -6, 0}, {8, -6, 18}, {0, -6, 18});
    const cad::dxf::WriteResult written = cad::dxf::saveDrawing(db, path);
    ASSERT_TRUE(written.ok) << written.message;
}

dxftest::ToolRun runHost(const std::string& args) {
    return dxftest::runCommand(std::string(HOST_PROGRAM) + " " + args);
}

TEST(MainWorkflow, ExampleScriptBalancesTheRoofsOfASmallDrawing) {
    const dxftest::ScratchDir dir;
    const fs::path drawing = dir / "klein.dxf";
    writeDrawing(drawing);
    const fs::path script = fs::path(HELIARIS_SOURCE_DIR) / "examples/siedlung.scr";
    const fs::path saved = dir / "klein_bilanz.dxf";
    const dxftest::ToolRun o =
        runHost("--home " + (dir / "home").string() + " --script " + script.string() + " --save " +
                saved.string() + " " + drawing.string());
    ASSERT_EQ(o.exitCode, 0) << o.output;

    const cad::dxf::LoadResult r = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(r.ok()) << r.errorMessage();
    const AcDbDatabase& db = *r.db;
    int regions = 0, hatches = 0;
    double sunshine = 0.0;
    for (const AcDbObjectId& id : db.modelSpace()->entityIds()) {
        const auto* entity = AcDbEntity::cast(db.objectAt(id));
        if (!entity || entity->layer() != heliaris::kBilanzLayer)
            continue;
        if (AcDbRegion::cast(entity)) {
            ++regions;
            const cad::TypedValueList* data = entity->xdataFor(heliaris::kAppSonneUndEnergie);
            ASSERT_NE(data, nullptr);
            EXPECT_NE(entity->xdataFor(heliaris::kAppReferenz), nullptr);
            for (const cad::TypedValue& item : *data)
                if (item.code == 1040 && item.asReal())
                    sunshine = std::max(sunshine, *item.asReal());
        } else if (AcDbHatch::cast(entity)) {
            ++hatches;
        }
    }
    // Both roof slopes, the south one partly shaded by the block in front of it.
    EXPECT_GE(regions, 3) << o.output;
    EXPECT_EQ(hatches, regions);
    // A June day in Berlin: more than twelve hours of sun on the best piece.
    EXPECT_GT(sunshine, 12.0);
    EXPECT_LT(sunshine, 17.0);

    int protocols = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
        if (e.path().extension() == ".hxj" && e.path().stem().string().rfind("klein", 0) == 0 &&
            fs::file_size(e.path()) > 0)
            ++protocols;
    EXPECT_EQ(protocols, 1) << o.output;

    HELIARIS_REQUIRE_EZDXF();
    const dxftest::ToolRun audit = dxftest::runTool({"audit", saved.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
}

}  // namespace
