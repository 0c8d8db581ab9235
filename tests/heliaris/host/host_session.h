#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/cad/api/arx.h"
#include "platform/cad/api/host.h"
#include "platform/cad/editor/script_frontend.h"

// A host session with one new drawing whose command line reads the lines given to script() and
// writes to a transcript; modules are loaded from the build's bin folder.
class HostSession : public ::testing::Test {
  protected:
    HostSession() : run_(cad::script::Script()), fe_(run_, transcript_), host_(session_) {
        session_.setFrontEnd(&fe_);
        session_.newDrawing();
    }
    ~HostSession() override {
        host_.shutdown();
        session_.setFrontEnd(nullptr);
    }

    bool load(const std::filesystem::path& module) {
        std::string error;
        const bool ok = host_.loadModule(module, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Runs the lines at the command prompt until they end.
    void type(const std::string& lines) {
        run_ = cad::script::Run(cad::script::Script::fromText(lines));
        session_.commands().commandLoop();
        EXPECT_FALSE(run_.failed()) << transcript();
    }
    cad::editor::Document& doc() { return *session_.document(); }
    int intVar(const char* name) { return std::get<int>(doc().getVar(name).value()); }
    double realVar(const char* name) { return std::get<double>(doc().getVar(name).value()); }
    std::string textVar(const char* name) {
        return std::get<std::string>(doc().getVar(name).value());
    }
    void setVar(const char* name, cad::editor::VarValue v) {
        ASSERT_EQ(doc().setVar(name, v), cad::editor::VarStatus::Ok) << name;
    }
    std::string transcript() const { return transcript_.str(); }
    // The transcript from now on.
    void clearTranscript() {
        transcript_.str("");
        transcript_.clear();
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    cad::editor::Session session_;
    std::ostringstream transcript_;
    cad::script::Run run_;
    cad::editor::ScriptFrontEnd fe_;
    cad::api::Host host_;
};

// A temporary folder removed at the end of the scope.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "heliaris-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// An environment variable set for the scope and put back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};
