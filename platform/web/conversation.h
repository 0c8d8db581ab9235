#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/web/channel.h"

namespace web {

// What the command line and the dialogs of the browser front end share, on the command thread:
// the channel, the numbers that tell the page's answers to one window from those to another, and
// the view of the drawing, sent again whenever it has changed.
class Conversation {
  public:
    explicit Conversation(Channel& channel) : channel_(channel) {}

    Channel& channel() { return channel_; }
    // A new number for a window (dialog, message box, file dialog).
    int nextWindow() { return ++windows_; }
    // The next message of the page; nothing once the program ends. A pending break is dropped:
    // it belonged to work that has finished.
    std::optional<Json> next();
    // Tells the page that a message did not fit what is open.
    void refuse(const std::string& text);

    // Where the drawing comes from (the host's current drawing as the page draws it).
    void setViewSource(std::function<Json()> source) { source_ = std::move(source); }
    // Sends the drawing when it differs from what the page has.
    void refreshView();

    // A message box: IDOK, IDCANCEL, IDYES or IDNO (IDCANCEL when the program ends). `type` as
    // the framework's MB_ flags.
    int messageBox(const std::string& text, const std::string& caption, unsigned int type);

  private:
    Channel& channel_;
    int windows_ = 0;
    std::function<Json()> source_;
    std::string shown_;
};

}  // namespace web
