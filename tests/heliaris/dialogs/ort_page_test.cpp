// The location page: places saved with their senses, coordinate texts normalised, the question
// before a place is overwritten, the drawing's place preferred, deleting a place.
#include "heliaris/dialogs/ort_page.h"

#include "heliaris/settings/location_list.h"
#include "page_fixture.h"

using namespace heliaris;

namespace {

constexpr int kOrtPage = 0;

class LocationPage : public SheetSession {
  protected:
    std::string places() { return readFile(places_); }
    // A new place by the page's buttons: name, the two coordinate texts and their senses.
    static std::string newPlace(const std::string& name, const std::string& laenge,
                                const char* laengeSinn, const std::string& breite,
                                const char* breiteSinn) {
        return "@click \"&Neu...\"\n@set 1202 \"" + name + "\"\n@set 1203 \"" + laenge +
               "\"\n@select 1204 \"" + laengeSinn + "\"\n@set 1205 \"" + breite +
               "\"\n@select 1206 \"" + breiteSinn + "\"\n@click \"&Speichern\"\n";
    }
};

TEST_F(LocationPage, WestAndSouthAreSavedNegativeAndShownWithTheirSenses) {
    runPage(kOrtPage, newPlace("Testort", "77", "° westl. Länge", "12", "° südl. Breite") +
                          "@click \"OK\"\n");
    EXPECT_TRUE(contains(places(), "\nTestort;-77.0000;-12.0000;\n")) << places();
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Testort");
    EXPECT_EQ(iniValue("Ortsdaten", "Laenge"), "-77");
    EXPECT_EQ(iniValue("Ortsdaten", "Breite"), "-12");
    EXPECT_TRUE(hasRecord("Ort_TEMP"));

    // Opened again on that place: positive numbers with the west and south senses.
    runPage(kOrtPage, "@show\n@click 2\n");
    const std::string t = transcript();
    EXPECT_TRUE(contains(t, "° westl. Länge v]")) << t;
    EXPECT_TRUE(contains(t, "° südl. Breite v]")) << t;
    EXPECT_TRUE(contains(t, "[77")) << t;
}

TEST_F(LocationPage, CoordinateTextsEndAtTheSecondSeparator) {
    struct Case {
        const char* laenge;
        const char* breite;
        const char* line;
    };
    const Case cases[] = {
        {"12,5", "12.5.3", "Komma; 12.5000; 12.5000;"},
        {"8.25,9", "0,125", "Komma;  8.2500;  0.1250;"},
    };
    const std::string original = places();
    for (const Case& c : cases) {
        writeFile(places_, original);
        setIni("Ortsdaten", "Ort", "Berlin");
        runPage(kOrtPage,
                newPlace("Komma", c.laenge, "° östl. Länge", c.breite, "° nördl. Breite") +
                    "@click \"OK\"\n");
        EXPECT_TRUE(contains(places(), std::string("\n") + c.line + "\n")) << places();
        EXPECT_FALSE(contains(transcript(), "Zeichen nicht angenommen")) << transcript();
    }
    runPage(kOrtPage, "@click \"&Neu...\"\n@set 1203 \"1a2\"\n@click \"&Verwerfen\"\n@click 2\n");
    EXPECT_TRUE(contains(transcript(), "Zeichen nicht angenommen: \"a\"")) << transcript();
}

TEST_F(LocationPage, ANewPlaceThatBeginsAnExistingNameAsksBeforeOverwritingIt) {
    const std::string halle =
        newPlace("Halle", "11,97", "° östl. Länge", "51,48", "° nördl. Breite");
    const std::string question =
        "Für 'Halle' existiert bereits ein Eintrag.\nSoll dieser überschrieben werden?";
    runPage(kOrtPage, halle + "@answer no\n@click \"&Verwerfen\"\n@click \"OK\"\n");
    EXPECT_TRUE(contains(transcript(), question)) << transcript();
    EXPECT_TRUE(contains(places(), "Halle-Neustadt; 11.9700")) << places();
    EXPECT_FALSE(contains(places(), "\nHalle;")) << places();
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Berlin");

    // Yes replaces the entry found, not the one that was selected (Berlin).
    runPage(kOrtPage, halle + "@answer yes\n@click \"OK\"\n");
    EXPECT_EQ(places(),
              "Berlin; 13.4050; 52.5200;\nHalle; 11.9700; 51.4800;\nLima;-77.0300;-12.0400;\n");
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Halle");
}

TEST_F(LocationPage, ABalancedDrawingBringsItsPlaceUnlessItIsIgnored) {
    ASSERT_TRUE(storeOrt(-77.03, -12.04, "Lima"));
    struct Case {
        bool balance;
        const char* ignoreDwg;
        const char* place;
    };
    const Case cases[] = {
        {false, "0", "Berlin"},  // no balance: the drawing's place does not count
        {true, "1", "Berlin"},
        {true, "0", "Lima"},
    };
    for (const Case& c : cases) {
        if (c.balance) {
            ASSERT_TRUE(storeMaxwerte(1.0, 1.0, 1.0, 1));
        }
        setIni("Ortsdaten", "Ort", "Berlin");
        setIni("Initialisierung", "IgnoreDWG", c.ignoreDwg);
        runPage(kOrtPage, "@click 2\n");
        EXPECT_EQ(iniValue("Ortsdaten", "Ort"), c.place) << c.ignoreDwg;
    }
    EXPECT_EQ(iniValue("Ortsdaten", "Laenge"), "-77.03");
}

TEST_F(LocationPage, DeletingAPlaceSelectsTheOneBeforeIt) {
    runPage(kOrtPage, "@select 1201 \"Lima\"\n@click \"&Löschen\"\n@answer no\n@click 2\n");
    EXPECT_TRUE(contains(places(), "Lima")) << places();
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Lima");

    runPage(kOrtPage, "@click \"&Löschen\"\n@answer yes\n@click \"OK\"\n");
    EXPECT_TRUE(contains(transcript(), "Soll der Eintrag für 'Lima' gelöscht werden?"))
        << transcript();
    EXPECT_EQ(places(), "Berlin; 13.4050; 52.5200;\nHalle-Neustadt; 11.9700; 51.4800;\n");
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Halle-Neustadt");
    EXPECT_EQ(iniValue("Ortsdaten", "Breite"), "51.48");
}

// The list the settings name is gone: the page makes the list of known places in the settings
// folder, points the settings at it and tells the user in a message box.
TEST_F(LocationPage, AMissingListIsMadeAnewAndTheUserIsTold) {
    std::filesystem::remove(places_);
    runPage(kOrtPage, "@click 2\n");
    EXPECT_TRUE(contains(transcript(),
                         "] Ortsdaten konnten nicht gefunden werden.\nEine neue "
                         "Liste wurde erstellt!"))
        << transcript();
    const std::string made = (temp_.path / "home" / "Ortsdaten.dat").string();
    EXPECT_EQ(iniValue("Ortsdaten", "Datei"), made);
    EXPECT_TRUE(contains(readFile(made), "Aachen;  +6.09; +50.79;\n")) << readFile(made);
    EXPECT_FALSE(std::filesystem::exists(places_));
}

TEST_F(LocationPage, AnEmptyNameIsRefused) {
    runPage(kOrtPage,
            "@click \"Än&dern ...\"\n@set 1202 \"\"\n@click \"&Speichern\"\n"
            "@click \"&Verwerfen\"\n@click \"OK\"\n");
    EXPECT_TRUE(contains(transcript(), "Bitte einen Ortsnamen angeben!")) << transcript();
    EXPECT_EQ(places(),
              "Berlin; 13.4050; 52.5200;\nHalle-Neustadt; 11.9700; 51.4800;\n"
              "Lima;-77.0300;-12.0400;\n");
    EXPECT_EQ(iniValue("Ortsdaten", "Ort"), "Berlin");
}

TEST(CoordinateText, FirstSeparatorBecomesAPointAndTheTextEndsAtTheNext) {
    const std::pair<const char*, const char*> cases[] = {{"12,5", "12.5"},   {"12.5.3", "12.5"},
                                                         {"12,5,3", "12.5"}, {"7", "7"},
                                                         {",5", ".5"},       {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(heliaris::dialogs::normaliseCoordinate(in).GetUtf8(), out) << in;
}

}  // namespace
