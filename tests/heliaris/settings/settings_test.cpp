#include "heliaris/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "drawing_fixture.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/record_lists.h"
#include "heliaris/settings/settings_ini.h"
#include "settings_fixture.h"

using namespace heliaris;
using namespace settings_test;

namespace {

TEST(TimeZones, OffsetsFollowTheTable) {
    struct Case {
        int zone;
        bool sommerzeit;
        int offset;
    };
    const Case cases[] = {
        {9, true, 2},     {9, false, 1},   {8, false, 0},  {8, true, 1},
        {0, false, -8},   {20, false, 12}, {20, true, 13}, {21, false, -11},
        {22, false, -10}, {23, false, -9}, {23, true, -8}, {12, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoneOffsetHours(c.zone, c.sommerzeit), c.offset) << c.zone << " " << c.sommerzeit;
    EXPECT_EQ(zoneOffsetHours(-1, false), std::nullopt);
    EXPECT_EQ(zoneOffsetHours(24, true), std::nullopt);
}

TEST(TimeZones, NamesMatchTheirOffsets) {
    const auto& names = zoneNames();
    EXPECT_STREQ(names[0], "PST");
    EXPECT_STREQ(names[8], "GMT/WET");
    EXPECT_STREQ(names[9], "MEZ");
    EXPECT_STREQ(names[4], "Neufundl.");
    EXPECT_STREQ(names[23], "Alaska");
    // Every "GMT+n" / "GMT-n" entry is n hours from universal time.
    for (int zone = 0; zone < kZoneCount; ++zone) {
        int n = 0;
        char sign = 0;
        if (std::sscanf(names[zone], "GMT%c%d", &sign, &n) == 2) {
            EXPECT_EQ(zoneOffsetHours(zone, false), sign == '+' ? n : -n) << names[zone];
        }
    }
}

// Values a balance cannot run on are named with what is wrong; sound ones pass, the limits
// included.
TEST(SettingsFault, NamesValuesThatAreNoNumbersOrNoPlaceOnEarth) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double laenge, breite, truebung;
        const char* expected;  // part of the message; null: no fault
    };
    const Case cases[] = {
        {13.405, 52.52, 0.15, nullptr},
        {-180.0, -90.0, 0.0, nullptr},
        {180.0, 90.0, 0.25, nullptr},
        {13.405, nan, 0.15, "Ungültige Ortsdaten: Breite = nan!"},
        {13.405, -inf, 0.15, "Ungültige Ortsdaten: Breite = -inf!"},
        {13.405, 90.5, 0.15, "zwischen -90 und 90 Grad"},
        {1e20, 52.52, 0.15, "Ungültige Ortsdaten: Länge = 1e+20!"},
        {nan, 52.52, 0.15, "Länge = nan!\nDie Länge muss zwischen -180 und 180 Grad liegen."},
        {13.405, 52.52, inf, "Ungültiger Trübungsfaktor: inf!"},
    };
    for (const Case& c : cases) {
        OrtEinstellungen ort;
        ort.Laenge = c.laenge;
        ort.Breite = c.breite;
        WetterEinstellungen wetter;
        wetter.Truebungsfaktor = c.truebung;
        const std::string fault = settingsFault(ort, wetter);
        if (!c.expected)
            EXPECT_EQ(fault, "") << c.laenge << " " << c.breite;
        else
            EXPECT_NE(fault.find(c.expected), std::string::npos) << fault;
    }
}

TEST(WeatherLists, TurbidityFactorIsTheNumberInTheText) {
    const auto& list = truebungsListe();
    EXPECT_STREQ(list[0].text, "Mittelwert (0.15)");
    EXPECT_STREQ(list[5].text, "sehr dustige Luft, schwüler Sommertag (0.25)");
    for (const TruebungsEintrag& e : list) {
        const std::string text = e.text;
        const double inText = std::stod(text.substr(text.rfind('(') + 1));
        EXPECT_DOUBLE_EQ(e.faktor, inText) << text;
    }
    const auto& wolken = wolkenListe();
    for (int i = 0; i < kWolkenCount; ++i)
        EXPECT_EQ(std::string(wolken[i]).substr(0, 3), std::to_string(i) + "/8");
    EXPECT_STREQ(wolken[2], "2/8 (sehr leicht bewölkt)");
    EXPECT_STREQ(wolken[8], "8/8 (bedeckt)");
}

TEST(RecordLists, APartialTimeRecordKeepsTheDefaultsOfItsMissingItems) {
    const AcResBufPtr list(acutBuildList(1, "XREC_ZEIT", 62, 6, 63, 21, 71, 2, 73, 9, 0));
    const ZeitEinstellungen z = zeitFromList(list.get());
    EXPECT_EQ(z.BeginnMonat, 6);
    EXPECT_EQ(z.BeginnTag, 21);
    EXPECT_EQ(z.Berechnungszeitraum, 2);
    EXPECT_EQ(z.Zone, 9);
    EXPECT_EQ(z.BeginnStunde, 9);
    EXPECT_EQ(z.EndeStunde, 9);
    EXPECT_EQ(z.EndeTag, 0);
    EXPECT_EQ(z.Intervall, 60);
    EXPECT_EQ(z.TageIntervall, 1);
    EXPECT_DOUBLE_EQ(z.Bilanztoleranz, 1.0);
    EXPECT_TRUE(z.Sommerzeit);
    EXPECT_TRUE(z.BerechnungGenau);
    EXPECT_EQ(z.Tageszeitraum, 0);
    EXPECT_EQ(z.Restzeit, 0);
    // Nothing at all: every default.
    EXPECT_EQ(zeitFromList(nullptr), ZeitEinstellungen{});
}

TEST(RecordLists, ItemsArePickedByGroupCodeInAnyOrder) {
    const AcResBufPtr list(
        acutBuildList(1000, "Köln", 41, 50.94, 999, "fremd", 40, 6.95, 1, "XREC_ORT", 0));
    const OrtEinstellungen o = ortFromList(list.get());
    EXPECT_EQ(o.Ort, "Köln");
    EXPECT_DOUBLE_EQ(o.Laenge, 6.95);
    EXPECT_DOUBLE_EQ(o.Breite, 50.94);
}

TEST(RecordLists, FlagsAndWideIntegersAreStoredAs16Bits) {
    ZeitEinstellungen z;
    z.Berechnungszeitraum = 65536 + 2;
    z.Sommerzeit = false;
    const AcResBufPtr list(zeitToList(z));
    const ZeitEinstellungen back = zeitFromList(list.get());
    EXPECT_EQ(back.Berechnungszeitraum, 2);
    EXPECT_FALSE(back.Sommerzeit);
    // A flag of any other non-zero value counts as set.
    const AcResBufPtr two(acutBuildList(74, 2, 75, 0, 0));
    EXPECT_TRUE(zeitFromList(two.get()).Sommerzeit);
    EXPECT_FALSE(zeitFromList(two.get()).BerechnungGenau);
}

TEST(RecordLists, KeysAreUpperCaseWithTheTemporarySuffix) {
    EXPECT_EQ(recordKey("Zeit"), "XREC_ZEIT");
    EXPECT_EQ(recordKey("maxwerte"), "XREC_MAXWERTE");
    EXPECT_EQ(recordKey("Einstellungen", true), "XREC_EINSTELLUNGEN_TEMP");
}

// --- the INI form ------------------------------------------------------------------------------

class IniSettings : public ::testing::Test {
  protected:
    std::string ini(const std::string& bytes) {
        const std::string path = dir_.file("Heliaris.ini");
        writeBytes(path, bytes);
        return path;
    }
    TempDir dir_;
    ScriptedDialogs dialogs_;
};

TEST_F(IniSettings, AnIniFileWithoutTheKeysReadsAsZero) {
    const IniFile file(ini("[Zeit]\n"));
    const ZeitEinstellungen z = readZeit(file);
    EXPECT_EQ(z.BeginnTag, 0);
    EXPECT_EQ(z.BeginnMonat, 0);
    EXPECT_EQ(z.BeginnStunde, 0);
    EXPECT_EQ(z.EndeStunde, 0);
    EXPECT_EQ(z.Intervall, 0);
    EXPECT_EQ(z.TageIntervall, 0);
    EXPECT_EQ(z.Zone, 0);
    EXPECT_FALSE(z.Sommerzeit);
    EXPECT_FALSE(z.BerechnungGenau);
    // Files from before the balance tolerance existed balance with its standard value.
    EXPECT_DOUBLE_EQ(z.Bilanztoleranz, 1.0);
    EXPECT_EQ(readOrt(file), OrtEinstellungen{});
    EXPECT_EQ(readWetter(file), WetterEinstellungen{});
    EXPECT_EQ(readProtokoll(file), ProtokollEinstellungen{});
    EXPECT_EQ(readObjektwahl(file), ObjektwahlEinstellungen{});
}

TEST_F(IniSettings, GroupsRoundTripThroughTheFile) {
    BilanzEinstellungen b;
    b.Zeit = {21, 6, 8, 30, 22, 6, 18, 15, 1, 1, 30, 7, 9, true, false, 5};
    b.Ort = {"Düsseldorf", 6.81, 51.23};
    b.Wetter = {0.2, 4, 3, true};
    b.Protokoll = {true, false, true, 1, "/home/ich/Protokolle"};
    b.Objektwahl = {true, "Dächer", "/home/ich/a.hxp", false};
    const std::string path = ini("");
    {
        IniFile file(path);
        writeZeit(file, b.Zeit);
        writeOrt(file, b.Ort);
        writeWetter(file, b.Wetter);
        writeProtokoll(file, b.Protokoll);
        writeObjektwahl(file, b.Objektwahl);
    }
    const IniFile file(path);
    EXPECT_EQ(loadBilanzEinstellungen(file, true), b);
    // The keys are the documented ones.
    EXPECT_EQ(file.ReadInt("BerechnungsBeginn", "Minute"), 30);
    EXPECT_EQ(file.ReadInt("Intervalle", "Tage"), 7);
    EXPECT_EQ(file.ReadString("Wetterdialog", "Truebungsfaktor"), "0.2");
    EXPECT_EQ(file.ReadInt("Initialisierung", "IgnoreDWG"), 0);
}

// --- drawing or INI file
// ---------------------------------------------------------------------------

class SettingsSource : public DrawingTest {
  protected:
    std::string ini(const std::string& bytes) {
        const std::string path = dir_.file("Heliaris.ini");
        writeBytes(path, bytes);
        return path;
    }
    TempDir dir_;
    ScriptedDialogs dialogs_;
};

TEST_F(SettingsSource, WithoutRecordsTheIniFileIsRead) {
    const IniFile file(ini("[Zeit]\nZone=3\n[Ortsdaten]\nOrt=Kiel\nLaenge=10.1\n"));
    const BilanzEinstellungen b = loadBilanzEinstellungen(file, false);
    EXPECT_EQ(b.Zeit.Zone, 3);
    EXPECT_EQ(b.Zeit.Intervall, 0);  // no defaults in the INI form
    EXPECT_EQ(b.Ort.Ort, "Kiel");
    EXPECT_DOUBLE_EQ(b.Ort.Laenge, 10.1);
    EXPECT_EQ(b.Ort.Breite, 0.0);
}

TEST_F(SettingsSource, TheDrawingTakesPrecedenceWithDefaultsForMissingItems) {
    const IniFile file(
        ini("[Zeit]\nZone=3\nSommerzeit=0\n[Intervalle]\nBerechnung=15\n"
            "[Wetterdialog]\nWolken=5\n[Protokoll]\nSchreiben=1\n"));
    const AcResBufPtr partial(acutBuildList(1, "XREC_ZEIT", 73, 9, 0));
    ASSERT_TRUE(storeZeitList(partial.get()));
    ASSERT_TRUE(storeEinstellungen(0.1, 2, 6, true));
    const BilanzEinstellungen b = loadBilanzEinstellungen(file, false);
    EXPECT_EQ(b.Zeit.Zone, 9);
    EXPECT_EQ(b.Zeit.Intervall, 60);  // missing in the record: its default, not the INI's 15
    EXPECT_TRUE(b.Zeit.Sommerzeit);
    EXPECT_EQ(b.Wetter.Wolken, 6);
    EXPECT_EQ(b.Wetter.PosTF, 2);
    EXPECT_TRUE(b.Protokoll.Schreiben);    // always from the INI file
    EXPECT_EQ(b.Ort, OrtEinstellungen{});  // no XREC_ORT: the INI file, which has nothing
}

// A value that is no number is stored neither in the drawing nor in the INI file: what was there
// stays, and the drawing can always be written.
TEST_F(SettingsSource, ValuesThatAreNoNumbersAreNeverStored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(storeOrt(13.77, 51.05, "Dresden"));
    EXPECT_FALSE(storeOrt(nan, 51.05, "Dresden"));
    EXPECT_FALSE(storeOrt(13.77, inf, "Dresden"));
    EXPECT_FALSE(storeMaxwerte(1.0, nan, 3.0, 1));
    EXPECT_FALSE(storeAnsicht(inf, Sonnenbilanz, ZeigeAlles, Schattiert));
    EXPECT_FALSE(storeEinstellungen(nan, 0, 0, false));
    const std::string path = ini("[Ortsdaten]\nLaenge=13.77\nBreite=51.05\n");
    {
        IniFile file(path);
        file.WriteDouble("Ortsdaten", "Breite", nan);
        file.WriteDouble("Ortsdaten", "Laenge", -inf);
        EXPECT_FALSE(file.isModified());
    }
    const IniFile file(path);
    const OrtEinstellungen ort = loadOrt(file, false);
    EXPECT_DOUBLE_EQ(ort.Laenge, 13.77);
    EXPECT_DOUBLE_EQ(ort.Breite, 51.05);
    EXPECT_EQ(ort.Ort, "Dresden");
    resbuf* maxima = nullptr;
    EXPECT_FALSE(readXrecord(maxima, "Maxwerte"));
}

TEST_F(SettingsSource, AnEmptyRecordGivesEveryDefault) {
    const IniFile file(ini("[Zeit]\nZone=3\n"));
    ASSERT_TRUE(storeZeitList(nullptr));
    EXPECT_EQ(loadZeit(file, false), ZeitEinstellungen{});
}

TEST_F(SettingsSource, IgnoreDwgReadsOnlyTheIniFile) {
    ZeitEinstellungen inDrawing;
    inDrawing.Zone = 11;
    ASSERT_TRUE(storeZeit(inDrawing));
    ASSERT_TRUE(storeOrt(13.77, 51.05, "Dresden"));
    ASSERT_TRUE(storeEinstellungen(0.25, 5, 8, true));
    // The INI file lacks most keys: they read as 0, never from the drawing.
    const IniFile file(ini("[Initialisierung]\nIgnoreDWG=1\n[Zeit]\nSommerzeit=1\n"));
    for (const BilanzEinstellungen& b :
         {loadBilanzEinstellungen(file), loadBilanzEinstellungen(file, true)}) {
        EXPECT_EQ(b.Zeit.Zone, 0);
        EXPECT_TRUE(b.Zeit.Sommerzeit);
        EXPECT_EQ(b.Zeit.Intervall, 0);
        EXPECT_EQ(b.Ort, OrtEinstellungen{});
        EXPECT_EQ(b.Wetter, WetterEinstellungen{});
        EXPECT_TRUE(b.Objektwahl.IgnoreDWG);
    }
    // The flag handed in by the caller decides; the INI file's own value is only reported.
    const BilanzEinstellungen fromDrawing = loadBilanzEinstellungen(file, false);
    EXPECT_EQ(fromDrawing.Zeit.Zone, 11);
    EXPECT_EQ(fromDrawing.Ort.Ort, "Dresden");
    EXPECT_EQ(fromDrawing.Wetter.Wolken, 8);
}

}  // namespace
