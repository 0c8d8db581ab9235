#include "platform/cad/api/xrecord.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing_fixture.h"

using namespace settings_test;

namespace {

class XrecordLists : public DrawingTest {
  protected:
    // A new Xrecord in the named-object dictionary.
    AcDbObjectId addXrecord() {
        AcDbObjectPointer<AcDbDictionary> nod(db().namedObjectsDictionaryId(), AcDb::kForWrite);
        AcDbObjectId id;
        EXPECT_EQ(nod->setAt("TEST", std::make_unique<AcDbXrecord>(), id), Acad::eOk);
        return id;
    }
};

TEST_F(XrecordLists, ItemsGoInAndComeOutInOrder) {
    const AcDbObjectId id = addXrecord();
    const AcResBufPtr in(acutBuildList(1, "Schlüssel", 40, 1.5, 70, -3, 90, 70000, 1000, "x", 0));
    {
        AcDbObjectPointer<AcDbXrecord> xrec(id, AcDb::kForWrite);
        ASSERT_EQ(acdbXrecordSetFromRbChain(*xrec.object(), in.get()), Acad::eOk);
        EXPECT_EQ(xrec->data().size(), 5u);
    }
    AcDbObjectPointer<AcDbXrecord> xrec(id, AcDb::kForRead);
    resbuf* out = nullptr;
    ASSERT_EQ(acdbXrecordRbChain(*xrec.object(), &out), Acad::eOk);
    const AcResBufPtr held(out);
    const resbuf* rb = out;
    ASSERT_EQ(listLength(rb), 5);
    EXPECT_EQ(rb->restype, 1);
    EXPECT_STREQ(rb->resval.rstring, "Schlüssel");
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 40);
    EXPECT_EQ(rb->resval.rreal, 1.5);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 70);
    EXPECT_EQ(rb->resval.rint, -3);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 90);
    EXPECT_EQ(rb->resval.rlong, 70000);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 1000);
    EXPECT_STREQ(rb->resval.rstring, "x");
}

TEST_F(XrecordLists, TheRecordMustBeOpenAsNeeded) {
    const AcDbObjectId id = addXrecord();
    AcDbObjectPointer<AcDbXrecord> xrec(id, AcDb::kForRead);
    const AcResBufPtr in(acutBuildList(1, "a", 0));
    EXPECT_EQ(acdbXrecordSetFromRbChain(*xrec.object(), in.get()), Acad::eNotOpenForWrite);
    EXPECT_TRUE(xrec->data().empty());
    resbuf marker{};
    resbuf* out = &marker;
    EXPECT_EQ(acdbXrecordRbChain(*xrec.object(), &out), Acad::eOk);
    EXPECT_EQ(out, nullptr);  // an empty record gives an empty list
    xrec.close();
    const AcDbXrecord closed;
    EXPECT_EQ(acdbXrecordRbChain(closed, &out), Acad::eNotOpenForRead);
    EXPECT_EQ(acdbXrecordRbChain(closed, nullptr), Acad::eInvalidInput);
}

TEST_F(XrecordLists, AnItemThatDoesNotFitLeavesTheRecordUnchanged) {
    const AcDbObjectId id = addXrecord();
    AcDbObjectPointer<AcDbXrecord> xrec(id, AcDb::kForWrite);
    const AcResBufPtr good(acutBuildList(1, "gut", 0));
    ASSERT_EQ(acdbXrecordSetFromRbChain(*xrec.object(), good.get()), Acad::eOk);
    AcResBufPtr bad(acutBuildList(70, 1, 1000, "x", 0));
    std::free(bad->rbnext->resval.rstring);  // a text item without its text
    bad->rbnext->resval.rstring = nullptr;
    EXPECT_EQ(acdbXrecordSetFromRbChain(*xrec.object(), bad.get()), Acad::eInvalidInput);
    ASSERT_EQ(xrec->data().size(), 1u);
    EXPECT_EQ(*xrec->data()[0].asText(), "gut");
    ASSERT_EQ(acdbXrecordSetFromRbChain(*xrec.object(), nullptr), Acad::eOk);
    EXPECT_TRUE(xrec->data().empty());
}

}  // namespace
