#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/core/block.h"
#include "platform/cad/core/block_nesting.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/polyline.h"

namespace {

AcDbObjectId appendLine(AcDbDatabase& db, const AcGePoint3d& a, const AcGePoint3d& b,
                        const std::string& layer = "0") {
    auto line = std::make_unique<AcDbLine>(a, b);
    line->setLayer(layer);
    AcDbObjectId id;
    EXPECT_EQ(db.modelSpace()->appendAcDbEntity(id, std::move(line)), Acad::eOk);
    return id;
}

TEST(Database, DefaultDrawingHasTheStandardRecords) {
    AcDbDatabase db;
    EXPECT_TRUE(db.modelSpaceId().isValid());
    EXPECT_TRUE(db.paperSpaceId().isValid());
    EXPECT_TRUE(db.layerId("0").isValid());
    EXPECT_TRUE(db.table("LTYPE")->has("BYLAYER"));  // names compare without case
    EXPECT_TRUE(db.table("LTYPE")->has("Continuous"));
    EXPECT_TRUE(db.table("APPID")->has("ACAD"));
    EXPECT_EQ(db.clayer(), "0");
    auto* nod = AcDbDictionary::cast(db.objectAt(db.namedObjectsDictionaryId()));
    ASSERT_NE(nod, nullptr);
    EXPECT_TRUE(nod->has("ACAD_GROUP"));
}

TEST(Database, HandlesAreUniqueAndSubObjectsGetTheirOwn) {
    AcDbDatabase db;
    std::set<std::uint64_t> seen;
    for (const AcDbObjectId& id : db.allObjectIds())
        seen.insert(id.handle().value());
    auto pl =
        std::make_unique<AcDb3dPolyline>(AcGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}, true);
    AcDbObjectId plId;
    ASSERT_EQ(db.modelSpace()->appendAcDbEntity(plId, std::move(pl)), Acad::eOk);
    const auto* stored = AcDb3dPolyline::cast(db.objectAt(plId));
    std::vector<std::uint64_t> handles{plId.handle().value(), stored->seqendHandle().value()};
    for (const auto& v : stored->vertexRecords())
        handles.push_back(v.handle.value());
    for (auto h : handles)
        EXPECT_TRUE(seen.insert(h).second) << "handle used twice: " << h;
    // A later object never reuses one of them.
    const AcDbObjectId next = appendLine(db, {0, 0, 0}, {1, 1, 0});
    EXPECT_TRUE(seen.insert(next.handle().value()).second);
}

TEST(Database, HandleTextRoundTrip) {
    const AcDbHandle h(0x1A2F);
    EXPECT_EQ(h.text(), "1A2F");
    EXPECT_EQ(AcDbHandle::fromText("1a2f"), h);
    EXPECT_TRUE(AcDbHandle::fromText("").isNull());
    EXPECT_TRUE(AcDbHandle::fromText("12G").isNull());
    EXPECT_TRUE(AcDbHandle::fromText("11112222333344445").isNull());
}

TEST(Database, OpenRulesAndWrongClass) {
    AcDbDatabase db;
    const AcDbObjectId id = appendLine(db, {0, 0, 0}, {1, 0, 0});
    AcDbCircle* circle = nullptr;
    EXPECT_EQ(db.openObject(circle, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_EQ(static_cast<int>(Acad::eNotThatKindOfClass), 46);
    EXPECT_EQ(circle, nullptr);

    AcDbLine* line = nullptr;
    ASSERT_EQ(db.openObject(line, id, AcDb::kForWrite), Acad::eOk);
    AcDbObject* again = nullptr;
    EXPECT_EQ(db.openObject(again, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    EXPECT_EQ(line->erase(), Acad::eOk);
    line->close();

    // Erased: keeps its id, cannot be opened, is left out of the block's list.
    EXPECT_TRUE(id.isValid());
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(db.openObject(again, id, AcDb::kForRead), Acad::eWasErased);
    EXPECT_EQ(db.openObject(again, id, AcDb::kForRead, true), Acad::eOk);
    again->close();
    EXPECT_TRUE(db.modelSpace()->entityIds().empty());
    EXPECT_EQ(db.modelSpace()->entityIds(true).size(), 1u);

    // Erasing requires the object open for write.
    const AcDbObjectId other = appendLine(db, {0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(db.openObject(again, other, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(again->erase(), Acad::eNotOpenForWrite);
    EXPECT_EQ(again->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(again->erase(), Acad::eOk);
    again->close();
}

TEST(Database, LayersAreAddedOnAppendAndLookedUpWithoutCase) {
    AcDbDatabase db;
    appendLine(db, {0, 0, 0}, {1, 0, 0}, "Bilanzen");
    ASSERT_TRUE(db.layerId("BILANZEN").isValid());
    EXPECT_EQ(db.layer("bilanzen")->getName(), "Bilanzen");
    EXPECT_EQ(db.setClayer("bilanzen"), Acad::eOk);
    EXPECT_EQ(db.clayer(), "Bilanzen");
    EXPECT_EQ(db.setClayer("Fehlt"), Acad::eKeyNotFound);
    auto dup = std::make_unique<AcDbLayerTableRecord>();
    dup->setName("BILANZEN");
    EXPECT_EQ(db.table("LAYER")->add(std::move(dup)), Acad::eDuplicateKey);
}

TEST(Database, DictionariesAndXrecords) {
    AcDbDatabase db;
    auto* nod = AcDbDictionary::cast(db.objectAt(db.namedObjectsDictionaryId()));
    AcDbObjectId dictId;
    ASSERT_EQ(nod->setAt("QENT_Heliaris_Dialoge", std::make_unique<AcDbDictionary>(), dictId),
              Acad::eOk);
    auto* dict = AcDbDictionary::cast(db.objectAt(dictId));
    AcDbObjectId missing;
    EXPECT_EQ(dict->getAt("XREC_ZEIT", missing), Acad::eKeyNotFound);
    EXPECT_EQ(static_cast<int>(Acad::eKeyNotFound), 22);

    auto first = std::make_unique<AcDbXrecord>();
    first->setData({cad::TypedValue::text(1, "XREC_ZEIT"), cad::TypedValue::int16(62, 6)});
    AcDbObjectId firstId;
    ASSERT_EQ(dict->setAt("XREC_ZEIT", std::move(first), firstId), Acad::eOk);

    // Setting the same key again replaces the record: one entry, the old object erased.
    auto second = std::make_unique<AcDbXrecord>();
    second->setData({cad::TypedValue::text(1, "XREC_ZEIT"), cad::TypedValue::int16(62, 7)});
    AcDbObjectId secondId;
    ASSERT_EQ(dict->setAt("xrec_zeit", std::move(second), secondId), Acad::eOk);
    EXPECT_EQ(dict->numEntries(), 1);
    EXPECT_TRUE(firstId.isErased());
    AcDbObjectId found;
    ASSERT_EQ(dict->getAt("XREC_ZEIT", found), Acad::eOk);
    EXPECT_EQ(found, secondId);
    EXPECT_EQ(AcDbXrecord::cast(db.objectAt(found))->data()[1], cad::TypedValue::int16(62, 7));
    EXPECT_EQ(db.objectAt(found)->ownerId(), dictId);

    EXPECT_EQ(dict->remove("XREC_ZEIT"), Acad::eOk);
    EXPECT_TRUE(secondId.isErased());
    EXPECT_EQ(dict->remove("XREC_ZEIT"), Acad::eKeyNotFound);
    EXPECT_EQ(dict->numEntries(), 0);
}

TEST(Database, XdataIsReplacedPerApplication) {
    AcDbDatabase db;
    const AcDbObjectId id = appendLine(db, {0, 0, 0}, {1, 0, 0});
    AcDbObject* obj = db.objectAt(id);
    obj->setXdata("QENT_Heliaris_Referenz", {cad::TypedValue::text(1000, "2A")});
    obj->setXdata("QENT_Heliaris_Sonne_und_Energie",
                  {cad::TypedValue::real(1040, 1.5), cad::TypedValue::real(1040, 2.5)});
    obj->setXdata("qent_heliaris_referenz", {cad::TypedValue::text(1000, "3B")});
    ASSERT_EQ(obj->xdata().size(), 2u);
    EXPECT_EQ(obj->xdata()[0].app, "QENT_Heliaris_Referenz");  // keeps its place
    EXPECT_EQ(*obj->xdataFor("QENT_HELIARIS_REFERENZ"),
              cad::TypedValueList{cad::TypedValue::text(1000, "3B")});
    EXPECT_TRUE(obj->removeXdata("QENT_Heliaris_Referenz"));
    EXPECT_FALSE(obj->removeXdata("QENT_Heliaris_Referenz"));
    EXPECT_EQ(obj->xdataFor("QENT_Heliaris_Referenz"), nullptr);
}

TEST(Database, DeepCloneCopiesDataWithNewIdentity) {
    AcDbDatabase db;
    const AcDbObjectId id = appendLine(db, {0, 0, 0}, {3, 4, 0}, "Wand");
    db.objectAt(id)->setXdata("APP", {cad::TypedValue::int16(1070, 5)});
    AcDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects(AcDbObjectIdArray{id}, db.modelSpaceId(), map), Acad::eOk);
    AcDbObjectId copyId;
    ASSERT_TRUE(map.compute(id, copyId));
    EXPECT_NE(copyId, id);
    const auto* copy = AcDbLine::cast(db.objectAt(copyId));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->endPoint(), AcGePoint3d(3, 4, 0));
    EXPECT_EQ(copy->layer(), "Wand");
    EXPECT_EQ(copy->ownerId(), db.modelSpaceId());
    EXPECT_NE(copy->xdataFor("APP"), nullptr);
    EXPECT_EQ(db.modelSpace()->entityIds().size(), 2u);
    AcDbIdMapping none;
    EXPECT_EQ(db.deepCloneObjects(AcDbObjectIdArray{db.layerId("0")}, db.modelSpaceId(), none),
              Acad::eNotThatKindOfClass);
}

TEST(Database, SnapshotRestoresContentsAndIds) {
    AcDbDatabase db;
    const AcDbObjectId kept = appendLine(db, {0, 0, 0}, {1, 0, 0});
    auto snap = db.snapshot();
    const AcDbObjectId added = appendLine(db, {5, 5, 0}, {6, 6, 0});
    db.setErased(kept, true);
    db.restore(*snap);
    EXPECT_FALSE(kept.isErased());
    EXPECT_FALSE(added.isValid());
    ASSERT_EQ(db.modelSpace()->entityIds().size(), 1u);
    EXPECT_EQ(db.modelSpace()->entityIds()[0], kept);
    // Handles go on from where the snapshot stood, and stay unique.
    const AcDbObjectId again = appendLine(db, {0, 0, 0}, {0, 1, 0});
    EXPECT_NE(again, kept);
}

// The name index of a table follows renames, erasing and undo: a name finds the record that
// carries it now, and only that one.
TEST(Database, SymbolTableNamesFollowRenameEraseAndRestore) {
    AcDbDatabase db;
    AcDbSymbolTable* layers = db.table("LAYER");
    AcDbObjectId wand, dach;
    for (const auto& [name, id] : {std::pair{"Wand", &wand}, std::pair{"Dach", &dach}}) {
        auto rec = std::make_unique<AcDbLayerTableRecord>();
        rec->setName(name);
        ASSERT_EQ(layers->add(*id, std::move(rec)), Acad::eOk);
    }
    auto* wandRec = AcDbLayerTableRecord::cast(db.objectAt(wand));
    auto snap = db.snapshot();
    EXPECT_EQ(wandRec->setName("DACH"), Acad::eDuplicateKey);
    ASSERT_EQ(wandRec->setName("Fassade"), Acad::eOk);
    EXPECT_FALSE(layers->has("wand"));
    EXPECT_EQ(db.layerId("FASSADE"), wand);
    db.setErased(dach, true);
    EXPECT_FALSE(layers->has("Dach"));
    AcDbObjectId found;
    EXPECT_EQ(layers->getAt("dach", found, true), Acad::eOk);
    EXPECT_EQ(found, dach);
    // A new record may take the name of an erased one; the living one is found.
    auto again = std::make_unique<AcDbLayerTableRecord>();
    again->setName("Dach");
    AcDbObjectId newDach;
    ASSERT_EQ(layers->add(newDach, std::move(again)), Acad::eOk);
    EXPECT_EQ(db.layerId("DACH"), newDach);
    db.restore(*snap);
    EXPECT_EQ(db.layerId("Wand"), wand);
    EXPECT_EQ(db.layerId("Dach"), dach);
    EXPECT_FALSE(db.table("LAYER")->has("Fassade"));
}

// Blocks that insert themselves, directly or through others, are named; a block that merely
// inserts such a block, or the same block twice, is not.
TEST(Database, SelfInsertingBlocksAreFound) {
    AcDbDatabase db;
    std::map<std::string, AcDbObjectId> ids;
    for (const char* name : {"SELBST", "A", "B", "C", "NUTZER", "DOPPELT", "EINFACH"}) {
        auto block = std::make_unique<AcDbBlockTableRecord>();
        block->setName(name);
        ASSERT_EQ(db.table("BLOCK_RECORD")->add(ids[name], std::move(block)), Acad::eOk);
    }
    auto insert = [&](const char* into, const char* block) {
        AcDbBlockTableRecord::cast(db.objectAt(ids[into]))
            ->appendAcDbEntity(std::make_unique<AcDbBlockReference>(AcGePoint3d(), ids[block]));
    };
    insert("SELBST", "SELBST");
    insert("A", "B");
    insert("B", "C");
    insert("C", "A");
    insert("NUTZER", "A");
    insert("DOPPELT", "EINFACH");
    insert("DOPPELT", "EINFACH");
    db.modelSpace()->appendAcDbEntity(
        std::make_unique<AcDbBlockReference>(AcGePoint3d(), ids["SELBST"]));
    EXPECT_EQ(cad::selfInsertingBlocks(db), (std::vector<std::string>{"SELBST", "A", "B", "C"}));
}

}  // namespace
