#include "heliaris/dialogs/parameter_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/settings_ini.h"
#include "platform/text/cp1252.h"
#include "tests/heliaris/settings/settings_fixture.h"

using namespace heliaris;
using namespace heliaris::dialogs;
using namespace settings_test;

namespace {

TEST_F(ParameterFiles, SaveAsCreatesTheFileAndSavesIntoIt) {
    writeBytes(userIni_, text(allParameters()));
    const std::string param = dir_.file("Sommer.hxp");
    dialogs_.start("@file " + param + "\n");
    const std::optional<std::string> chosen = saveParameterFileAs(userIni_);
    EXPECT_FALSE(dialogs_.failed()) << dialogs_.failure();
    ASSERT_EQ(chosen, param);
    EXPECT_EQ(readBytes(param), text(allParameters()));
    EXPECT_NE(dialogs_.transcript().find(
                  "[Datei speichern] Speichern unter Filter: Heliaris-Parameter-Datei (*.hxp); "
                  "Alle Dateien (*.*);"),
              std::string::npos)
        << dialogs_.transcript();
    // An existing file is replaced after asking.
    writeBytes(param, "[Alt]\nx=1\n");
    dialogs_.start("@file " + param + "\n@answer yes\n");
    ASSERT_EQ(saveParameterFileAs(userIni_), param);
    EXPECT_EQ(readBytes(param), text(allParameters()));
    // Cancelled: nothing.
    dialogs_.start("@file cancel\n");
    EXPECT_EQ(saveParameterFileAs(userIni_), std::nullopt);
}

TEST_F(ParameterFiles, AFileThatCannotBeCreatedIsReported) {
    const std::string param = dir_.file("gibtsnicht/p.hxp");
    dialogs_.start("@file " + param + "\n");
    EXPECT_EQ(saveParameterFileAs(userIni_), param);
    EXPECT_NE(
        dialogs_.transcript().find("] Die Datei '" + param + "' konnte nicht angelegt werden!"),
        std::string::npos)
        << dialogs_.transcript();
    EXPECT_NE(dialogs_.transcript().find("[Achtung: "), std::string::npos);
    EXPECT_FALSE(fs::exists(param));
}

TEST_F(ParameterFiles, OpenLoadsOnlyParameterFiles) {
    const std::string before = readBytes(userIni_);
    const std::string txt = dir_.file("Notiz.txt");
    writeBytes(txt, text(allParameters()));
    dialogs_.start("@file " + txt + "\n");
    EXPECT_EQ(openParameterFile(userIni_, ""), txt);
    EXPECT_EQ(readBytes(userIni_), before);  // set as the name, not loaded

    const std::string hxp = dir_.file("Winter.HXP");
    writeBytes(hxp, text(allParameters()));
    dialogs_.start("@file " + hxp + "\n");
    EXPECT_EQ(openParameterFile(userIni_, txt), hxp);
    EXPECT_NE(dialogs_.transcript().find("(Vorschlag: " + txt + ")"), std::string::npos)
        << dialogs_.transcript();
    const IniFile user(userIni_);
    EXPECT_EQ(readZeit(user).Zone, 9);
    EXPECT_EQ(readOrt(user).Ort, "Köln");
    EXPECT_EQ(user.ReadString("Ortsdaten", "Datei"), "/x/Ortsdaten.dat");

    // A file that does not exist is refused and asked for again.
    dialogs_.start("@file " + dir_.file("fehlt.hxp") + "\n@file cancel\n");
    EXPECT_EQ(openParameterFile(userIni_, hxp), std::nullopt);
    EXPECT_FALSE(dialogs_.failed()) << dialogs_.failure();
}

}  // namespace
