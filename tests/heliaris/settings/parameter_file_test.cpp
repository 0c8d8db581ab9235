/*
 * Tests the parameter files that copy a fixed list of settings keys between the user INI file and
 * a separate file. saveParameterFile copies from the user file into an existing parameter file,
 * and loadParameterFile copies back into the user file, which gets a backup. Keys outside the
 * list, such as Datei and the Protokoll section, are not copied and stay as they were in the user
 * file.
 */
#include "heliaris/settings/parameter_file.h"

#include <gtest/gtest.h>

#include <string>

#include "heliaris/settings/settings_ini.h"
#include "platform/text/cp1252.h"
#include "settings_fixture.h"

using namespace heliaris;
using namespace settings_test;

namespace {

// parameterKeys fixes the order: with every key in the user file and an empty parameter file,
// saving writes exactly the text of allParameters and leaves out Datei and Protokoll.
TEST_F(ParameterFiles, TheKeysAreTheBalanceKeysInOrder) {
    const auto& keys = parameterKeys();
    EXPECT_STREQ(keys.front().section, "Wetterdialog");
    EXPECT_STREQ(keys.front().key, "Wolken");
    EXPECT_STREQ(keys[12].key, "Zone");
    EXPECT_STREQ(keys.back().section, "Ortsdaten");
    EXPECT_STREQ(keys.back().key, "Breite");
    // Copying into an empty file writes them in that order.
    const std::string user = dir_.file("voll.ini");
    const std::string param = dir_.file("leer.hxp");
    writeBytes(user, text(allParameters() + "Datei=/x/Ortsdaten.dat\n[Protokoll]\nSchreiben=1\n"));
    writeBytes(param, "");
    ASSERT_TRUE(saveParameterFile(user, param, {}));
    EXPECT_EQ(readBytes(param), text(allParameters()));
}

TEST_F(ParameterFiles, SaveNeedsANameAndAnExistingFile) {
    EXPECT_FALSE(saveParameterFile(userIni_, "", {}));
    const std::string param = dir_.file("fehlt.hxp");
    EXPECT_FALSE(saveParameterFile(userIni_, param, {}));
    EXPECT_FALSE(fs::exists(param));
}

// A key absent from the user file is still written as a line without "=", and the foreign section
// already in the parameter file stays ahead of the written ones.
TEST_F(ParameterFiles, SaveWritesMissingKeysEmpty) {
    const std::string param = dir_.file("p.hxp");
    writeBytes(param, "[Fremd]\nbleibt=1\n");
    ASSERT_TRUE(saveParameterFile(userIni_, param, {}));
    const std::string saved = readBytes(param);
    EXPECT_EQ(saved.rfind("[Fremd]\nbleibt=1\n[Wetterdialog]\nWolken\nTruebungsfaktor\n", 0), 0u)
        << saved;
    EXPECT_NE(saved.find("[Ortsdaten]\nOrt\nLaenge\nBreite\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Datei"), std::string::npos);  // not a parameter
    EXPECT_EQ(saved.find("Protokoll"), std::string::npos);
}

// With Zone missing from the parameter file, loading replaces the user's 4 with an empty Zone
// entry that reads back as present, empty and 0, while the user file's old bytes go to its backup.
TEST_F(ParameterFiles, LoadingAFileWithoutZoneLeavesAnEmptyZone) {
    const std::string param = dir_.file("ohne_zone.hxp");
    std::string content = allParameters();
    // 7 is the length of "Zone=9\n", so exactly that line is removed.
    content.erase(content.find("Zone=9\n"), 7);
    writeBytes(param, text(content));
    writeBytes(userIni_, "[Zeit]\nZone=4\n[Protokoll]\nSchreiben=1\n");
    ASSERT_TRUE(loadParameterFile(userIni_, param, {}));
    const IniFile user(userIni_);
    std::string zone = "x";
    EXPECT_TRUE(user.Read("Zeit", "Zone", zone));
    EXPECT_EQ(zone, "");
    EXPECT_EQ(user.ReadInt("Zeit", "Zone"), 0);
    EXPECT_EQ(readZeit(user).Restzeit, 5);
    EXPECT_EQ(readOrt(user).Ort, "Köln");
    EXPECT_TRUE(readProtokoll(user).Schreiben);  // other keys stay
    EXPECT_EQ(readBytes(IniFile::backupPath(userIni_)),
              "[Zeit]\nZone=4\n[Protokoll]\nSchreiben=1\n");
    EXPECT_FALSE(loadParameterFile(userIni_, "", {}));
}

}  // namespace
