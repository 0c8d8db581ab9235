#pragma once

#include <iosfwd>

#include "platform/script/script.h"
#include "platform/ui/frontend.h"

namespace ui {

// The front end of tests and batch runs: "@" lines of the run act on what is open, the
// transcript shows what a person would have seen.
class ScriptedFrontEnd : public FrontEnd {
  public:
    ScriptedFrontEnd(cad::script::Run& run, std::ostream& transcript)
        : run_(run), out_(transcript) {}

    bool acceptsInput() const override { return !run_.failed(); }
    void runModal(ModalWindow& window) override;
    int messageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> askFileName(const FileDialogRequest& request) override;
    void note(const std::string& utf8Line) override;

  private:
    // The next action line for what is open (`what` names it in messages); nothing after a
    // failure, at the end of the script, or for a line that is not an action (the run fails).
    std::optional<cad::script::Line> nextAction(const std::string& what);
    // Records a failure of the run and, when it is the first, shows it in the transcript.
    void fail(const std::string& what, int line);

    cad::script::Run& run_;
    std::ostream& out_;
};

}  // namespace ui
