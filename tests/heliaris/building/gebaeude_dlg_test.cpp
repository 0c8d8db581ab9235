// The building dialog in a host session: INI section, roof buttons, creation directly and as a
// block, the refusal, the point pick.
#include "heliaris/building/gebaeude_dlg.h"

#include <fstream>

#include "face_reading.h"
#include "heliaris/building/building_command.h"
#include "heliaris/settings/ini_file.h"
#include "platform/ui/frontend.h"
#include "tests/heliaris/host/host_session.h"

using namespace heliaris::building;
using buildingtest::FaceSeen;
using buildingtest::facesIn;
using buildingtest::samePoint;

namespace {

const std::filesystem::path kBrax = std::filesystem::path(HX_BIN_DIR) / "brax.arx";

class BuildingDialog : public HostSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(load(kBrax));
        ui::useScriptedFrontEnd(run_, transcript_);
        AfxSetResourceHandle(&resources_);
        ini_ = temp_.path / "home" / "Heliaris.ini";
        ASSERT_TRUE(addBuildingTemplates(resources_));
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        ui::useFrontEnd(nullptr);
    }

    // Runs the dialog with the script's dialog actions and command-line answers.
    void runDialog(const std::string& script) {
        run_ = cad::script::Run(cad::script::Script::fromText(script, "test"));
        dialog_.RunModal();
        EXPECT_FALSE(run_.failed()) << run_.failure() << "\n" << transcript();
        EXPECT_TRUE(run_.script().atEnd()) << transcript();
    }
    std::vector<FaceSeen> modelFaces() {
        return facesIn(doc().database(), *doc().database().modelSpace());
    }
    std::string iniValue(const char* key) {
        const heliaris::IniFile ini(ini_.string());
        return ini.ReadString("Gebaeude", key);
    }

    TempFolder temp_;
    ScopedEnv home_{"HELIARIS_HOME", (temp_.path / "home").c_str()};
    ui::ResourceModule resources_{"Heliaris15.arx"};
    std::filesystem::path ini_;
    CGebaeudeDlg dialog_;
};

TEST_F(BuildingDialog, GableHouseMadeDirectlyAndTheDialogStaysOpen) {
    runDialog(
        "@check \"als Block &einfügen\" off\n"
        "@click \"&Anwenden\"\n"
        "@set \"&X =\" 20\n"
        "@click \"&Anwenden\"\n"
        "@click \"&Schließen\"\n");
    const std::vector<FaceSeen> faces = modelFaces();
    ASSERT_EQ(faces.size(), 16u);
    // The seeded INI file: L 10, B 6, azimuth 0, Satteldach, T 3, F 6 at (0, 0, 0).
    const char* layers[] = {"Wand", "Wand", "Wand", "Wand", "Wand", "Wand", "Dach", "Dach"};
    const int flags[] = {0, 2, 8, 0, 2, 8, 0, 0};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faces[i].layer, std::string(layers[i % 8]) + " Heliaris-Geb") << i;
        EXPECT_EQ(faces[i].colour, i % 8 < 6 ? 2 : 1) << i;
        EXPECT_EQ(faces[i].flags, flags[i % 8]) << i;
    }
    EXPECT_TRUE(samePoint(faces[5].corners[1], AcGePoint3d(3, 0, 6)));
    EXPECT_TRUE(samePoint(faces[8 + 5].corners[1], AcGePoint3d(23, 0, 6)));
    EXPECT_TRUE(contains(transcript(), "[Dialog] Heliaris: Gebäude erstellen"));
    // Stored before each creation.
    EXPECT_EQ(iniValue("X"), "20");
    EXPECT_EQ(iniValue("alsBlock"), "0");
    EXPECT_NE(doc().database().layer("Dach Heliaris-Geb"), nullptr);
}

TEST_F(BuildingDialog, BlockFacesRelativeToP0AndOneInsertOnTheCurrentLayer) {
    setVar("CLAYER", std::string("0"));
    runDialog(
        "@set \"&X =\" 5\n@set \"&Y =\" 7\n@set \"&Z =\" 1\n"
        "@click \"&Anwenden\"\n@click \"&Schließen\"\n");
    const AcDbDatabase& db = doc().database();
    const std::vector<AcDbObjectId> ids = db.modelSpace()->entityIds();
    ASSERT_EQ(ids.size(), 1u);
    const auto* insert = AcDbBlockReference::cast(db.objectAt(ids[0]));
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(samePoint(insert->position(), AcGePoint3d(5, 7, 1)));
    EXPECT_EQ(insert->layer(), "0");
    const auto* block = AcDbBlockTableRecord::cast(db.objectAt(insert->blockTableRecord()));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getName().substr(0, 2), "*U");
    const std::vector<FaceSeen> faces = facesIn(db, *block);
    ASSERT_EQ(faces.size(), 8u);
    EXPECT_TRUE(samePoint(faces[0].corners[0], AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(samePoint(faces[5].corners[1], AcGePoint3d(3, 0, 6)));
    EXPECT_TRUE(samePoint(faces[6].corners[2], AcGePoint3d(3, 10, 6)));
    EXPECT_EQ(faces[6].layer, "Dach Heliaris-Geb");
}

TEST_F(BuildingDialog, MonoPitchWithRidgeLeftAtAzimuth90) {
    runDialog(
        "@check \"als Block &einfügen\" off\n"
        "@click \"P&ultdach\"\n@click \"First links\"\n"
        "@set \"Azi&mut:\" 90\n@set \"&Firsthöhe:\" 5\n"
        "@click \"&Anwenden\"\n@click \"&Schließen\"\n");
    const std::vector<FaceSeen> faces = modelFaces();
    ASSERT_EQ(faces.size(), 5u);
    // Length along +X, width along -Y; the P0–P1 wall 5 high, the opposite wall 3.
    EXPECT_TRUE(samePoint(faces[0].corners[1], AcGePoint3d(10, 0, 0)));
    EXPECT_TRUE(samePoint(faces[0].corners[2], AcGePoint3d(10, 0, 5)));
    EXPECT_TRUE(samePoint(faces[2].corners[2], AcGePoint3d(0, -6, 3)));
    EXPECT_EQ(faces[4].layer, "Dach Heliaris-Geb");
    EXPECT_EQ(iniValue("Dachform"), "0");
    EXPECT_EQ(iniValue("Azimut"), "90");
}

TEST_F(BuildingDialog, RidgeSideButtonsFollowTheRoofForm) {
    run_ = cad::script::Run(cad::script::Script::fromText("@click \"First links\"\n", "test"));
    dialog_.RunModal();
    EXPECT_TRUE(contains(run_.failure(), "ist gesperrt")) << run_.failure();

    runDialog(
        "@click \"P&ultdach\"\n@click \"First links\"\n@click \"Sattel&dach\"\n"
        "@click \"&Schließen\"\n");
    run_ = cad::script::Run(cad::script::Script::fromText("@click \"First rechts\"\n", "test"));
    dialog_.RunModal();
    EXPECT_TRUE(contains(run_.failure(), "ist gesperrt")) << run_.failure();
}

TEST_F(BuildingDialog, ZeroLengthOrNonNumberIsRefusedAndNothingIsMade) {
    runDialog(
        "@set \"&Länge:\" 0\n@click \"&Anwenden\"\n"
        "@set \"&Länge:\" zehn\n@click \"&Anwenden\"\n"
        "@click 1\n@set \"&Länge:\" 10\n@click \"&Schließen\"\n");
    EXPECT_TRUE(modelFaces().empty());
    EXPECT_TRUE(doc().database().modelSpace()->entityIds().empty());
    EXPECT_TRUE(contains(transcript(), std::string("Heliaris] ") + kKeinGebaeude)) << transcript();
    EXPECT_TRUE(contains(transcript(), "Bitte geben Sie eine Zahl ein."));
}

TEST_F(BuildingDialog, PointPickTakesThePointAndAnEmptyAnswerKeepsThePrevious) {
    runDialog(
        "@click \"&Punkt wählen >>\"\n"
        "4,5,6\n"
        "@click \"&Punkt wählen >>\"\n"
        "\n"
        "@check \"als Block &einfügen\" off\n"
        "@click \"&Anwenden\"\n@click \"&Schließen\"\n");
    EXPECT_TRUE(contains(transcript(), "Einfügepunkt wählen:"));
    const std::vector<FaceSeen> faces = modelFaces();
    ASSERT_EQ(faces.size(), 8u);
    EXPECT_TRUE(samePoint(faces[0].corners[0], AcGePoint3d(4, 5, 6)));
    EXPECT_EQ(iniValue("X"), "4");
    EXPECT_EQ(iniValue("Z"), "6");
}

TEST_F(BuildingDialog, OpeningReadsTheIniSectionAndMissingKeysReadAsZero) {
    {
        std::filesystem::create_directories(ini_.parent_path());
        std::ofstream out(ini_);
        out << "[Gebaeude]\nLaenge=12.5\nBreite=4\nFirst=7\nalsBlock=0\n";
    }
    runDialog("@click \"&Anwenden\"\n@click \"&Schließen\"\n");
    const std::vector<FaceSeen> faces = modelFaces();
    // No "Dachform": a Pultdach; no "Trauf": the ridge-right wall at 0, the other at F.
    ASSERT_EQ(faces.size(), 5u);
    EXPECT_TRUE(samePoint(faces[0].corners[1], AcGePoint3d(0, 12.5, 0)));
    EXPECT_TRUE(samePoint(faces[2].corners[2], AcGePoint3d(4, 0, 7)));
}

}  // namespace
