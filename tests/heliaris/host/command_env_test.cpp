// Quiet host commands: UCS operations, named UCSs, regeneration, shaded view, undo control.
#include "heliaris/host/command_env.h"
#include "host_session.h"

using namespace heliaris::host;

namespace {

class QuietCommandsTest : public HostSession {
  protected:
    QuietCommandsTest() { setVar("CMDECHO", 1); }
    AcGePoint3d origin() { return std::get<AcGePoint3d>(doc().getVar("UCSORG").value()); }
    AcGePoint3d xDir() { return std::get<AcGePoint3d>(doc().getVar("UCSXDIR").value()); }
    bool ucsSaved(const char* name) {
        const AcResBufPtr record(acdbTblSearch("UCS", name, 0));
        return record != nullptr;
    }
};

TEST_F(QuietCommandsTest, UcsOperationsReportAndKeepCmdEcho) {
    const ads_point o = {1, 2, 3}, x = {2, 2, 3}, y = {1, 3, 3}, z = {1, 2, 10};
    EXPECT_EQ(ucsByThreePoints(o, x, y), 1);
    EXPECT_TRUE(origin().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_EQ(ucsToWorld(), 1);
    EXPECT_TRUE(origin().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_EQ(ucsByZAxis(o, z), 1);
    EXPECT_TRUE(origin().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_EQ(ucsToView(), 1);
    EXPECT_EQ(intVar("CMDECHO"), 1);
    EXPECT_FALSE(contains(transcript(), "Befehl:"));  // nothing echoed
}

TEST_F(QuietCommandsTest, RejectedUcsCommandStillRestoresCmdEcho) {
    const ads_point o = {0, 0, 0}, onLine = {1, 0, 0}, alsoOnLine = {2, 0, 0};
    EXPECT_EQ(ucsByThreePoints(o, onLine, alsoOnLine), 0);
    EXPECT_EQ(intVar("CMDECHO"), 1);
    EXPECT_EQ(ucsByZAxis(o, o), 0);
    EXPECT_EQ(intVar("CMDECHO"), 1);
    EXPECT_FALSE(session_.commands().active());
}

TEST_F(QuietCommandsTest, NamedUcsIsSavedReplacedRestoredAndDeleted) {
    const ads_point a = {5, 0, 0}, ax = {5, 1, 0}, ay = {4, 0, 0};
    ASSERT_EQ(ucsByThreePoints(a, ax, ay), 1);
    saveUcs("Probe");
    EXPECT_TRUE(ucsSaved("Probe"));
    const ads_point b = {7, 7, 0}, bx = {8, 7, 0}, by = {7, 8, 0};
    ASSERT_EQ(ucsByThreePoints(b, bx, by), 1);
    saveUcs("Probe");  // the same name again replaces the saved one
    ucsToWorld();
    restoreUcs("Probe");
    EXPECT_TRUE(origin().isEqualTo(AcGePoint3d(7, 7, 0)));
    EXPECT_TRUE(xDir().isEqualTo(AcGePoint3d(1, 0, 0)));
    deleteUcs("Probe");
    EXPECT_FALSE(ucsSaved("Probe"));
    EXPECT_EQ(intVar("CMDECHO"), 1);
}

TEST_F(QuietCommandsTest, ModeSettersAndShadedView) {
    setUcsIcon(0);
    setOrthoMode(1);
    setSnapMode(1);
    EXPECT_EQ(intVar("UCSICON"), 0);
    EXPECT_EQ(intVar("ORTHOMODE"), 1);
    EXPECT_EQ(intVar("SNAPMODE"), 1);
    EXPECT_EQ(intVar("CMDECHO"), 1);
    shadedView();
    EXPECT_EQ(intVar("SHADEDGE"), 1);
    EXPECT_TRUE(contains(transcript(), "Ansicht schattiert."));
}

TEST_F(QuietCommandsTest, UndoControlSwitchesFromEitherState) {
    ASSERT_NE(intVar("UNDOCTL"), 0);
    const bool switches[] = {false, false, true, true, false, true};
    for (bool on : switches) {
        undoControl(on);
        EXPECT_EQ(intVar("UNDOCTL") != 0, on);
        EXPECT_FALSE(session_.commands().active());  // the undo command has ended
    }
    EXPECT_EQ(intVar("CMDECHO"), 1);
}

}  // namespace
