// The legend: its header lines and class labels, the block built in a host session, one legend
// per drawing, and a saved legend read back and opened by ezdxf.
#include "heliaris/presentation/legend.h"
#include "../../platform/cad/dxf/ezdxf_harness.h"
#include "balance_fixture.h"
#include "heliaris/presentation/legend_texts.h"
#include "platform/cad/core/block.h"
#include "platform/cad/dxf/drawing_io.h"

using namespace heliaris;
using namespace heliaris::presentation;

namespace {

LegendData manyDays() {
    LegendData d;
    d.zeit.Berechnungszeitraum = 2;
    d.zeit.BeginnTag = 1;
    d.zeit.BeginnMonat = 5;
    d.zeit.BeginnStunde = 6;
    d.zeit.BeginnMinute = 0;
    d.zeit.EndeTag = 30;
    d.zeit.EndeMonat = 9;
    d.zeit.EndeStunde = 20;
    d.zeit.EndeMinute = 45;
    d.ort = {"Zürich", 8.55, 47.37};
    d.wetter = {0.15, 1, 0, false};
    d.max = {10.0, 600.0, 150.0, 30};
    return d;
}

TEST(LegendTexts, HeaderOfAManyDayBalance) {
    const std::array<std::string, 6> h = legendHeader(manyDays());
    EXPECT_EQ(h[0], "Legende zur Sonnenbilanz:");
    EXPECT_EQ(h[1], "Ort: Zürich (Länge:   8.55, Breite: 47.37)");
    EXPECT_EQ(h[2], "Berechnung vom 01.05. 06:00 Uhr bis 30.09. 20:45 Uhr");
    EXPECT_EQ(h[3], "Wetter: Trübung = 0.15        Bewölkung = 0/8");
    EXPECT_EQ(h[4], "Sonnenscheindauer = 10:00 h an 30 Tagen. (ohne Bewölkungseinfluß)");
    EXPECT_EQ(h[5], "Größter erreichter Energiewert = 750.000 kWh/m²");
    EXPECT_EQ(legendMText(h[0]), "{\\fArial|b0|i0|c0|p0;Legende zur Sonnenbilanz:}");
}

TEST(LegendTexts, OneDayFromFivePastSevenToHalfPastSeven) {
    LegendData d = manyDays();
    d.zeit.Berechnungszeitraum = 1;
    d.zeit.BeginnTag = 21;
    d.zeit.BeginnMonat = 6;
    d.zeit.BeginnStunde = 7;
    d.zeit.BeginnMinute = 5;
    d.zeit.EndeStunde = 19;
    d.zeit.EndeMinute = 30;
    d.max.Tage = 1;
    const std::array<std::string, 6> h = legendHeader(d);
    EXPECT_EQ(h[2], "Berechnung vom 21.06. von 07:05 Uhr bis 19:30 Uhr");
    EXPECT_EQ(h[4], "Sonnenscheindauer = 10:00 h an 1 Tag. (ohne Bewölkungseinfluß)");
}

TEST(LegendTexts, SnapshotLabelsAreAllZero) {
    LegendData d = manyDays();
    d.zeit.Berechnungszeitraum = 0;
    d.max = {0.0, 0.8, 0.1, 0};
    EXPECT_EQ(legendHeader(d)[4], "Momentaufnahme (ohne Bewölkungseinfluß)");
    const std::array<std::string, 11> labels = legendLabels(d);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(labels[static_cast<std::size_t>(r)], "bis 0:00 h") << r;
    EXPECT_EQ(labels[10], "0 h");
}

TEST(LegendTexts, IrradiationLabelsFromDirectPlusDiffuse) {
    LegendData d = manyDays();
    d.art = Strahlungsbilanz;
    const std::array<std::string, 11> labels = legendLabels(d);
    EXPECT_EQ(legendHeader(d)[0], "Legende zur Strahlungsbilanz:");
    EXPECT_EQ(labels[0], "bis 750.000 kWh/m²");
    EXPECT_EQ(labels[5], "bis 375.000 kWh/m²");
    EXPECT_EQ(labels[9], "bis 75.000 kWh/m²");
    EXPECT_EQ(labels[10], "0 kWh/m²");
}

TEST(LegendTexts, CloudsCountingForTheSunshineHalveIt) {
    LegendData d = manyDays();
    d.wetter.Wolken = 4;
    d.wetter.WolkenBeiSonne = true;
    EXPECT_EQ(legendHeader(d)[4],
              "Sonnenscheindauer = 5:00 h an 30 Tagen. (mit Bewölkungseinfluß)");
    EXPECT_EQ(legendHeader(d)[3], "Wetter: Trübung = 0.15        Bewölkung = 4/8");
    const std::array<std::string, 11> labels = legendLabels(d);
    EXPECT_EQ(labels[0], "bis 5:00 h");
    EXPECT_EQ(labels[1], "bis 4:30 h");
    EXPECT_EQ(labels[9], "bis 0:30 h");
}

class Legend : public BalancedDrawing {
  protected:
    // Runs the legend with the script's input.
    bool insert(const std::string& lines) {
        script(lines);
        const bool done = insertLegend();
        EXPECT_FALSE(run_.failed()) << run_.failure() << "\n" << transcript();
        return done;
    }
    std::size_t blockEntities() {
        AcDbObjectPointer<AcDbBlockTable> table(db().blockTableId(), AcDb::kForRead);
        AcDbObjectId id;
        if (!table || table->getAt(kLegendenBlock, id) != Acad::eOk)
            return 0;
        AcDbObjectPointer<AcDbBlockTableRecord> block(id, AcDb::kForRead);
        return block ? block->entityIds().size() : 0;
    }
};

TEST_F(Legend, ASecondLegendLeavesOneBlockAndOneInsert) {
    addRegion({10.0, 1.0, 1.0});
    storeRecords(10.0, 5.0, 5.0, 10);
    ASSERT_TRUE(insert("3,4\n"));
    EXPECT_TRUE(contains(transcript(), "Heliaris: füge Legende ein")) << transcript();
    ASSERT_TRUE(insert("\n"));
    EXPECT_TRUE(legendBlockExists());
    // Six header lines, eleven boxes with their labels, the frame and two lines.
    EXPECT_EQ(blockEntities(), 6u + 22u + 3u);
    const std::vector<AcDbObjectId> inserts = entitiesOf("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    AcDbEntityPointer ref(inserts[0], AcDb::kForRead);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->layer(), "HELIARIS Legende");
    EXPECT_EQ(textVar("CLAYER"), "0");  // the current layer is back
}

TEST_F(Legend, WithoutBalanceNothingIsChanged) {
    script("");
    EXPECT_FALSE(insertLegend());
    EXPECT_TRUE(contains(transcript(), "Keine Bilanz in dieser Zeichnung vorhanden!"));
    EXPECT_FALSE(legendBlockExists());
}

TEST_F(Legend, SavedLegendIsReadBackAndOpenedByEzdxf) {
    addRegion({10.0, 1.0, 1.0});
    storeRecords(10.0, 600.0, 150.0, 10, 0, false,
                 Ansicht{0.0, Strahlungsbilanz, ZeigeAlles, Schattiert});
    ASSERT_TRUE(insert("2,3\n"));
    const dxftest::ScratchDir dir;
    const std::filesystem::path file = dir / "legende.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db(), file).ok);
    const cad::dxf::LoadResult back = cad::dxf::loadDrawing(file);
    ASSERT_TRUE(back.ok()) << back.errorMessage();

    HELIARIS_REQUIRE_EZDXF();
    const dxftest::ToolRun audit = dxftest::runTool({"audit", file.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    EXPECT_EQ(audit.output.find("ERROR"), std::string::npos) << audit.output;
    const dxftest::ToolRun dump = dxftest::runTool({"dump", file.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_TRUE(contains(dump.output, "\"Heliaris-Legende\"")) << dump.output;
    EXPECT_TRUE(contains(dump.output, "bis 750.000 kWh/m²")) << dump.output;
    EXPECT_TRUE(contains(dump.output, "Legende zur Strahlungsbilanz:")) << dump.output;
}

}  // namespace
