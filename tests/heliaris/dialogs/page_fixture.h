#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "heliaris/dialogs/settings_sheet.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/ini_file.h"
#include "platform/ui/frontend.h"
#include "tests/heliaris/host/host_session.h"

// A host session with the service module loaded, a fresh user settings folder (seeded with the
// default "Heliaris.ini" and a small list of known places) and the settings sheet run by scripts.
class SheetSession : public HostSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(load(std::filesystem::path(HX_BIN_DIR) / "brax.arx"));
        ui::useScriptedFrontEnd(run_, transcript_);
        ini_ = heliaris::services::userIniFile("Heliaris.ini");
        ASSERT_FALSE(ini_.empty());
        places_ = (temp_.path / "home" / "Orte.dat").string();
        writeFile(places_,
                  "Berlin; 13.4050; 52.5200;\nHalle-Neustadt; 11.9700; 51.4800;\n"
                  "Lima;-77.0300;-12.0400;\n");
        setIni("Ortsdaten", "Datei", places_);
    }
    void TearDown() override { ui::useFrontEnd(nullptr); }

    // Runs the sheet with the script's dialog actions; the transcript shows only this run.
    void runSheet(const std::string& script) {
        run_ = cad::script::Run(cad::script::Script::fromText(script, "test"));
        clearTranscript();
        heliaris::dialogs::runSettingsSheet(nullptr, resources_);
        EXPECT_FALSE(run_.failed()) << run_.failure() << "\n" << transcript();
        EXPECT_TRUE(run_.script().atEnd()) << transcript();
    }
    // Opens the sheet on a page (by "Initialisierung" / "LastPage") and runs the script.
    void runPage(int page, const std::string& script) {
        setIni("Initialisierung", "LastPage", std::to_string(page));
        runSheet(script);
    }

    void setIni(const char* section, const char* key, const std::string& value) {
        heliaris::IniFile ini(ini_);
        ini.Write(section, key, value);
    }
    std::string iniValue(const char* section, const char* key) const {
        const heliaris::IniFile ini(ini_);
        return ini.ReadString(section, key);
    }
    std::string iniText() const { return readFile(ini_); }

    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // True when the drawing holds the record (name as "Zeit" or "Zeit_TEMP").
    static bool hasRecord(const char* name) {
        resbuf* list = nullptr;
        const bool found = heliaris::readXrecord(list, name);
        acutRelRb(list);
        return found;
    }

    TempFolder temp_;
    ScopedEnv home_{"HELIARIS_HOME", (temp_.path / "home").c_str()};
    ui::ResourceModule resources_{"Heliaris15.arx"};
    std::string ini_;
    std::string places_;
};
