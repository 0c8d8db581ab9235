// Deleting and hiding a balance, answered by scripts.
#include "heliaris/presentation/delete_hide.h"
#include "balance_fixture.h"

using namespace heliaris;
using namespace heliaris::presentation;

namespace {

constexpr const char* kQuestion =
    "[Achtung: Heliaris] Soll die vorhandene Bilanz wirklich gelöscht werden?";

class DeleteHide : public BalancedDrawing {
  protected:
    // Three regions, shown hatched, with a legend.
    void balanceWithHatchesAndLegend() {
        addRegion({10.0, 1.0, 1.0});
        addRegion({5.0, 1.0, 1.0});
        addRegion({0.0, 0.0, 0.0});
        storeRecords(10.0, 5.0, 5.0, 10, 0, false,
                     Ansicht{0.0, Sonnenbilanz, ZeigeAlles, Schraffiert});
        show("@click \"&Zeigen\"\n");
        addLegend();
        ASSERT_EQ(entitiesOf("HATCH").size(), 3u);
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(DeleteHide, WithoutABalanceTheSilentDeleteAsksNothing) {
    script("");
    EXPECT_TRUE(deleteBalance(true));
    EXPECT_EQ(transcript(), "");
    script("");
    EXPECT_FALSE(deleteBalance(false));
    EXPECT_TRUE(contains(transcript(), "[Achtung: Heliaris] Zeichnung ist nicht bilanziert!"))
        << transcript();
}

TEST_F(DeleteHide, AnsweringNoLeavesEverythingUntouched) {
    balanceWithHatchesAndLegend();
    for (const bool silent : {false, true}) {
        script("@answer no\n");
        EXPECT_FALSE(deleteBalance(silent));
        EXPECT_TRUE(contains(transcript(), kQuestion)) << transcript();
        EXPECT_TRUE(scriptDone());
        EXPECT_EQ(entitiesOf("REGION", kBilanzLayer).size(), 3u);
        for (const AcDbObjectId id : regions_)
            EXPECT_TRUE(visible(id));
        EXPECT_EQ(entitiesOf("HATCH").size(), 3u);
        EXPECT_EQ(entitiesOf("INSERT").size(), 1u);
        EXPECT_TRUE(legendBlockExists());
        for (const char* name : {"Zeit", "Maxwerte", "Ansicht", "Einstellungen"})
            EXPECT_TRUE(hasRecord(name)) << name;
    }
}

TEST_F(DeleteHide, DeletingRemovesRegionsLegendHatchesAndTheMaxima) {
    balanceWithHatchesAndLegend();
    script("@answer yes\n");
    EXPECT_TRUE(deleteBalance(false));
    EXPECT_TRUE(scriptDone());
    EXPECT_TRUE(entitiesOf("REGION").empty());
    EXPECT_TRUE(entitiesOf("HATCH").empty());
    EXPECT_TRUE(entitiesOf("INSERT").empty());
    EXPECT_FALSE(legendBlockExists());
    EXPECT_FALSE(hasRecord("Maxwerte"));
    for (const char* name : {"Zeit", "Ansicht", "Einstellungen"})
        EXPECT_TRUE(hasRecord(name)) << name;
    EXPECT_TRUE(contains(transcript(), "Heliaris: blende bilanzierte Flächen aus"));
    // Now there is no balance: the display says so, the silent delete passes.
    show("");
    EXPECT_TRUE(contains(transcript(), "Keine Bilanz in dieser Zeichnung!"));
    script("");
    EXPECT_TRUE(deleteBalance(true));
}

TEST_F(DeleteHide, HidingTwiceLeavesTheRegionsInvisible) {
    balanceWithHatchesAndLegend();
    const AcDbObjectId other = [&] {
        const ads_point a = {0, 9, 0}, b = {1, 9, 0};
        const AcResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0));
        EXPECT_EQ(acdbEntMake(line.get()), RTNORM);
        ads_name last;
        acdbEntLast(last);
        AcDbObjectId id;
        acdbGetObjectId(id, last);
        return id;
    }();
    script("");
    EXPECT_TRUE(hideBalance());
    EXPECT_TRUE(hideBalance());
    EXPECT_EQ(count(transcript(), "Heliaris: blende bilanzierte Flächen aus"), 2) << transcript();
    EXPECT_EQ(entitiesOf("REGION", kBilanzLayer).size(), 3u);
    for (const AcDbObjectId id : regions_)
        EXPECT_FALSE(visible(id));
    EXPECT_TRUE(visible(other));
    EXPECT_TRUE(entitiesOf("HATCH").empty());
    EXPECT_TRUE(entitiesOf("INSERT").empty());
    EXPECT_TRUE(hasRecord("Maxwerte"));
    // Showing makes them visible again.
    show("@click \"&Zeigen\"\n");
    for (const AcDbObjectId id : regions_)
        EXPECT_TRUE(visible(id));
}

}  // namespace
