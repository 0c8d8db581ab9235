#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/script/script.h"
#include "platform/ui/frontend.h"
#include "platform/ui/sample/sample_sheet.h"

// A scripted run of the sample dialogs: the script text, the transcript, the sample templates.
class ScriptedUi : public ::testing::Test {
  protected:
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        ui::useFrontEnd(nullptr);
    }

    void start(const std::string& script) {
        run_.emplace(cad::script::Script::fromText(script, "test"));
        transcript_.str("");
        ui::useScriptedFrontEnd(*run_, transcript_);
        AfxSetResourceHandle(&resources_);
    }

    bool failed() const { return run_->failed(); }
    std::string failure() const { return run_->failure(); }
    std::string transcript() const { return transcript_.str(); }
    bool scriptDone() { return run_->script().atEnd(); }

    ui::ResourceModule resources_ = ui::sample::loadResources();
    ui::sample::EventLog log_;
    std::optional<cad::script::Run> run_;
    std::ostringstream transcript_;
};
