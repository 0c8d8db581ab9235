// Drawing helpers on the current drawing: layers, moving, picking, list items.
#include "heliaris/services/drawing_helpers.h"

#include "tests/heliaris/host/host_session.h"

using namespace heliaris::services;

namespace {

class Helpers : public HostSession {
  protected:
    AcDbObjectId makeLine(const char* layer) {
        const ads_point a = {0, 0, 0}, b = {1, 1, 0};
        const AcResBufPtr list(acutBuildList(RTDXF0, "LINE", 8, layer, 10, a, 11, b, RTNONE));
        EXPECT_EQ(acdbEntMake(list.get()), RTNORM);
        ads_name last;
        acdbEntLast(last);
        AcDbObjectId id;
        acdbGetObjectId(id, last);
        return id;
    }
    AcDbLayerTableRecord* layer(const char* name) { return doc().database().layer(name); }
};

TEST_F(Helpers, EnsuringAnExistingLayerChangesNothing) {
    ASSERT_TRUE(ensureLayer("Rot", 1));
    EXPECT_EQ(layer("Rot")->colorIndex(), 1);
    EXPECT_TRUE(ensureLayer("Rot", 5));
    EXPECT_TRUE(ensureLayer("ROT"));  // names compare without case
    EXPECT_EQ(layer("Rot")->colorIndex(), 1);
    EXPECT_TRUE(layerExists("rot"));
    EXPECT_FALSE(layerExists("Blau"));
    EXPECT_FALSE(ensureLayer(""));
    EXPECT_FALSE(ensureLayer("Falsch", 300));  // no such colour
    EXPECT_FALSE(layerExists("Falsch"));
}

TEST_F(Helpers, SettingAMissingLayerCurrentCreatesItWithContinuousAndTheDefaultColour) {
    setVar("CMDECHO", 1);
    const int defaultColour = AcDbLayerTableRecord().colorIndex();
    ASSERT_TRUE(setCurrentLayer("Bilanzen"));
    EXPECT_EQ(textVar("CLAYER"), "Bilanzen");
    ASSERT_NE(layer("Bilanzen"), nullptr);
    EXPECT_EQ(layer("Bilanzen")->colorIndex(), defaultColour);
    AcDbObjectId ltype;
    ASSERT_EQ(doc().database().table("LTYPE")->getAt("CONTINUOUS", ltype), Acad::eOk);
    EXPECT_EQ(layer("Bilanzen")->linetype(),
              AcDbSymbolTableRecord::cast(doc().database().objectAt(ltype))->getName());
    EXPECT_EQ(intVar("CMDECHO"), 1);
    EXPECT_FALSE(contains(transcript(), "Befehl:"));
}

TEST_F(Helpers, SwitchingALayerOffAndOn) {
    ASSERT_TRUE(ensureLayer("Dach"));
    switchLayer("Dach", false);
    EXPECT_TRUE(layer("Dach")->isOff());
    switchLayer("Dach", true);
    EXPECT_FALSE(layer("Dach")->isOff());
    switchLayer("Keiner", false);  // a missing layer: nothing happens
    EXPECT_FALSE(layerExists("Keiner"));
}

TEST_F(Helpers, MovingAnEntityAndTheMessageWhenItCannotBeOpened) {
    const AcDbObjectId line = makeLine("0");
    moveEntityToLayer(line, "Neu");
    std::string name;
    ASSERT_TRUE(entityLayerName(line, name));
    EXPECT_EQ(name, "Neu");
    // Open for write elsewhere: both tries fail with the host's status.
    AcDbEntity* held = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(held, line, AcDb::kForWrite), Acad::eOk);
    AcDbEntity* again = nullptr;
    const Acad::ErrorStatus status = acdbOpenAcDbEntity(again, line, AcDb::kForWrite);
    ASSERT_NE(status, Acad::eOk);
    acutPrintf("Anfang");
    moveEntityToLayer(line, "Anders");
    EXPECT_TRUE(contains(
        transcript(),
        "Anfang\nVerschieben auf Layer Anders nicht möglich! Fehler = " + std::to_string(status)));
    held->close();
    ASSERT_TRUE(entityLayerName(line, name));
    EXPECT_EQ(name, "Neu");
}

TEST_F(Helpers, PickingAnEntityOrNothing) {
    const AcDbObjectId line = makeLine("0");
    std::string handle;
    ASSERT_TRUE(entityHandle(line, handle));
    run_ = cad::script::Run(cad::script::Script::fromText("#" + handle + "\n@break\n"));
    AcDbEntity* picked = pickEntity(AcDb::kForRead);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->objectId(), line);
    picked->close();
    acutPrintf("Anfang");
    EXPECT_EQ(pickEntity(AcDb::kForRead), nullptr);
    EXPECT_TRUE(contains(transcript(), "Anfang\nZeichnungsobjekt wählen: "));
    EXPECT_TRUE(contains(transcript(), "\nKein Objekt gewählt!"));
}

TEST_F(Helpers, OpeningAndListItems) {
    EXPECT_EQ(openForRead(AcDbObjectId()), nullptr);
    std::string text = "alt";
    EXPECT_FALSE(entityLayerName(AcDbObjectId(), text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(entityHandle(AcDbObjectId(), text));
    const AcDbObjectId line = makeLine("0");
    AcDbEntity* e = openForRead(line);
    ASSERT_NE(e, nullptr);
    e->close();
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, line), Acad::eOk);
    struct Case {
        const char* text;
        int group;
        bool equal;
    } cases[] = {{"line", 0, true}, {"LINE", 0, true}, {"CIRCLE", 0, false},
                 {"0", 8, true},    {"0", 10, false},  {"0", 62, false}};
    for (const Case& c : cases)
        EXPECT_EQ(entityTextEquals(name, c.text, c.group), c.equal) << c.text << " " << c.group;
    ads_name none = {0, 0};
    EXPECT_FALSE(entityTextEquals(none, "LINE", 0));
}

}  // namespace
