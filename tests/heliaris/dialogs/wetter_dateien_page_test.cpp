// The weather page (turbidity from the drawing kept, a picked entry written) and the files page
// (the protocol options follow their check box, the location file from a file dialog).
#include "heliaris/dialogs/dateien_page.h"
#include "heliaris/dialogs/wetter_page.h"
#include "heliaris/settings/record_lists.h"
#include "page_fixture.h"

using namespace heliaris;

namespace {

constexpr int kWetterPage = 2;
constexpr int kDateienPage = 3;

class WeatherAndFiles : public SheetSession {
  protected:
    WetterEinstellungen provisional() {
        resbuf* list = nullptr;
        EXPECT_TRUE(readXrecord(list, "Einstellungen_TEMP"));
        const AcResBufPtr owned(list);
        return wetterFromList(list);
    }
};

TEST_F(WeatherAndFiles, TurbidityFromTheDrawingIsWrittenBackUnchanged) {
    ASSERT_TRUE(storeEinstellungen(0.2, 4, 3, true));
    runPage(kWetterPage, "@show\n@click \"OK\"\n");
    const std::string t = transcript();
    EXPECT_TRUE(contains(t, "Luft bei starkem Dunstgehalt (0.2) v]")) << t;
    EXPECT_TRUE(contains(t, "3/8 (leicht bewölkt) v]")) << t;
    EXPECT_EQ(iniValue("Wetterdialog", "Truebungsfaktor"), "0.2");
    EXPECT_EQ(iniValue("Wetterdialog", "PosTF"), "4");
    EXPECT_EQ(iniValue("Wetterdialog", "Wolken"), "3");
    EXPECT_EQ(iniValue("Wetterdialog", "WolkenBeiSonne"), "1");
    EXPECT_EQ(provisional(), (WetterEinstellungen{0.2, 4, 3, true}));
}

TEST_F(WeatherAndFiles, APickedTurbidityWritesItsPositionAndFactor) {
    ASSERT_TRUE(storeEinstellungen(0.2, 4, 0, false));
    runPage(kWetterPage,
            "@select 1402 \"Mittelwert (0.15)\"\n@select 1404 \"8/8 (bedeckt)\"\n"
            "@check 1405 on\n@click \"OK\"\n");
    EXPECT_EQ(iniValue("Wetterdialog", "PosTF"), "0");
    EXPECT_EQ(iniValue("Wetterdialog", "Truebungsfaktor"), "0.15");
    EXPECT_EQ(iniValue("Wetterdialog", "Wolken"), "8");
    EXPECT_EQ(provisional(), (WetterEinstellungen{0.15, 0, 8, true}));
    // The INI keys in the order of writing.
    const std::string text = iniText();
    EXPECT_TRUE(contains(text,
                         "[Wetterdialog]\nWolken=8\nTruebungsfaktor=0.15\nPosTF=0\n"
                         "WolkenBeiSonne=1\n"))
        << text;
}

TEST_F(WeatherAndFiles, NameOptionsAreDisabledWithoutAProtocolButKeepTheirValues) {
    setIni("Protokoll", "Schreiben", "0");
    setIni("Protokoll", "NameWieDwg", "1");
    setIni("Protokoll", "Fragen", "1");
    runPage(kDateienPage, "@show\n@click \"OK\"\n");
    std::string t = transcript();
    EXPECT_TRUE(contains(t, "Datei wie Zeichnung benennen + Erstellungszeit (gesperrt)")) << t;
    EXPECT_TRUE(contains(t, "Vor dem Schreiben nach Dateiname fragen (gesperrt)")) << t;
    EXPECT_EQ(iniValue("Protokoll", "NameWieDwg"), "1");
    EXPECT_EQ(iniValue("Protokoll", "Fragen"), "1");
    EXPECT_EQ(iniValue("Protokoll", "Schreiben"), "0");

    // Switched on: the options can be used, and the note follows them.
    runPage(kDateienPage, "@check 1505 on\n@check 1507 off\n@show\n@click \"OK\"\n");
    t = transcript();
    EXPECT_FALSE(contains(t, "(gesperrt)")) << t;
    EXPECT_EQ(iniValue("Protokoll", "Schreiben"), "1");
    EXPECT_EQ(iniValue("Protokoll", "Fragen"), "0");
}

TEST_F(WeatherAndFiles, TheLocationFileComesFromAFileDialog) {
    const std::string chosen = (temp_.path / "andere Orte.dat").string();
    writeFile(chosen, "Neuort;  1.5000; 2.0000;\n");
    runPage(kDateienPage,
            "@click 1503\n@file cancel\n@click 1503\n@file \"" + chosen + "\"\n@click \"OK\"\n");
    const std::string t = transcript();
    EXPECT_TRUE(contains(t, "[Datei öffnen]")) << t;
    EXPECT_TRUE(
        contains(t, "Filter: Datendateien (*.dat); Textdateien (*.txt); Alle Dateien (*.*);"))
        << t;
    EXPECT_EQ(iniValue("Ortsdaten", "Datei"), chosen);
    EXPECT_EQ(iniValue("Protokoll", "OrdnerWieDwg"), "0");

    // The location page reads the new list the next time the sheet opens.
    runPage(0, "@select 1201 \"Neuort\"\n@click \"OK\"\n");
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Neuort");
    EXPECT_EQ(iniValue("Ortsdaten", "Laenge"), "1.5");
}

}  // namespace
