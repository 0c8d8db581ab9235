// GetBrax with and without the service module in the host.
#include "heliaris/services/get_brax.h"

#include <fstream>

#include "tests/heliaris/host/host_session.h"

using namespace heliaris::services;

namespace {

const std::filesystem::path kBrax = std::filesystem::path(HX_BIN_DIR) / "brax.arx";

TEST_F(HostSession, UserIniFileComesFromANewlySeededSettingsFolder) {
    TempFolder temp;
    const ScopedEnv home("HELIARIS_HOME", (temp.path / "home").c_str());
    ASSERT_TRUE(load(kBrax));
    setVar("CMDECHO", 1);
    const std::string path = userIniFile("Heliaris.ini");
    EXPECT_EQ(path, (temp.path / "home" / "Heliaris.ini").string());
    std::ifstream in(path);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(contains(content, "[Ortsdaten]\nOrt=Berlin\n"));
    EXPECT_EQ(userIniFile("Ortsdaten.dat"), (temp.path / "home" / "Ortsdaten.dat").string());
    EXPECT_EQ(intVar("CMDECHO"), 1);
    EXPECT_FALSE(contains(transcript(), "[Meldung]"));
}

TEST_F(HostSession, MissingServiceModuleAlertsAndLeavesTheTextAsItWas) {
    std::string text = "vorher";
    EXPECT_FALSE(GetBrax(kBraxUserIniFile, text, "Heliaris.ini"));
    EXPECT_EQ(text, "vorher");
    EXPECT_EQ(userIniFile("Heliaris.ini"), "");
    EXPECT_FALSE(showHelp("Default"));
    EXPECT_EQ(transcript(), "[Meldung] GetBrax geht nit!\n[Meldung] GetBrax geht nit!\n");
}

TEST_F(HostSession, UnknownServiceNumberIsRefusedWithItsNumber) {
    ASSERT_TRUE(load(kBrax));
    std::string text;
    EXPECT_FALSE(GetBrax(7, text, "Heliaris.ini"));
    EXPECT_TRUE(contains(transcript(), "[Meldung] Ungueltiger Aufruf von GetBrax, Befehl: 7"));
}

TEST_F(HostSession, HelpServiceReportsSuccessOrFailureOfTheTopic) {
    ASSERT_TRUE(load(kBrax));
    std::string helpFile = kHelpFile;
    EXPECT_TRUE(GetBrax(kBraxHelp, helpFile, kTopicFile, "Zeit", kAppName));
    EXPECT_TRUE(contains(transcript(), "Hilfe zu Heliaris: Einstellungen: Zeit"));
    EXPECT_FALSE(GetBrax(kBraxHelp, helpFile, kTopicFile, "Unbekannt", kAppName));
    EXPECT_TRUE(contains(transcript(), "kein Thema \"Unbekannt\" in Heliaris.top"));
}

}  // namespace
