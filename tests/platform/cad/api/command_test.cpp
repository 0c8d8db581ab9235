// Host commands sent by a module, selection sets and input, as the module uses them.
#include "host_fixture.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/region.h"

namespace {

using Commands = HostTest;

int undoctl() {
    resbuf rb;
    acedGetVar("UNDOCTL", &rb);
    return rb.resval.rint;
}

TEST_F(Commands, PlineFollowsPlinetypeUcsAndLayer) {
    db().ensureLayer("Bilanzen");
    const AcResBufPtr layer(acutBuildList(RTSTR, "Bilanzen", RTNONE));
    ASSERT_EQ(acedSetVar("CLAYER", layer.get()), RTNORM);
    // A UCS whose XY plane is the world's YZ plane.
    const ads_point p1 = {0, 0, 0}, p2 = {0, 1, 0}, p3 = {0, 0, 1};
    ASSERT_EQ(acedCommand(RTSTR, "_UCS", RTSTR, "_3", RT3DPOINT, p1, RT3DPOINT, p2, RT3DPOINT, p3,
                          RTNONE),
              RTNORM);
    const ads_point a = {0, 0, 0}, b = {2, 0, 0}, c = {2, 1, 0};
    struct Case {
        int plinetype;
        const char* type;
    };
    for (const Case& k : {Case{2, "LWPOLYLINE"}, Case{0, "POLYLINE"}}) {
        const AcResBufPtr type(acutBuildList(RTSHORT, k.plinetype, RTNONE));
        ASSERT_EQ(acedSetVar("PLINETYPE", type.get()), RTNORM);
        ASSERT_EQ(
            acedCommand(RTSTR, "_pline", RTPOINT, a, RTPOINT, b, RTPOINT, c, RTSTR, "_c", RTNONE),
            RTNORM);
        ads_name last;
        acdbEntLast(last);
        AcDbObjectId id;
        acdbGetObjectId(id, last);
        AcDbObjectPointer<AcDbCurve> curve(id, AcDb::kForRead);
        ASSERT_EQ(curve.openStatus(), Acad::eOk) << k.type;
        EXPECT_TRUE(curve->isClosed());
        EXPECT_EQ(curve->layer(), "Bilanzen");
        AcDbExtents ext;
        curve->getGeomExtents(ext);
        // UCS x runs along world y, UCS y along world z; world x stays 0.
        EXPECT_NEAR(ext.maxPoint.y, 2.0, 1e-9) << k.type;
        EXPECT_NEAR(ext.maxPoint.z, 1.0, 1e-9) << k.type;
        EXPECT_NEAR(ext.maxPoint.x, 0.0, 1e-9) << k.type;
        const AcResBufPtr list(acdbEntGet(last));
        EXPECT_STREQ(item(list.get(), 0)->resval.rstring, k.type);
    }
}

TEST_F(Commands, NamedUcsSaveRestoreDeleteInGerman) {
    const ads_point o = {5, 0, 0}, z = {5, 0, 1}, x = {6, 0, 0};
    ASSERT_EQ(
        acedCommand(RTSTR, "_UCS", RTSTR, "_3", RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, z, RTNONE),
        RTNORM);
    AcGeMatrix3d saved;
    acdbUcsMatrix(saved);
    ASSERT_EQ(acedCommand(RTSTR, "BKS", RTSTR, "SP", RTSTR, "BKSvorHeliaris", RTNONE), RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, "_UCS", RTSTR, "_W", RTNONE), RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, "BKS", RTSTR, "HO", RTSTR, "bksvorheliaris", RTNONE), RTNORM);
    AcGeMatrix3d restored;
    acdbUcsMatrix(restored);
    EXPECT_TRUE(restored.isEqualTo(saved));
    // Saving again replaces; deleting removes the name, deleting a missing one is no error.
    ASSERT_EQ(acedCommand(RTSTR, "BKS", RTSTR, "SP", RTSTR, "BKSvorHeliaris", RTNONE), RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, "BKS", RTSTR, "L", RTSTR, "BKSvorHeliaris", RTNONE), RTNORM);
    EXPECT_EQ(acdbTblSearch("UCS", "BKSvorHeliaris", 0), nullptr);
    EXPECT_EQ(acedCommand(RTSTR, "BKS", RTSTR, "L", RTSTR, "BKSvorHeliaris", RTNONE), RTNORM);
    EXPECT_EQ(acedCommand(RTSTR, "BKS", RTSTR, "HO", RTSTR, "BKSvorHeliaris", RTNONE), RTERROR);
    // Degenerate input is refused, not taken.
    EXPECT_EQ(
        acedCommand(RTSTR, "_UCS", RTSTR, "_3", RT3DPOINT, o, RT3DPOINT, o, RT3DPOINT, z, RTNONE),
        RTERROR);
}

TEST_F(Commands, UndoControlAsTheModuleSwitchesIt) {
    EXPECT_EQ(undoctl() & 1, 1);
    // Off: "ZURÜCK" waits for its option while UNDOCTL is read, then "S" "N".
    ASSERT_EQ(acedCommand(RTSTR, "ZURÜCK", RTNONE), RTNORM);
    ASSERT_NE(undoctl(), 0);
    ASSERT_EQ(acedCommand(RTSTR, "S", RTSTR, "N", RTNONE), RTNORM);
    EXPECT_EQ(undoctl(), 0);
    // On again: with UNDOCTL 0 the control options come at once, "G" for all.
    ASSERT_EQ(acedCommand(RTSTR, "ZURÜCK", RTNONE), RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, "G", RTNONE), RTNORM);
    EXPECT_EQ(undoctl() & 1, 1);
    // A group is marked in UNDOCTL while it is open.
    ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "_GROUP", RTNONE), RTNORM);
    EXPECT_EQ(undoctl() & 8, 8);
    ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "_END", RTNONE), RTNORM);
    EXPECT_EQ(undoctl() & 8, 0);
}

TEST_F(Commands, UserUndoTakesBackTheLastCommand) {
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {1, 1, 0};
    ASSERT_EQ(acedCommand(RTSTR, "_pline", RTPOINT, a, RTPOINT, b, RTPOINT, c, RTSTR, "_c", RTNONE),
              RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, "_pline", RTPOINT, a, RTPOINT, c, RTSTR, "", RTNONE), RTNORM);
    ASSERT_EQ(db().modelSpace()->entityIds().size(), 2u);
    ASSERT_EQ(acedCommand(RTSTR, "_U", RTNONE), RTNORM);
    EXPECT_EQ(db().modelSpace()->entityIds().size(), 1u);
    ASSERT_EQ(acedCommand(RTSTR, "U", RTNONE), RTNORM);
    EXPECT_EQ(db().modelSpace()->entityIds().size(), 0u);
    ASSERT_EQ(acedCommand(RTSTR, "U", RTNONE), RTNORM);
    EXPECT_NE(transcript().find("nichts zurückzunehmen"), std::string::npos);
}

TEST_F(Commands, UnknownCommandsAndOptionsAreErrors) {
    EXPECT_EQ(acedCommand(RTSTR, "_FLIEGEN", RTNONE), RTERROR);
    EXPECT_NE(transcript().find("Unbekannter Befehl \"FLIEGEN\""), std::string::npos);
    EXPECT_EQ(acedCommand(RTSTR, "_UCS", RTSTR, "_QUATSCH", RTNONE), RTERROR);
    EXPECT_EQ(acedCommand(RTSTR, "_.HANDLES", RTSTR, "_ON", RTNONE), RTNORM);
    EXPECT_EQ(acedCommand(RTSTR, "_regen", RTNONE), RTNORM);
    // No command stays waiting after an error: the next list starts a new command.
    EXPECT_EQ(acedCommand(RTSTR, "_regen", RTNONE), RTNORM);
    EXPECT_EQ(acedCommand(RTSHORT, 3, RTNONE), RTERROR);
}

TEST_F(Commands, LayerThawMakeAndClayer) {
    ASSERT_EQ(acedCommand(RTSTR, "_.LAYER", RTSTR, "_THAW", RTSTR, "Neu", RTSTR, "_MAKE", RTSTR,
                          "Neu", RTSTR, "", RTNONE),
              RTNORM);
    EXPECT_EQ(db().clayer(), "Neu");
    ASSERT_EQ(acedCommand(RTSTR, "_clayer", RTSTR, "0", RTNONE), RTNORM);
    EXPECT_EQ(db().clayer(), "0");
    EXPECT_EQ(acedCommand(RTSTR, "_clayer", RTSTR, "Fehlt", RTNONE), RTERROR);
    EXPECT_EQ(db().clayer(), "0");
}

TEST_F(Commands, SolidAndPatternHatchOfAClosedPolyline) {
    const ads_point a = {0, 0, 2}, b = {4, 0, 2}, c = {4, 3, 2};
    ASSERT_EQ(
        acedCommand(RTSTR, "_pline", RT3DPOINT, a, RT3DPOINT, b, RT3DPOINT, c, RTSTR, "_c", RTNONE),
        RTNORM);
    ads_name outline;
    acdbEntLast(outline);
    ASSERT_EQ(acedCommand(RTSTR, "_hatch", RTSTR, "SOLID", RTENAME, outline, RTSTR, "", RTNONE),
              RTNORM);
    ASSERT_EQ(acedCommand(RTSTR, "_hatch", RTSTR, "ANSI31", RTREAL, 2.0, RTREAL, 45.0, RTENAME,
                          outline, RTSTR, "", RTNONE),
              RTNORM);
    ads_name last;
    acdbEntLast(last);
    AcDbObjectId id;
    acdbGetObjectId(id, last);
    AcDbObjectPointer<AcDbHatch> hatch(id, AcDb::kForRead);
    ASSERT_EQ(hatch.openStatus(), Acad::eOk);
    EXPECT_EQ(hatch->patternName(), "ANSI31");
    EXPECT_DOUBLE_EQ(hatch->patternScale(), 2.0);
    EXPECT_NEAR(hatch->patternAngle(), PI / 4, 1e-12);
    EXPECT_EQ(hatch->numLoops(), 1);
    EXPECT_NEAR(hatch->elevation(), 2.0, 1e-12);
    // An open outline is no boundary.
    ASSERT_EQ(acedCommand(RTSTR, "_pline", RTPOINT, a, RTPOINT, b, RTSTR, "", RTNONE), RTNORM);
    ads_name open;
    acdbEntLast(open);
    EXPECT_EQ(acedCommand(RTSTR, "_hatch", RTSTR, "SOLID", RTENAME, open, RTSTR, "", RTNONE),
              RTERROR);
}

TEST_F(Commands, HatchOfARegionTakesItsOutlineAndHoles) {
    // A wall region at y = 0 with a window: the hatch lies in the wall and has both loops.
    auto outline = std::make_unique<AcDbPolyline>();
    auto window = std::make_unique<AcDbPolyline>();
    for (auto [pl, x0, x1, z0, z1] : {std::tuple{outline.get(), 0.0, 6.0, 0.0, 3.0},
                                      std::tuple{window.get(), 1.0, 2.0, 1.0, 2.0}}) {
        pl->setNormal({0, -1, 0});
        // In the object coordinates of (0, -1, 0), x runs along world -x and y along world z.
        pl->addVertexAt(0, {-x0, z0});
        pl->addVertexAt(1, {-x1, z0});
        pl->addVertexAt(2, {-x1, z1});
        pl->addVertexAt(3, {-x0, z1});
        pl->setClosed(true);
    }
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    ASSERT_EQ(AcDbRegion::createFromCurves({outline.get(), window.get()}, regions), Acad::eOk);
    AcDbObjectId regionId;
    ASSERT_EQ(db().modelSpace()->appendAcDbEntity(regionId, std::move(regions.at(0))), Acad::eOk);
    ads_name region;
    acdbGetAdsName(region, regionId);
    ASSERT_EQ(acedCommand(RTSTR, "_hatch", RTSTR, "SOLID", RTENAME, region, RTSTR, "", RTNONE),
              RTNORM);
    ads_name last;
    acdbEntLast(last);
    AcDbObjectId id;
    acdbGetObjectId(id, last);
    AcDbObjectPointer<AcDbHatch> hatch(id, AcDb::kForRead);
    ASSERT_EQ(hatch.openStatus(), Acad::eOk);
    EXPECT_TRUE(hatch->isSolidFill());
    EXPECT_EQ(hatch->numLoops(), 2);
    AcDbExtents ext;
    hatch->getGeomExtents(ext);
    EXPECT_NEAR(ext.minPoint.y, 0.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint.y, 0.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint.x - ext.minPoint.x, 6.0, 1e-9);
}

TEST_F(Commands, SelectionSetsWithFilters) {
    ASSERT_EQ(acdbRegApp("QENT_Heliaris_Referenz"), RTNORM);
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    const AcResBufPtr l1(acutBuildList(RTDXF0, "LINE", 8, "Bilanzen", 10, a, 11, b, -3, 1001,
                                       "QENT_Heliaris_Referenz", 1000, "1A", RTNONE));
    const AcResBufPtr l2(acutBuildList(RTDXF0, "LINE", 8, "Bilanzen", 10, a, 11, b, RTNONE));
    const AcResBufPtr c1(acutBuildList(RTDXF0, "CIRCLE", 8, "0", 10, a, 40, 1.0, RTNONE));
    for (const resbuf* l : {l1.get(), l2.get(), c1.get()})
        ASSERT_EQ(acdbEntMake(l), RTNORM);
    struct Case {
        AcResBufPtr filter;
        int count;
    };
    Case cases[] = {
        {nullptr, 3},
        {AcResBufPtr(acutBuildList(8, "Bilanzen", RTNONE)), 2},
        {AcResBufPtr(acutBuildList(RTDXF0, "circle", RTNONE)), 1},
        {AcResBufPtr(acutBuildList(RTDXF0, "LINE,CIRCLE", 8, "~Bilanzen", RTNONE)), 1},
        {AcResBufPtr(acutBuildList(-3, 1001, "QENT_Heliaris_Referenz", RTNONE)), 1},
        {AcResBufPtr(acutBuildList(1000, "1A", RTNONE)), 1},
        {AcResBufPtr(
             acutBuildList(-4, "<OR", RTDXF0, "CIRCLE", -3, 1001, "QENT*", -4, "OR>", RTNONE)),
         2},
        {AcResBufPtr(acutBuildList(8, "Nirgends", RTNONE)), 0},
    };
    for (const Case& k : cases) {
        ads_name ss;
        const int rc = acedSSGet("X", nullptr, nullptr, k.filter.get(), ss);
        if (k.count == 0) {
            EXPECT_EQ(rc, RTERROR);
            continue;
        }
        ASSERT_EQ(rc, RTNORM);
        std::int32_t n = 0;
        ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
        EXPECT_EQ(n, k.count);
        ads_name e;
        EXPECT_EQ(acedSSName(ss, 0, e), RTNORM);
        EXPECT_EQ(acedSSName(ss, n, e), RTERROR);
        EXPECT_EQ(acedSSFree(ss), RTNORM);
        EXPECT_EQ(acedSSLength(ss, &n), RTERROR);  // freed
    }
    const AcResBufPtr bad(acutBuildList(-4, "<XOR", RTNONE));
    ads_name ss;
    EXPECT_EQ(acedSSGet("X", nullptr, nullptr, bad.get(), ss), RTERROR);
}

TEST_F(Commands, InteractiveSelectionPickAndInput) {
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    const AcResBufPtr l(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
    ASSERT_EQ(acdbEntMake(l.get()), RTNORM);
    ASSERT_EQ(acdbEntMake(l.get()), RTNORM);
    ads_name last;
    acdbEntLast(last);
    const AcResBufPtr got(acdbEntGet(last));
    const std::string handle = item(got.get(), 5)->resval.rstring;

    script("#" + handle + "\nL\n\nALLE\n\n#" + handle + "\n3,4\n\n@break\nJa\nText mit Blanks\n");
    ads_name ss;
    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    EXPECT_EQ(n, 1);  // the same entity twice counts once
    acedSSFree(ss);
    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    acedSSLength(ss, &n);
    EXPECT_EQ(n, 2);
    acedSSFree(ss);

    ads_name picked;
    ads_point at;
    ASSERT_EQ(acedEntSel(nullptr, picked, at), RTNORM);
    EXPECT_TRUE(acdbNameEqual(picked, last));
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, "\nPunkt: ", p), RTNORM);
    EXPECT_DOUBLE_EQ(p[1], 4.0);
    EXPECT_EQ(acedGetPoint(nullptr, "\nPunkt: ", p), RTNONE);
    EXPECT_EQ(acedGetPoint(nullptr, "\nPunkt: ", p), RTCAN);  // @break is the user's Esc
    acedInitGet(0, "Ja Nein");
    char kw[32];
    ASSERT_EQ(acedGetKword("\nJa/Nein: ", kw), RTNORM);
    EXPECT_STREQ(kw, "Ja");
    char text[132];
    ASSERT_EQ(acedGetString(1, "\nText: ", text), RTNORM);
    EXPECT_STREQ(text, "Text mit Blanks");
    EXPECT_FALSE(run_.failed());
    // No answer left: the run fails naming the prompt, the call ends as cancelled.
    EXPECT_EQ(acedGetString(1, "\nNoch ein Text: ", text), RTCAN);
    EXPECT_TRUE(run_.failed());
    EXPECT_NE(run_.failure().find("Noch ein Text"), std::string::npos);
}

TEST_F(Commands, AnswerThatDoesNotFitFailsTheRunWithItsLine) {
    script("; Kommentar\nkein Punkt\n");
    ads_point p;
    EXPECT_EQ(acedGetPoint(nullptr, "\nPunkt: ", p), RTCAN);
    ASSERT_TRUE(run_.failed());
    EXPECT_NE(run_.failure().find("Zeile 2"), std::string::npos);
}

TEST_F(Commands, UserBreakAndProgress) {
    script("@break\n");
    EXPECT_TRUE(acedUsrBrk());
    EXPECT_FALSE(acedUsrBrk());
    EXPECT_EQ(acedSetStatusBarProgressMeter("Lösche vorhandene Bilanz...", 0, 100), 0);
    acedSetStatusBarProgressMeterPos(50);
    acedRestoreStatusBar();
    acutPrintf("\nHeliaris: %s %d", "Test", 7);
    acedAlert("GetBrax geht nit!");
    const std::string t = transcript();
    EXPECT_NE(t.find("Lösche vorhandene Bilanz..."), std::string::npos);
    EXPECT_NE(t.find("Heliaris: Test 7"), std::string::npos);
    EXPECT_NE(t.find("GetBrax geht nit!"), std::string::npos);
}

}  // namespace
