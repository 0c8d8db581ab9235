#pragma once

#include <functional>
#include <string>

namespace heliaris {

// Where reading and writing the settings files tells the user what went wrong or what was done
// for them (a settings file that could not be saved, a location list made anew). The caller
// decides how it is shown (the dialogs show a message box). An empty sink drops the text; the
// operation's result still tells success from failure. Texts are UTF-8.
using MessageSink = std::function<void(const std::string& text)>;

// Hands `text` to the sink, if there is one.
inline void tell(const MessageSink& sink, const std::string& text) {
    if (sink)
        sink(text);
}

}  // namespace heliaris
