// The system variable guard: what it sets while it lives and what it puts back.
#include "heliaris/host/sysvar_guard.h"

#include <map>

#include "host_session.h"

using namespace heliaris::host;
using Guard = SysVarGuard;

namespace {

const char* const kWatched[] = {
    "CLAYER",    "CMDECHO",  "BLIPMODE", "HIGHLIGHT", "UCSICON",   "AUNITS",    "LUNITS",
    "ORTHOMODE", "OSMODE",   "SNAPMODE", "THICKNESS", "ELEVATION", "ANGDIR",    "EXPERT",
    "PLINEWID",  "PLINEGEN", "ATTREQ",   "CELTSCALE", "TEXTSTYLE", "PLINETYPE", "SNAPSTYL",
    "HPBOUND",   "HPNAME",   "HANDLES",  "UNDOCTL",   "SHADEDGE",
};

class GuardTest : public HostSession {
  protected:
    GuardTest() {
        // Values that differ from what any flag sets.
        setVar("CMDECHO", 1);
        setVar("BLIPMODE", 1);
        setVar("HIGHLIGHT", 1);
        setVar("UCSICON", 3);
        setVar("AUNITS", 2);
        setVar("LUNITS", 4);
        setVar("ORTHOMODE", 1);
        setVar("OSMODE", 35);
        setVar("SNAPMODE", 1);
        setVar("THICKNESS", 2.5);
        setVar("ELEVATION", 1.5);
        setVar("ANGDIR", 1);
        setVar("EXPERT", 1);
        setVar("PLINEWID", 0.25);
        setVar("PLINEGEN", 1);
        setVar("ATTREQ", 1);
        setVar("CELTSCALE", 3.0);
        setVar("PLINETYPE", 1);
        setVar("SNAPSTYL", 1);
        setVar("HPBOUND", 0);
        setVar("HPNAME", std::string("NET"));
    }
    std::map<std::string, cad::editor::VarValue> snapshot() {
        std::map<std::string, cad::editor::VarValue> all;
        for (const char* name : kWatched)
            all[name] = doc().getVar(name).value();
        return all;
    }
};

TEST_F(GuardTest, CmdEchoFlagChangesNothingButCmdEcho) {
    const auto before = snapshot();
    Guard guard(Guard::kCmdEcho);
    auto during = snapshot();
    EXPECT_EQ(std::get<int>(during["CMDECHO"]), 0);
    during["CMDECHO"] = before.at("CMDECHO");
    EXPECT_EQ(during, before);
    guard.restore();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(transcript(), "");
}

TEST_F(GuardTest, EveryFlagSetsItsValueAndRestoreBringsAllBack) {
    const auto before = snapshot();
    {
        Guard guard(0x07ffffff);
        const std::pair<const char*, cad::editor::VarValue> set[] = {
            {"CMDECHO", 0},   {"BLIPMODE", 0},    {"HIGHLIGHT", 0},   {"UCSICON", 0},
            {"AUNITS", 0},    {"LUNITS", 1},      {"ORTHOMODE", 0},   {"OSMODE", 0},
            {"SNAPMODE", 0},  {"THICKNESS", 0.0}, {"ELEVATION", 0.0}, {"ANGDIR", 0},
            {"EXPERT", 2},    {"PLINEWID", 0.0},  {"ATTREQ", 0},      {"CELTSCALE", 1.0},
            {"PLINETYPE", 0}, {"HPBOUND", 1},     {"PLINEGEN", 1},    {"SNAPSTYL", 1},
        };
        for (const auto& [name, value] : set)
            EXPECT_EQ(doc().getVar(name).value(), value) << name;
        EXPECT_TRUE(doc().undo().groupOpen());  // undo records, so the work is one group
        // The command changes the saved texts; restore brings them back.
        ASSERT_EQ(doc().database().ensureLayer("Arbeit"), Acad::eOk);
        setVar("CLAYER", std::string("Arbeit"));
        setVar("HPNAME", std::string("ANSI31"));
        guard.restore();
        EXPECT_FALSE(doc().undo().groupOpen());
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GuardTest, SavedLayerIsThawedAndMadeCurrent) {
    AcDbDatabase& db = doc().database();
    ASSERT_EQ(db.ensureLayer("Entwurf"), Acad::eOk);
    setVar("CLAYER", std::string("Entwurf"));
    Guard guard(Guard::kLayer);
    setVar("CLAYER", std::string("0"));
    db.layer("Entwurf")->setIsFrozen(true);
    guard.restore();
    EXPECT_EQ(textVar("CLAYER"), "Entwurf");
    EXPECT_FALSE(db.layer("Entwurf")->isFrozen());
    EXPECT_FALSE(session_.commands().active());
}

TEST_F(GuardTest, UndoGroupOnlyWhileUndoRecordsAndForgottenRestoreStillRestores) {
    type("ZURÜCK\nS\nN\n");  // undo off
    ASSERT_EQ(intVar("UNDOCTL"), 0);
    const auto before = snapshot();
    {
        Guard guard(Guard::kUndoGroup | Guard::kOsMode);
        EXPECT_FALSE(doc().undo().groupOpen());
        EXPECT_EQ(intVar("OSMODE"), 0);
    }  // not restored explicitly
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
