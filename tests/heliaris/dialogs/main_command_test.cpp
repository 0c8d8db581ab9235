// The main command through the module loaded into the host: the display opened from the main
// dialog hatches the balance (moving the UCS), and afterwards the system variables, the current
// layer and the user's UCS are as before, with no saved UCS left behind.
#include "heliaris/host/command_env.h"
#include "tests/heliaris/presentation/balance_fixture.h"

using namespace heliaris;

namespace {

const std::filesystem::path kBin = HX_BIN_DIR;

class MainCommand : public BalancedDrawing {
  protected:
    TempFolder temp_;
    ScopedEnv home_{"HELIARIS_HOME", (temp_.path / "home").c_str()};
};

TEST_F(MainCommand, EnvironmentIsBackAfterTheCommand) {
    ASSERT_TRUE(load(kBin / "Heliaris15.arx"));
    ASSERT_TRUE(load(kBin / "brax.arx"));
    addRegion({10.0, 1.0, 1.0}, true);
    addRegion({2.0, 1.0, 1.0});
    storeRecords(10.0, 5.0, 5.0, 1);
    db().ensureLayer("Wand");
    setVar("CLAYER", std::string("Wand"));
    setVar("OSMODE", 33);
    setVar("ORTHOMODE", 1);
    setVar("SNAPMODE", 1);
    setVar("UCSICON", 1);
    setVar("PLINETYPE", 0);
    const ads_point origin = {5, 5, 1}, onZ = {5, 6, 1};
    ASSERT_EQ(host::ucsByZAxis(origin, onZ), 1);
    AcGeMatrix3d before;
    ASSERT_TRUE(acdbUcsMatrix(before));

    type(
        "Qent_Solbil\n@click \"&Ansicht...\"\n@select 1058 \"Darstellung schraffiert\"\n"
        "@click \"&Zeigen\"\n@click \"&Schließen\"\n");
    EXPECT_TRUE(contains(transcript(), "Heliaris: erstellen einer Solarbilanz")) << transcript();
    EXPECT_TRUE(contains(transcript(), "[Dialog] Heliaris: Sonnen- und Strahlungsbilanz"));
    EXPECT_EQ(entitiesOf("HATCH", kBilanzLayer).size(), 2u);

    EXPECT_EQ(textVar("CLAYER"), "Wand");
    EXPECT_EQ(intVar("OSMODE"), 33);
    EXPECT_EQ(intVar("ORTHOMODE"), 1);
    EXPECT_EQ(intVar("SNAPMODE"), 1);
    EXPECT_EQ(intVar("UCSICON"), 1);
    EXPECT_EQ(intVar("PLINETYPE"), 0);
    AcGeMatrix3d after;
    ASSERT_TRUE(acdbUcsMatrix(after));
    EXPECT_TRUE(after.isEqualTo(before)) << transcript();
    EXPECT_EQ(AcResBufPtr(acdbTblSearch("UCS", "BKSvorHeliaris", 0)), nullptr);
}

}  // namespace
