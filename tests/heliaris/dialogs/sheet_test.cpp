// The settings sheet: the page it opens on, the page it remembers, help by page, and which pages
// OK, Apply and Cancel apply.
#include "page_fixture.h"

namespace {

using SettingsSheet = SheetSession;

TEST_F(SettingsSheet, OpensOnTheRememberedPageAndADamagedValueOnTheLocationPage) {
    struct Case {
        const char* lastPage;
        const char* shownPages;
    };
    const Case cases[] = {
        {"7", "[*Ortsangaben*] [Zeitangaben] [Wetterdaten] [Dateien]"},
        {"-1", "[*Ortsangaben*] [Zeitangaben] [Wetterdaten] [Dateien]"},
        {"nichts", "[*Ortsangaben*] [Zeitangaben] [Wetterdaten] [Dateien]"},
        {"3", "[Ortsangaben] [Zeitangaben] [Wetterdaten] [*Dateien*]"},
    };
    for (const Case& c : cases) {
        setIni("Initialisierung", "LastPage", c.lastPage);
        runSheet("@show\n@page Wetterdaten\n@click 2\n");
        EXPECT_TRUE(contains(transcript(), "[Dialog] Heliaris: Einstellungen")) << transcript();
        EXPECT_TRUE(contains(transcript(), c.shownPages)) << c.lastPage << "\n" << transcript();
        // Closed on the weather page, even by Cancel: that page is remembered.
        EXPECT_EQ(iniValue("Initialisierung", "LastPage"), "2") << c.lastPage;
    }
}

TEST_F(SettingsSheet, HelpShowsTheTopicOfTheActivePage) {
    runPage(0,
            "@help\n@page Zeitangaben\n@key f1\n@page Wetterdaten\n@click \"Hilfe\"\n"
            "@page Dateien\n@help\n@click 2\n");
    const std::string t = transcript();
    std::size_t at = 0;
    for (const char* topic : {"Ort", "Zeit", "Wetter", "Dateien"}) {
        at = t.find(std::string("Hilfe zu Heliaris: Einstellungen: ") + topic, at);
        EXPECT_NE(at, std::string::npos) << topic << "\n" << t;
    }
}

TEST_F(SettingsSheet, OkAppliesOnlyThePagesThatWereShownAndCancelNone) {
    // Values a page would write back in another form show whether it was applied.
    setIni("Intervalle", "Berechnung", "60 Minuten");
    setIni("Protokoll", "Schreiben", "1 Marke");
    runPage(0, "@page Wetterdaten\n@click 2\n");
    // The location page applies at every change of its selection, also on opening.
    EXPECT_TRUE(hasRecord("Ort_TEMP"));
    EXPECT_FALSE(hasRecord("Einstellungen_TEMP"));

    runPage(0, "@page Wetterdaten\n@click \"OK\"\n");
    EXPECT_TRUE(hasRecord("Einstellungen_TEMP"));
    EXPECT_FALSE(hasRecord("Zeit_TEMP"));
    EXPECT_EQ(iniValue("Intervalle", "Berechnung"), "60 Minuten");
    EXPECT_EQ(iniValue("Protokoll", "Schreiben"), "1 Marke");

    // Apply keeps the sheet open; the time page shown later is applied by OK.
    runPage(3, "@check 1505 off\n@click \"Ü&bernehmen\"\n@page Zeitangaben\n@click \"OK\"\n");
    EXPECT_EQ(iniValue("Protokoll", "Schreiben"), "0");
    EXPECT_EQ(iniValue("Intervalle", "Berechnung"), "60");
    EXPECT_TRUE(hasRecord("Zeit_TEMP"));
}

TEST(CurrentSheet, NamesTheSheetWhileItExistsWithItsPagesInOrder) {
    using namespace heliaris::dialogs;
    EXPECT_EQ(currentSheet(), nullptr);
    {
        CEinstellenSheet sheet;
        EXPECT_EQ(currentSheet(), &sheet);
        ASSERT_EQ(sheet.GetPageCount(), kPageCount);
        const CPropertyPage* pages[] = {&sheet.m_ortPage, &sheet.m_zeitPage, &sheet.m_wetterPage,
                                        &sheet.m_dateienPage};
        for (int i = 0; i < kPageCount; ++i)
            EXPECT_EQ(sheet.GetPage(i), pages[i]) << i;
    }
    EXPECT_EQ(currentSheet(), nullptr);
}

// Without the service module there is no INI file: every page says so and works on with empty
// values, and OK applies them without a crash.
class SheetWithoutServices : public HostSession {
  protected:
    SheetWithoutServices() { ui::useScriptedFrontEnd(run_, transcript_); }
    ~SheetWithoutServices() override { ui::useFrontEnd(nullptr); }
    ui::ResourceModule resources_{"Heliaris15.arx"};
};

TEST_F(SheetWithoutServices, EveryPageWorksOnWithEmptyValues) {
    run_ = cad::script::Run(cad::script::Script::fromText(
        "@page Zeitangaben\n@page Wetterdaten\n@page Dateien\n@click \"OK\"\n", "test"));
    heliaris::dialogs::runSettingsSheet(nullptr, resources_);
    EXPECT_FALSE(run_.failed()) << run_.failure() << "\n" << transcript();
    EXPECT_TRUE(run_.script().atEnd()) << transcript();
    EXPECT_TRUE(contains(transcript(), "GetBrax geht nit!")) << transcript();
    EXPECT_TRUE(contains(transcript(), "[Dialog Ende] Heliaris: Einstellungen")) << transcript();
}

}  // namespace
