#pragma once

#include <string>

#include "platform/cad/editor/frontend.h"
#include "platform/web/conversation.h"

namespace web {

// The host's command line in the browser: output goes to the page's transcript, each prompt is
// shown on the page's command line (with what it asks for, so that a click on the drawing can
// answer an entity or selection prompt), the progress meter becomes a bar whose cancel button is
// the user's break. The drawing is sent again whenever a prompt finds it changed.
class CommandFrontEnd : public cad::editor::FrontEnd {
  public:
    explicit CommandFrontEnd(Conversation& conversation) : talk_(conversation) {}

    void expect(cad::editor::Expect kind) override { expected_ = kind; }
    void print(std::string_view text) override;
    void alert(std::string_view text) override;
    cad::editor::Reply read(std::string_view prompt, bool atCommand) override;
    bool rejected(const std::string& message) override;
    bool userBreak() override;
    void progressStart(std::string_view label) override;
    void progressPosition(int percent) override;
    void progressEnd() override;

  private:
    Conversation& talk_;
    cad::editor::Expect expected_ = cad::editor::Expect::Text;
    bool atLineStart_ = true;
    std::string label_;
    int percent_ = -1;
};

}  // namespace web
