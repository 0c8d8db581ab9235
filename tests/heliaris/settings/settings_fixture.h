#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/script/script.h"
#include "platform/ui/frontend.h"

namespace settings_test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed at its end.
class TempDir {
  public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("heliaris_settings_" + std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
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
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Message boxes and file dialogs answered by a script; what they showed is in the transcript.
class ScriptedDialogs {
  public:
    ScriptedDialogs() { start(""); }
    ~ScriptedDialogs() { ui::useFrontEnd(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void start(const std::string& script) {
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

}  // namespace settings_test
