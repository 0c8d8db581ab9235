#include "ui_fixture.h"

using namespace ui::sample;

using SheetScript = ScriptedUi;

TEST_F(SheetScript, PagesAreCreatedWhenFirstShownAndOnlyThoseAreApplied) {
    start(
        "@page Zeitangaben\n@select \"Berechn&ung für:\" \"viele Tage\"\n"
        "@date 1103 10.03\n@set 1104 5\n@click \"OK\"\n");
    CSampleSheet sheet(log_);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(failed()) << failure();
    const std::vector<std::string> expected = {"Ort init",  "Zeit init",  "Zeit aktiv",
                                               "Ort apply", "Zeit apply", "letzte Seite 1"};
    EXPECT_EQ(log_.events, expected);
    EXPECT_EQ(sheet.m_zeit.m_modus, 2);
    EXPECT_EQ(sheet.m_zeit.m_tagesintervall, 5);
    EXPECT_EQ(sheet.m_zeit.m_ende.GetDay(), 10);
    EXPECT_EQ(sheet.m_ort.m_ort.GetUtf8(), "Halle-Neustadt");  // "Halle" selects by prefix
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

TEST_F(SheetScript, StartPageAndCancelApplyNothing) {
    start("@show\n@click 2\n");
    CSampleSheet sheet(log_);
    sheet.SetActivePage(2);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    const std::vector<std::string> expected = {"Dateien init", "letzte Seite 2"};
    EXPECT_EQ(log_.events, expected);
    EXPECT_NE(transcript().find("Seiten: [Ortsangaben] [Zeitangaben] [*Dateien*]"),
              std::string::npos)
        << transcript();
}

TEST_F(SheetScript, InvalidInputKeepsThePageAndTheSheetOpen) {
    start(
        "@page Zeitangaben\n@select 1101 #2\n@set 1104 400\n"
        "@page Dateien\n"  // refused: the time page stays
        "@click \"OK\"\n"  // refused as well
        "@show\n@spin 1105 down\n@click \"OK\"\n");
    CSampleSheet sheet(log_);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(failed()) << failure();
    const std::string t = transcript();
    const std::string refusal = "Bitte geben Sie eine ganze Zahl zwischen 1 und 365 ein.";
    const std::size_t first = t.find(refusal);
    ASSERT_NE(first, std::string::npos) << t;
    EXPECT_NE(t.find(refusal, first + 1), std::string::npos);
    EXPECT_NE(t.find("[*Zeitangaben*]"), std::string::npos);
    // The spin button starts from the buddy's text and brings it back into its range.
    EXPECT_EQ(sheet.m_zeit.m_tagesintervall, 365);
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "Dateien init"), 0);
}

TEST_F(SheetScript, ApplyButtonFollowsModificationsAndKeepsTheSheetOpen) {
    start("@click \"Ü&bernehmen\"\n");
    CSampleSheet sheet(log_);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(failure(),
              "Skriptfehler in Zeile 1: Steuerelement 12321 (\"Ü&bernehmen\") ist gesperrt");

    log_.events.clear();
    start("@page Zeitangaben\n@click \"Ü&bernehmen\"\n@click \"Ü&bernehmen\"\n@click 2\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The time page marks itself modified; one apply, then the button is disabled again.
    EXPECT_EQ(failure(),
              "Skriptfehler in Zeile 3: Steuerelement 12321 (\"Ü&bernehmen\") ist gesperrt");
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "Zeit apply"), 1);
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "Ort apply"), 1);
}

TEST_F(SheetScript, HelpGoesToTheSheetWithTheActivePage) {
    start(
        "@help\n@page Zeitangaben\n@click Hilfe\n@key f1\n@page Dateien\n@page \"Ortsangaben\"\n"
        "@key esc\n");
    CSampleSheet sheet(log_);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(
        failure(),
        "Skriptfehler in Zeile 3: @click: Steuerelement \"Hilfe\" ist weder eine Id noch eine "
        "Beschriftung in Anführungszeichen");
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "Hilfe Blatt Ort"), 1);

    log_.events.clear();
    start("@help\n@page Zeitangaben\n@click \"Hilfe\"\n@key f1\n@page Gibtsnicht\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(failure(),
              "Skriptfehler in Zeile 5: Seite \"Gibtsnicht\" gibt es nicht (\"Ortsangaben\", "
              "\"Zeitangaben\", \"Dateien\")");
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "Hilfe Blatt Ort"), 1);
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "Hilfe Blatt Zeit"), 2);
}

TEST_F(SheetScript, SaveDialogFromAPageAndEnablingOnThePage) {
    start("@page Dateien\n@check 1302 on\n");
    CSampleSheet sheet(log_);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(failure(),
              "Skriptfehler in Zeile 2: Steuerelement 1302 (\"Datei wie &Zeichnung "
              "benennen + Erstellungszeit\") ist gesperrt");

    start(
        "@page Dateien\n@check \"&Protokolldatei erstellen\" on\n@check 1302 off\n"
        "@click \"&...\"\n@file /tmp\n@file cancel\n@key enter\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(failed()) << failure();
    EXPECT_EQ(sheet.m_dateien.m_protokoll, BST_CHECKED);
    EXPECT_EQ(sheet.m_dateien.m_wieZeichnung, BST_UNCHECKED);
    EXPECT_NE(transcript().find("[Datei speichern] Speichern unter (Vorschlag: Ortsdaten.dat)"),
              std::string::npos)
        << transcript();
    EXPECT_NE(transcript().find("Dies ist ein Ordner, keine Datei."), std::string::npos);
}

TEST_F(SheetScript, ADialogOpenedFromAHandlerReadsTheSameScript) {
    // A dialog button that opens the sheet: the nested window takes the next lines.
    class Opener : public CDialog {
      public:
        explicit Opener(ui::sample::EventLog& log) : CDialog(IDD_BEISPIEL), sheet_(log) {
            onClicked(1024, &Opener::openSheet);
        }
        void openSheet() { result = static_cast<int>(sheet_.DoModal()); }
        int result = 0;

      private:
        CSampleSheet sheet_;
    };
    start("@click 1024\n@page Zeitangaben\n@click \"OK\"\n@click 2\n");
    Opener dlg(log_);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(failed()) << failure();
    EXPECT_EQ(dlg.result, IDOK);
    const std::string t = transcript();
    EXPECT_LT(t.find("[Dialog] Beispiel: Einstellungen"),
              t.find("[Dialog Ende] Beispiel: Einstellungen"));
    EXPECT_LT(t.find("[Dialog Ende] Beispiel: Einstellungen"),
              t.find("[Dialog Ende] Beispiel: Gebäude"));
}
