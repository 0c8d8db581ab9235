// Typed system variable access: values, and the exact warnings when the host refuses.
#include "heliaris/host/sysvars.h"
#include "host_session.h"

using namespace heliaris::host;

namespace {

// The transcript starts with a mark so that the leading "\n" of every message shows.
class TypedVars : public HostSession {
  protected:
    TypedVars() { acutPrintf("Anfang"); }
    void mark() {
        clearTranscript();
        acutPrintf("Anfang");
    }
};

TEST_F(TypedVars, IntegerGetterGivesTheValueOrMinusOneWithItsWarning) {
    setVar("OSMODE", 35);
    EXPECT_EQ(getIntVar("OSMODE"), 35);
    EXPECT_EQ(transcript(), "Anfang");
    struct Case {
        const char* name;  // unknown, or not an integer
    } cases[] = {{"NOSUCHVAR"}, {"CLAYER"}, {"THICKNESS"}};
    for (const Case& c : cases) {
        mark();
        EXPECT_EQ(getIntVar(c.name), -1) << c.name;
        EXPECT_EQ(transcript(),
                  std::string("Anfang\nWARNUNG!  Konnte Wert von ") + c.name + " nicht erhalten!");
    }
}

TEST_F(TypedVars, IntegerSetterWarnsAndGoesOn) {
    setIntVar("ORTHOMODE", 1);
    EXPECT_EQ(intVar("ORTHOMODE"), 1);
    EXPECT_EQ(transcript(), "Anfang");
    setIntVar("ORTHOMODE", 7);  // out of range
    setIntVar("UNDOCTL", 0);    // read-only
    EXPECT_EQ(transcript(),
              "Anfang\nWARNUNG!  Konnte Variable ORTHOMODE nicht auf 7 setzen!"
              "\nWARNUNG!  Konnte Variable UNDOCTL nicht auf 0 setzen!");
    EXPECT_EQ(intVar("ORTHOMODE"), 1);
}

TEST_F(TypedVars, TextGetterTakesTextsShorterThan255Characters) {
    EXPECT_EQ(getTextVar("CLAYER"), "0");
    setVar("HPNAME", std::string(254, 'x'));
    EXPECT_EQ(getTextVar("HPNAME"), std::string(254, 'x'));
    EXPECT_EQ(transcript(), "Anfang");
    setVar("HPNAME", std::string(255, 'x'));
    EXPECT_EQ(getTextVar("HPNAME"), "");
    EXPECT_EQ(getTextVar("OSMODE"), "");
    EXPECT_EQ(
        transcript(),
        "Anfang\nWARNING, in GSV, could not get HPNAME.\nWARNING, in GSV, could not get OSMODE.");
}

}  // namespace
