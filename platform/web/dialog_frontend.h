#pragma once

#include <filesystem>

#include "platform/ui/frontend.h"
#include "platform/web/conversation.h"

namespace web {

// The dialog framework's front end in the browser: every open dialog, sheet, message box and
// file dialog is sent to the page as its template and state; the page's clicks and typing come
// back as the same actions a script or a person at the terminal gives, with the notifications
// they cause. File dialogs show and take only what lies inside `folder`.
class DialogFrontEnd : public ui::FrontEnd {
  public:
    DialogFrontEnd(Conversation& conversation, std::filesystem::path folder)
        : talk_(conversation), folder_(std::move(folder)) {}

    bool acceptsInput() const override { return !talk_.channel().closed(); }
    void runModal(ui::ModalWindow& window) override;
    int messageBox(const ui::MessageBoxRequest& request) override;
    std::optional<std::string> askFileName(const ui::FileDialogRequest& request) override;
    void note(const std::string& utf8Line) override;

  private:
    Conversation& talk_;
    std::filesystem::path folder_;
    int depth_ = 0;
};

}  // namespace web
