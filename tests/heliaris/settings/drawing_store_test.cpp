#include "heliaris/settings/drawing_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/record_lists.h"
#include "platform/cad/dxf/drawing_io.h"
#include "settings_fixture.h"

using namespace heliaris;
using namespace settings_test;

namespace {

// One item of a record as the test expects it: group code and value as text.
struct Item {
    int code;
    std::string value;
    friend bool operator==(const Item&, const Item&) = default;
};

std::vector<Item> items(const resbuf* list) {
    std::vector<Item> out;
    for (; list; list = list->rbnext) {
        const int c = list->restype;
        std::string v;
        if (c == 1 || c == 1000)
            v = list->resval.rstring;
        else if (c >= 38 && c <= 59)
            v = std::to_string(list->resval.rreal);
        else if (c >= 60 && c <= 79)
            v = std::to_string(list->resval.rint);
        else
            v = "?";
        out.push_back({c, v});
    }
    return out;
}

std::string r(double d) {
    return std::to_string(d);
}

std::vector<Item> record(const char* name) {
    resbuf* list = nullptr;
    if (!readXrecord(list, name))
        return {};
    const AcResBufPtr held(list);
    return items(held.get());
}

// The keys of "QENT_Heliaris_Dialoge" in the current drawing.
std::vector<std::string> dialogeKeys(AcDbDatabase& db) {
    AcDbObjectPointer<AcDbDictionary> nod(db.namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId id;
    if (!nod || nod->getAt(kDialogeDictionary, id) != Acad::eOk)
        return {};
    AcDbObjectPointer<AcDbDictionary> dict(id, AcDb::kForRead);
    std::vector<std::string> keys;
    for (const AcDbDictionary::Entry& e : dict->entries())
        keys.push_back(e.key);
    return keys;
}

class DrawingStore : public DrawingTest {};

TEST_F(DrawingStore, EachRecordHasItsLayout) {
    ZeitEinstellungen z{21, 6, 8, 30, 22, 7, 18, 15, 2, 1, 30, 7, 9, false, true, 5};
    ASSERT_TRUE(storeZeit(z));
    ASSERT_TRUE(storeOrt(-73.99, 40.75, "New York"));
    ASSERT_TRUE(storeMaxwerte(812.5, 301.25, 1234.5, 365));
    ASSERT_TRUE(storeAnsicht(2.5, Strahlungsbilanz, BisWert, Schraffiert));
    ASSERT_TRUE(storeEinstellungen(0.05, 1, 3, true));

    const std::vector<Item> zeit = {
        {1, "XREC_ZEIT"}, {62, "6"},  {63, "21"}, {64, "8"}, {65, "30"}, {66, "7"},
        {67, "22"},       {68, "18"}, {69, "15"}, {70, "1"}, {71, "2"},  {72, "30"},
        {73, "9"},        {74, "0"},  {75, "1"},  {76, "5"}, {77, "7"},  {40, r(1.0)}};
    EXPECT_EQ(record("Zeit"), zeit);
    EXPECT_EQ(
        record("Ort"),
        (std::vector<Item>{{1, "XREC_ORT"}, {40, r(-73.99)}, {41, r(40.75)}, {1000, "New York"}}));
    EXPECT_EQ(
        record("Maxwerte"),
        (std::vector<Item>{
            {1, "XREC_MAXWERTE"}, {38, r(1234.5)}, {39, r(812.5)}, {40, r(301.25)}, {61, "365"}}));
    EXPECT_EQ(
        record("Ansicht"),
        (std::vector<Item>{{1, "XREC_ANSICHT"}, {40, r(2.5)}, {74, "1"}, {75, "2"}, {76, "2"}}));
    EXPECT_EQ(record("Einstellungen"),
              (std::vector<Item>{
                  {1, "XREC_EINSTELLUNGEN"}, {59, r(0.05)}, {60, "1"}, {61, "3"}, {62, "1"}}));
    EXPECT_EQ(dialogeKeys(db()), (std::vector<std::string>{"XREC_ZEIT", "XREC_ORT", "XREC_MAXWERTE",
                                                           "XREC_ANSICHT", "XREC_EINSTELLUNGEN"}));
}

TEST_F(DrawingStore, AStoreCreatesTheDictionaryAndReplacesTheRecord) {
    EXPECT_TRUE(dialogeKeys(db()).empty());
    // Not found: the caller's list stays as it was.
    resbuf* mine = acutBuildList(1, "mein", 0);
    EXPECT_FALSE(readXrecord(mine, "Ort"));  // no dictionary yet
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(mine->resval.rstring, "mein");
    acutRelRb(mine);
    resbuf* list = nullptr;
    ASSERT_TRUE(storeOrt(6.95, 50.94, "Köln"));
    ASSERT_TRUE(storeOrt(13.77, 51.05, "Dresden"));
    EXPECT_EQ(dialogeKeys(db()), std::vector<std::string>{"XREC_ORT"});
    ASSERT_TRUE(readXrecord(list, "Ort"));
    const AcResBufPtr held(list);
    EXPECT_EQ(ortFromList(held.get()), (OrtEinstellungen{"Dresden", 13.77, 51.05}));
}

TEST_F(DrawingStore, RecordNamesAreReadInAnyLetterCase) {
    ASSERT_TRUE(storeMaxwerte(1.0, 2.0, 3.0, 4));
    for (const char* name : {"Maxwerte", "MAXWERTE", "maxwerte"})
        EXPECT_EQ(maxwerteFromList(owned([&] {
                                       resbuf* list = nullptr;
                                       EXPECT_TRUE(readXrecord(list, name)) << name;
                                       return list;
                                   }())
                                       .get()),
                  (BilanzMaxwerte{3.0, 1.0, 2.0, 4}))
            << name;
}

TEST_F(DrawingStore, ProvisionalRecordsLeaveTheCompletedOnesAlone) {
    ZeitEinstellungen done;
    done.Zone = 9;
    ASSERT_TRUE(storeZeit(done));
    ZeitEinstellungen page;
    page.Zone = 3;
    ASSERT_TRUE(storeZeit(page, true));
    ASSERT_TRUE(storeOrt(1.0, 2.0, "Provisorisch", true));
    ASSERT_TRUE(storeEinstellungen(0.2, 4, 2, false, true));
    EXPECT_EQ(record("Zeit").at(0), (Item{1, "XREC_ZEIT"}));
    EXPECT_EQ(record("Zeit").at(12), (Item{73, "9"}));
    EXPECT_EQ(record("Zeit_TEMP").at(0), (Item{1, "XREC_ZEIT_TEMP"}));
    EXPECT_TRUE(record("Ort").empty());
    EXPECT_EQ(record("Ort_TEMP").at(0), (Item{1, "XREC_ORT_TEMP"}));
    EXPECT_EQ(dialogeKeys(db()),
              (std::vector<std::string>{"XREC_ZEIT", "XREC_ZEIT_TEMP", "XREC_ORT_TEMP",
                                        "XREC_EINSTELLUNGEN_TEMP"}));
}

TEST_F(DrawingStore, AReadyListIsStoredAsItIs) {
    const AcResBufPtr list(acutBuildList(1, "XREC_ZEIT", 73, 9, 62, 3, 0));
    ASSERT_TRUE(storeZeitList(list.get()));
    EXPECT_EQ(record("ZEIT"), (std::vector<Item>{{1, "XREC_ZEIT"}, {73, "9"}, {62, "3"}}));
    EXPECT_EQ(listLength(list.get()), 3);  // the caller's list is untouched
    ASSERT_TRUE(storeZeitList(nullptr));   // an empty record under the key
    resbuf* empty = nullptr;
    EXPECT_TRUE(readXrecord(empty, "Zeit"));
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(dialogeKeys(db()), std::vector<std::string>{"XREC_ZEIT"});
}

TEST_F(DrawingStore, RemovingTakesOutOneRecord) {
    EXPECT_FALSE(removeXrecord("Maxwerte"));  // no dictionary
    ASSERT_TRUE(storeMaxwerte(1.0, 2.0, 3.0, 4));
    ASSERT_TRUE(storeAnsicht(0.0, Sonnenbilanz, ZeigeAlles, Schattiert));
    EXPECT_FALSE(removeXrecord("Zeit"));
    EXPECT_EQ(dialogeKeys(db()), (std::vector<std::string>{"XREC_MAXWERTE", "XREC_ANSICHT"}));
    EXPECT_TRUE(removeXrecord("MAXWERTE"));
    EXPECT_FALSE(removeXrecord("Maxwerte"));
    EXPECT_EQ(dialogeKeys(db()), std::vector<std::string>{"XREC_ANSICHT"});
    EXPECT_TRUE(record("Maxwerte").empty());
}

TEST_F(DrawingStore, AForeignObjectUnderTheDictionaryNameIsLeftAlone) {
    {
        AcDbObjectPointer<AcDbDictionary> nod(db().namedObjectsDictionaryId(), AcDb::kForWrite);
        AcDbObjectId id;
        ASSERT_EQ(nod->setAt(kDialogeDictionary, std::make_unique<AcDbXrecord>(), id), Acad::eOk);
    }
    EXPECT_FALSE(storeOrt(1.0, 2.0, "x"));
    EXPECT_TRUE(record("Ort").empty());
    EXPECT_FALSE(removeXrecord("Ort"));
}

TEST(DrawingStoreWithoutDrawing, NothingIsStoredOrRead) {
    cad::editor::Session session;  // no drawing open
    EXPECT_FALSE(storeMaxwerte(1.0, 2.0, 3.0, 4));
    resbuf* list = nullptr;
    EXPECT_FALSE(readXrecord(list, "Maxwerte"));
    EXPECT_FALSE(removeXrecord("Maxwerte"));
}

TEST_F(DrawingStore, RecordsSurviveADxfSaveAndLoad) {
    TempDir dir;
    ZeitEinstellungen z{1, 3, 7, 5, 31, 12, 19, 45, 2, 0, 15, 14, 23, true, false, 10};
    ASSERT_TRUE(storeZeit(z));
    ASSERT_TRUE(storeZeit(ZeitEinstellungen{}, true));
    ASSERT_TRUE(storeOrt(6.95, 50.94, "Köln-Mülheim"));
    ASSERT_TRUE(storeMaxwerte(812.125, 301.0625, 1234.5, 365));
    ASSERT_TRUE(storeAnsicht(2.5, Strahlungsbilanz, AbWert, Transparent));
    ASSERT_TRUE(storeEinstellungen(0.15, 3, 4, true));
    std::vector<std::vector<Item>> before;
    for (const char* name : {"Zeit", "Zeit_TEMP", "Ort", "Maxwerte", "Ansicht", "Einstellungen"})
        before.push_back(record(name));

    const std::string path = dir.file("bilanz.dxf");
    const auto written = cad::dxf::saveDrawing(db(), path);
    ASSERT_TRUE(written.ok) << written.message;
    session_.files().load = [](const std::filesystem::path& p, std::string& error) {
        cad::dxf::LoadResult r = cad::dxf::loadDrawing(p);
        error = r.errorMessage();
        return std::move(r.db);
    };
    std::string error;
    ASSERT_NE(session_.openDrawing(path, error), nullptr) << error;

    std::vector<std::vector<Item>> after;
    for (const char* name : {"Zeit", "Zeit_TEMP", "Ort", "Maxwerte", "Ansicht", "Einstellungen"})
        after.push_back(record(name));
    EXPECT_EQ(after, before);
    EXPECT_EQ(zeitFromList(owned([] {
                               resbuf* list = nullptr;
                               readXrecord(list, "Zeit");
                               return list;
                           }())
                               .get()),
              z);
    // And the loaded drawing takes further stores like a new one.
    ASSERT_TRUE(storeOrt(13.77, 51.05, "Dresden"));
    EXPECT_EQ(record("Ort").back(), (Item{1000, "Dresden"}));
}

}  // namespace
