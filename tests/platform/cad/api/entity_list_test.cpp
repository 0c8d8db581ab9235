// Value lists, entity lists and typed opens, driven as a module drives them.
#include <cstring>

#include "host_fixture.h"

namespace {

using EntityLists = HostTest;

TEST(Resbuf, BuildListTypesByCodeAndReleaseWithStrings) {
    const ads_point p = {1, 2, 3};
    const AcResBufPtr list(
        acutBuildList(RTSTR, "a", 10, p, 40, 2.5, 62, 3, 90, 70000, RT2DPOINT, p, 1071, 5, RTNONE));
    ASSERT_TRUE(list);
    const resbuf* rb = list.get();
    EXPECT_STREQ(rb->resval.rstring, "a");
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 10);
    EXPECT_DOUBLE_EQ(rb->resval.rpoint[2], 3.0);
    rb = rb->rbnext;
    EXPECT_DOUBLE_EQ(rb->resval.rreal, 2.5);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, 3);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rlong, 70000);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, RT2DPOINT);
    EXPECT_DOUBLE_EQ(rb->resval.rpoint[2], 0.0);  // a 2D point drops z
    EXPECT_EQ(rb->rbnext->resval.rlong, 5);
    EXPECT_EQ(rb->rbnext->rbnext, nullptr);
}

TEST_F(EntityLists, MakeGetModifyRoundTrip) {
    const ads_point a = {0, 0, 0}, b = {3, 4, 0};
    ASSERT_EQ(acdbRegApp("HXAPP"), RTNORM);
    const AcResBufPtr make(acutBuildList(RTDXF0, "LINE", 8, "Wände", 10, a, 11, b, -3, 1001,
                                         "HXAPP", 1000, "Kennung", 1040, 7.5, RTNONE));
    ASSERT_EQ(acdbEntMake(make.get()), RTNORM);
    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);

    const AcResBufPtr plain(acdbEntGet(last));
    ASSERT_TRUE(plain);
    EXPECT_STREQ(item(plain.get(), 0)->resval.rstring, "LINE");
    EXPECT_STREQ(item(plain.get(), 8)->resval.rstring, "Wände");  // the layer was made
    EXPECT_EQ(item(plain.get(), 60), nullptr);                    // visible: no 60
    EXPECT_EQ(item(plain.get(), -3), nullptr);                    // no Xdata without entGetX
    EXPECT_DOUBLE_EQ(item(plain.get(), 11)->resval.rpoint[1], 4.0);
    ads_name byHandle;
    ASSERT_EQ(acdbHandEnt(item(plain.get(), 5)->resval.rstring, byHandle), RTNORM);
    EXPECT_TRUE(acdbNameEqual(byHandle, last));

    const AcResBufPtr apps(acutBuildList(RTSTR, "HX*", RTNONE));
    const AcResBufPtr withX(acdbEntGetX(last, apps.get()));
    ASSERT_NE(item(withX.get(), -3), nullptr);
    EXPECT_STREQ(item(withX.get(), 1001)->resval.rstring, "HXAPP");
    EXPECT_STREQ(item(withX.get(), 1000)->resval.rstring, "Kennung");

    // entmod: hide it and move its end; fields not in the list keep their values.
    const AcResBufPtr mod(acutBuildList(-1, last, 60, 1, 11, a, RTNONE));
    ASSERT_EQ(acdbEntMod(mod.get()), RTNORM);
    const AcResBufPtr after(acdbEntGet(last));
    EXPECT_EQ(item(after.get(), 60)->resval.rint, 1);
    EXPECT_DOUBLE_EQ(item(after.get(), 11)->resval.rpoint[1], 0.0);
    EXPECT_STREQ(item(after.get(), 8)->resval.rstring, "Wände");
}

TEST_F(EntityLists, BadListsChangeNothing) {
    const ads_point a = {0, 0, 0};
    const AcResBufPtr make(acutBuildList(RTDXF0, "CIRCLE", 10, a, 40, 1.0, RTNONE));
    ASSERT_EQ(acdbEntMake(make.get()), RTNORM);
    ads_name line;
    acdbEntLast(line);
    // A radius that no circle has, and Xdata of an application never registered.
    const AcResBufPtr badValue(acutBuildList(-1, line, 8, "X", 40, -1.0, RTNONE));
    EXPECT_EQ(acdbEntMod(badValue.get()), RTERROR);
    const AcResBufPtr badApp(acutBuildList(-1, line, -3, 1001, "NIE", 1000, "x", RTNONE));
    EXPECT_EQ(acdbEntMod(badApp.get()), RTERROR);
    const AcResBufPtr list(acdbEntGet(line));
    EXPECT_STREQ(item(list.get(), 8)->resval.rstring, "0");
    // Unknown or missing types are refused.
    const AcResBufPtr unknown(acutBuildList(RTDXF0, "SPLINE", RTNONE));
    EXPECT_EQ(acdbEntMake(unknown.get()), RTERROR);
    const AcResBufPtr none(acutBuildList(8, "0", RTNONE));
    EXPECT_EQ(acdbEntMake(none.get()), RTERROR);
    ads_name invalid = {1, 2};
    EXPECT_EQ(acdbEntGet(invalid), nullptr);
}

TEST_F(EntityLists, AnonymousBlockFromBlockEndblkAndInsert) {
    const ads_point o = {0, 0, 0}, b = {1, 1, 0}, at = {10, 0, 0};
    const AcResBufPtr begin(acutBuildList(RTDXF0, "BLOCK", 2, "*U", 70, 1, 10, o, RTNONE));
    const AcResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, o, 11, b, RTNONE));
    const AcResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", RTNONE));
    ASSERT_EQ(acdbEntMake(begin.get()), RTNORM);
    ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
    ads_name block;
    ASSERT_EQ(acdbEntMakeX(end.get(), block), RTNORM);
    const AcResBufPtr record(acdbEntGet(block));
    const std::string name = item(record.get(), 2)->resval.rstring;
    EXPECT_EQ(name.rfind("*U", 0), 0u);
    const AcResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 2, name.c_str(), 10, at, RTNONE));
    ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
    // Model space holds only the insert; the line went into the block.
    EXPECT_EQ(db().modelSpace()->entityIds().size(), 1u);
    const AcResBufPtr search(acdbTblSearch("BLOCK", name.c_str(), 0));
    ASSERT_NE(item(search.get(), -2), nullptr);
    // ENDBLK without BLOCK is a sequence error.
    EXPECT_EQ(acdbEntMake(end.get()), RTERROR);
}

TEST_F(EntityLists, TypedOpensAndPointer) {
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    const AcResBufPtr make(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
    ASSERT_EQ(acdbEntMake(make.get()), RTNORM);
    ads_name name;
    acdbEntLast(name);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
    AcDbCircle* circle = nullptr;
    EXPECT_EQ(acdbOpenObject(circle, id, AcDb::kForWrite), Acad::eNotThatKindOfClass);
    EXPECT_EQ(static_cast<int>(Acad::eNotThatKindOfClass), 46);
    {
        AcDbObjectPointer<AcDbLine> line(id, AcDb::kForWrite);
        ASSERT_EQ(line.openStatus(), Acad::eOk);
        line->setEndPoint({5, 0, 0});
    }
    // The pointer closed it: it opens for write again, and the change is there.
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_DOUBLE_EQ(AcDbLine::cast(e)->endPoint().x, 5.0);
    e->close();
    ASSERT_EQ(acdbEntDel(name), RTNORM);
    AcDbObject* o = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(o, id, AcDb::kForRead), Acad::eWasErased);
    EXPECT_EQ(acdbOpenAcDbObject(o, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    ASSERT_EQ(acdbEntDel(name), RTNORM);  // brings it back
    EXPECT_EQ(acdbEntUpd(name), RTNORM);
}

TEST_F(EntityLists, SystemVariables) {
    resbuf rb;
    ASSERT_EQ(acedGetVar("osmode", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSHORT);
    ASSERT_EQ(acedGetVar("VIEWDIR", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RT3DPOINT);
    ASSERT_EQ(acedGetVar("DWGNAME", &rb), RTNORM);
    EXPECT_STREQ(rb.resval.rstring, "Zeichnung1.dxf");
    free(rb.resval.rstring);
    EXPECT_EQ(acedGetVar("KEINEVARIABLE", &rb), RTERROR);

    const AcResBufPtr zero(acutBuildList(RTSHORT, 0, RTNONE));
    EXPECT_EQ(acedSetVar("UNDOCTL", zero.get()), RTERROR);  // read-only
    EXPECT_EQ(acedSetVar("HANDLES", zero.get()), RTERROR);
    const AcResBufPtr seven(acutBuildList(RTSHORT, 7, RTNONE));
    EXPECT_EQ(acedSetVar("CMDECHO", seven.get()), RTERROR);  // out of range
    const AcResBufPtr text(acutBuildList(RTSTR, "x", RTNONE));
    EXPECT_EQ(acedSetVar("OSMODE", text.get()), RTERROR);  // wrong type
    const AcResBufPtr real(acutBuildList(RTSHORT, 2, RTNONE));
    ASSERT_EQ(acedSetVar("THICKNESS", real.get()), RTNORM);  // an integer for a real
    ASSERT_EQ(acedGetVar("THICKNESS", &rb), RTNORM);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 2.0);

    // CLAYER follows the drawing: only an existing layer becomes current.
    const AcResBufPtr layer(acutBuildList(RTSTR, "Bilanzen", RTNONE));
    EXPECT_EQ(acedSetVar("CLAYER", layer.get()), RTERROR);
    db().ensureLayer("Bilanzen");
    ASSERT_EQ(acedSetVar("CLAYER", layer.get()), RTNORM);
    EXPECT_EQ(db().clayer(), "Bilanzen");
}

TEST_F(EntityLists, TransAndUcsMatrix) {
    const ads_point origin = {1, 2, 3}, onZ = {1, 2, 4};
    ASSERT_EQ(acedCommand(RTSTR, "_UCS", RTSTR, "_ZA", RT3DPOINT, origin, RT3DPOINT, onZ, RTNONE),
              RTNORM);
    AcGeMatrix3d m;
    ASSERT_TRUE(acdbUcsMatrix(m));
    EXPECT_TRUE((m * AcGePoint3d::kOrigin).isEqualTo({1, 2, 3}));
    const ads_point p = {0, 0, 5};
    ads_point w;
    const AcResBufPtr ucs(acutBuildList(RTSHORT, 1, RTNONE)),
        wcs(acutBuildList(RTSHORT, 0, RTNONE));
    ASSERT_EQ(acedTrans(p, ucs.get(), wcs.get(), 0, w), RTNORM);
    EXPECT_NEAR(w[2], 8.0, 1e-12);
    ASSERT_EQ(acedTrans(p, ucs.get(), wcs.get(), 1, w), RTNORM);  // a displacement only turns
    EXPECT_NEAR(w[2], 5.0, 1e-12);
    char text[64];
    ASSERT_EQ(acdbAngToS(PI / 2, 0, 2, text), RTNORM);
    EXPECT_STREQ(text, "90.00");
}

}  // namespace
