// The hide, show and delete commands of the module loaded into the host, with their dialog and
// question answered by the same script as the command line.
#include "balance_fixture.h"

using namespace heliaris;

namespace {

const std::filesystem::path kBin = HX_BIN_DIR;

class Commands : public BalancedDrawing {};

TEST_F(Commands, HideShowAndDeleteThroughTheModule) {
    ASSERT_TRUE(load(kBin / "Heliaris15.arx"));
    ASSERT_TRUE(load(kBin / "brax.arx"));
    addRegion({10.0, 1.0, 1.0});
    addRegion({2.0, 1.0, 1.0});
    storeRecords(10.0, 5.0, 5.0, 10, 0, false, Ansicht{0.0, Sonnenbilanz, ZeigeAlles, Transparent});

    clearTranscript();
    type("Qent_Solbil_EndeZeigen\n");
    EXPECT_TRUE(contains(transcript(), "Heliaris: blende bilanzierte Flächen aus"));
    for (const AcDbObjectId id : regions_)
        EXPECT_FALSE(visible(id));

    type("QENT_SolBil_Zeigen\n@select 1058 \"Darstellung schraffiert\"\n@click \"&Zeigen\"\n");
    EXPECT_TRUE(contains(transcript(), "[Dialog] Heliaris: Bilanzen darstellen")) << transcript();
    EXPECT_EQ(colourOf(regions_[0]), 10);
    EXPECT_EQ(colourOf(regions_[1]), 180);  // 0.2·M opens class 3
    for (const AcDbObjectId id : regions_)
        EXPECT_TRUE(visible(id));
    EXPECT_EQ(entitiesOf("HATCH", kBilanzLayer).size(), 2u);

    type("QENT_SolBil_Loeschen\n@answer no\n");
    EXPECT_EQ(entitiesOf("REGION").size(), 2u);
    EXPECT_TRUE(hasRecord("Maxwerte"));
    type("QENT_SolBil_Loeschen\n@answer yes\n");
    EXPECT_TRUE(entitiesOf("REGION").empty());
    EXPECT_TRUE(entitiesOf("HATCH").empty());
    EXPECT_FALSE(hasRecord("Maxwerte"));
    EXPECT_TRUE(hasRecord("Zeit"));
    clearTranscript();
    type("QENT_SolBil_Loeschen\n");
    EXPECT_TRUE(contains(transcript(), "Zeichnung ist nicht bilanziert!")) << transcript();
}

}  // namespace
