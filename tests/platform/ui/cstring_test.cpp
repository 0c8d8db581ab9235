#include <gtest/gtest.h>

#include "platform/ui/cstringlist.h"
#include "platform/ui/ctime.h"

TEST(CString, UmlautsCountAsOneCharacter) {
    const CString s("Flächenkennung: Größe");
    EXPECT_EQ(s.GetLength(), 21);
    EXPECT_EQ(s.Find("kennung"), 7);
    EXPECT_EQ(s.Mid(2, 3).GetUtf8(), "äch");
    EXPECT_EQ(s.Left(5).GetUtf8(), "Fläch");
    EXPECT_EQ(s.Right(5).GetUtf8(), "Größe");
    EXPECT_EQ(s.Find(':'), 14);
    EXPECT_EQ(s.ReverseFind('e'), 20);
    EXPECT_EQ(s.Find("xyz"), -1);
}

TEST(CString, BoundariesConvertBetweenUtf8AndWindows1252) {
    const CString s("m² 90°");
    EXPECT_EQ(s.GetAnsi(), "m\xB2 90\xB0");
    EXPECT_EQ(s.GetUtf8(), "m² 90°");
    // Bytes that are not UTF-8 (file contents) arrive unchanged.
    const CString fromFile("L\xE4nge");
    EXPECT_EQ(fromFile.GetUtf8(), "Länge");
    EXPECT_EQ(CString::FromAnsi("\xFC").GetUtf8(), "ü");
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(CString("ö"))), "\xF6");
}

TEST(CString, OutOfRangeArgumentsAreClamped) {
    const CString s("abc");
    EXPECT_EQ(s.Mid(5).GetLength(), 0);
    EXPECT_EQ(s.Mid(-2, 2).GetUtf8(), "ab");
    EXPECT_EQ(s.Left(10).GetUtf8(), "abc");
    EXPECT_EQ(s.Right(-1).GetLength(), 0);
    EXPECT_EQ(s.GetAt(7), '\0');
    EXPECT_EQ(s.Find('a', 9), -1);
}

TEST(CString, MakeUpperKnowsGermanLetters) {
    CString s("größe straße äöü");
    s.MakeUpper();
    EXPECT_EQ(s.GetUtf8(), "GRÖßE STRAßE ÄÖÜ");  // ß has no single upper-case letter
    s.MakeLower();
    EXPECT_EQ(s.GetUtf8(), "größe straße äöü");
    EXPECT_EQ(CString("Länge").CompareNoCase("LÄNGE"), 0);
}

TEST(CString, FormatTakesCStringsAndLiteralsWithUmlauts) {
    CString name("Köln");
    CString s;
    s.Format("Für '%s' existiert bereits ein Eintrag (%s, %d, %.2f).", name, "Süd", 7, 1.5);
    EXPECT_EQ(s.GetUtf8(), "Für 'Köln' existiert bereits ein Eintrag (Süd, 7, 1.50).");
    s.Format("%8.4f;%8.4f;", -77.0, -12.0);
    EXPECT_EQ(s.GetUtf8(), "-77.0000;-12.0000;");
    s.Format("%i:%.2i", 3, 5);
    EXPECT_EQ(s.GetUtf8(), "3:05");
}

TEST(CString, ComparisonAndConcatenation) {
    CString a("Ähre");
    EXPECT_TRUE(a == "Ähre");
    EXPECT_TRUE("Ähre" == a);
    EXPECT_TRUE(a != "Ahre");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_EQ((a + " und " + CString("Öl") + '!').GetUtf8(), "Ähre und Öl!");
    CString t("  x y  ");
    t.Trim();
    EXPECT_EQ(t.GetUtf8(), "x y");
    CString r("12,5,3");
    EXPECT_EQ(r.Replace(',', '.'), 2);
    EXPECT_EQ(r.GetUtf8(), "12.5.3");
}

TEST(CStringList, WalksAndEditsWithPositions) {
    CStringList list;
    list.AddTail("b");
    list.AddTail("d");
    list.AddHead("a");
    POSITION posB = list.Find("b");
    ASSERT_NE(posB, nullptr);
    list.InsertAfter(posB, "c");
    std::string all;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        all += list.GetNext(pos).GetUtf8();
    EXPECT_EQ(all, "abcd");
    list.RemoveAt(list.Find("a"));
    EXPECT_EQ(list.GetHead().GetUtf8(), "b");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(list.FindIndex(2)).GetUtf8(), "d");
    EXPECT_EQ(list.FindIndex(3), nullptr);
    const CStringList copy = list;
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetTail().GetUtf8(), "d");
}

TEST(CTime, DatesOf1999) {
    const CTime t(1999, 6, 21, 13, 45, 10);
    EXPECT_EQ(t.GetYear(), 1999);
    EXPECT_EQ(t.GetMonth(), 6);
    EXPECT_EQ(t.GetDay(), 21);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 10);
    EXPECT_EQ(t.GetDayOfWeek(), 2);  // a Monday
    EXPECT_EQ(t.Format("%d.%m.%Y %H:%M").GetUtf8(), "21.06.1999 13:45");
    EXPECT_EQ(t.Format("%d. %b").GetUtf8(), "21. Jun");
    // 1999 has no 29 February: it carries over to 1 March.
    const CTime carried(1999, 2, 29, 0, 0, 0);
    EXPECT_EQ(carried.GetMonth(), 3);
    EXPECT_EQ(carried.GetDay(), 1);
    EXPECT_LT(CTime(1999, 3, 1, 9, 5, 0), CTime(1999, 3, 31, 17, 30, 0));
}

TEST(CTime, CurrentTimeIsAPlausibleDate) {
    const CTime now = CTime::GetCurrentTime();
    EXPECT_GE(now.GetYear(), 2024);
    EXPECT_GE(now.GetMonth(), 1);
    EXPECT_LE(now.GetMonth(), 12);
}
