/*
 * Shared helpers for the settings tests: a temporary folder per test, reading and writing raw
 * bytes, a scripted front end that records any dialog in a transcript, and the ParameterFiles
 * fixture with text for every parameter key. Tests write exact bytes with writeBytes, run the
 * code, then compare what readBytes returns. ScriptedDialogs runs with an empty script, so a
 * transcript of "" shows that no dialog was opened.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/script/script.h"
#include "platform/text/cp1252.h"
#include "platform/ui/frontend.h"

namespace settings_test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed at its end.
class TempDir {
  public:
    // The folder name joins suite and test names, so tests do not share a folder, and leftovers
    // from an earlier run are removed before it is created.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("heliaris_settings_" + std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions are added back first so the tree can be removed even if a test
        // narrowed them; the error_code overloads keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR and LF bytes exactly as given; the temporary stream is flushed and
    // closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, since the stream reads nothing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Message boxes and file dialogs answered by a script; what they showed is in the transcript.
class ScriptedDialogs {
  public:
    // Starting with an empty script means no dialog is expected; any dialog that appears shows up
    // in the transcript.
    ScriptedDialogs() { start(""); }
    // Unhooks the scripted front end so nothing later uses this object's run or transcript after
    // they are destroyed.
    ~ScriptedDialogs() { ui::useFrontEnd(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void start(const std::string& script) {
        // Replaces any earlier run and clears the transcript before the front end is pointed at
        // the new run.
        run_.emplace(cad::script::Script::fromText(script, "test"));
        transcript_.str("");
        ui::useScriptedFrontEnd(*run_, transcript_);
    }
    std::string transcript() const { return transcript_.str(); }
    bool failed() const { return run_->failed(); }
    std::string failure() const { return run_->failure(); }
    bool done() { return run_->script().atEnd(); }

  private:
    std::optional<cad::script::Run> run_;
    std::ostringstream transcript_;
};

// Every parameter key with a value of its own, in file order.
inline std::string allParameters() {
    return "[Wetterdialog]\nWolken=3\nTruebungsfaktor=0.2\nPosTF=4\nWolkenBeiSonne=1\n"
           "[BerechnungsBeginn]\nTag=21\nMonat=6\nStunde=8\nMinute=30\n"
           "[BerechnungsEnde]\nTag=22\nMonat=7\nStunde=18\nMinute=15\n"
           "[Zeit]\nZone=9\nSommerzeit=1\nBerechnungGenau=1\nRestzeit=5\n"
           "Berechnungszeitraum=2\nTageszeitraum=1\n"
           "[Intervalle]\nBerechnung=30\nTage=7\nBilanztoleranz=0.5\n"
           "[Ortsdaten]\nOrt=Köln\nLaenge=6.95\nBreite=50.94\n";
}

// A user settings file naming a location list and asking for protocols; parameter files beside.
class ParameterFiles : public ::testing::Test {
  protected:
    ParameterFiles() {
        writeBytes(userIni_,
                   text("[Ortsdaten]\nDatei=/x/Ortsdaten.dat\n[Protokoll]\nSchreiben=1\n"));
    }
    // Test text is written as UTF-8 in the source while settings files are Windows-1252 on disk,
    // so content is converted before being written.
    static std::string text(const std::string& utf8) { return text::utf8ToCp1252(utf8); }

    TempDir dir_;
    ScriptedDialogs dialogs_;
    std::string userIni_ = dir_.file("Heliaris.ini");
};

}  // namespace settings_test
