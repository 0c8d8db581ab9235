// Two houses made by a script of the host program with the module loaded, the drawing saved
// and read back: our reader and ezdxf's audit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "face_reading.h"
#include "platform/cad/dxf/drawing_io.h"
#include "tests/platform/cad/dxf/ezdxf_harness.h"

namespace {

namespace fs = std::filesystem;
using buildingtest::FaceSeen;
using buildingtest::facesIn;
using buildingtest::samePoint;

dxftest::ToolRun runHost(const fs::path& home, const fs::path& saved) {
    const fs::path script =
        fs::path(HELIARIS_SOURCE_DIR) / "tests/heliaris/building/two_houses.scr";
    return dxftest::runCommand(std::string(HOST_PROGRAM) + " --home " + home.string() +
                               " --script " + script.string() + " --save " + saved.string());
}

TEST(TwoHouses, MadeBySaveAndReadBackWhole) {
    const dxftest::ScratchDir dir;
    const fs::path saved = dir / "zwei_haeuser.dxf";
    const dxftest::ToolRun o = runHost(dir / "home", saved);
    ASSERT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("Heliaris: einfaches Gebäude erstellen"), std::string::npos)
        << o.output;

    const cad::dxf::LoadResult r = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(r.ok()) << r.errorMessage();
    const AcDbDatabase& db = *r.db;
    // Model space: the eight faces of the gable house and the insert of the other one.
    const std::vector<FaceSeen> direct = facesIn(db, *db.modelSpace());
    ASSERT_EQ(direct.size(), 8u);
    EXPECT_TRUE(samePoint(direct[5].corners[1], AcGePoint3d(3, 0, 6)));
    EXPECT_TRUE(samePoint(direct[6].corners[2], AcGePoint3d(3, 10, 6)));
    EXPECT_EQ(direct[7].layer, "Dach Heliaris-Geb");
    EXPECT_EQ(direct[7].colour, 1);
    EXPECT_EQ(direct[2].flags, 8);

    const AcDbBlockReference* insert = nullptr;
    for (const AcDbObjectId& id : db.modelSpace()->entityIds())
        if (const auto* ref = AcDbBlockReference::cast(db.objectAt(id)))
            insert = ref;
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(samePoint(insert->position(), AcGePoint3d(0, -20, 0)));
    const auto* block = AcDbBlockTableRecord::cast(db.objectAt(insert->blockTableRecord()));
    ASSERT_NE(block, nullptr);
    const std::vector<FaceSeen> pult = facesIn(db, *block);
    ASSERT_EQ(pult.size(), 5u);
    // Relative to its insertion point: the P0–P1 wall 9 high, the opposite one 3.
    EXPECT_TRUE(samePoint(pult[0].corners[2], AcGePoint3d(0, 10, 9)));
    EXPECT_TRUE(samePoint(pult[4].corners[2], AcGePoint3d(6, 10, 3)));
    EXPECT_EQ(pult[4].layer, "Dach Heliaris-Geb");

    HELIARIS_REQUIRE_EZDXF();
    const dxftest::ToolRun audit = dxftest::runTool({"audit", saved.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
}

}  // namespace
