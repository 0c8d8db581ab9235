#include "platform/web/conversation.h"

#include "platform/ui/win_types.h"
#include "platform/web/protocol.h"

namespace web {

namespace {

const char* iconName(unsigned int type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONSTOP:
            return "stop";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONEXCLAMATION:
            return "exclamation";
        case MB_ICONINFORMATION:
            return "information";
        default:
            return "";
    }
}

// The buttons of a message box, by its type, with the answer each gives.
std::vector<std::pair<std::string, int>> buttonsOf(unsigned int type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{"ok", IDOK}, {"cancel", IDCANCEL}};
        case MB_YESNO:
            return {{"yes", IDYES}, {"no", IDNO}};
        case MB_YESNOCANCEL:
            return {{"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}};
        default:
            return {{"ok", IDOK}};
    }
}

}  // namespace

std::optional<Json> Conversation::next() {
    channel_.clearBreak();
    return channel_.wait();
}

void Conversation::refuse(const std::string& text) {
    channel_.send(Json{{"type", "error"}, {"text", text}});
}

void Conversation::refreshView() {
    if (!source_)
        return;
    Json scene{{"type", "scene"}, {"entities", source_()}};
    std::string text = scene.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text == shown_)
        return;
    shown_ = std::move(text);
    channel_.keep("scene", scene);
}

int Conversation::messageBox(const std::string& text, const std::string& caption,
                             unsigned int type) {
    const int id = nextWindow();
    const auto buttons = buttonsOf(type);
    Json names = Json::array();
    for (const auto& [name, answer] : buttons)
        names.push_back(name);
    const std::string key = "message" + std::to_string(id);
    channel_.keep(key, Json{{"type", "message"},
                            {"id", id},
                            {"text", text},
                            {"caption", caption},
                            {"icon", iconName(type)},
                            {"buttons", names}});
    int result = IDCANCEL;
    while (true) {
        const std::optional<Json> m = next();
        if (!m)
            break;
        if (protocol::text(*m, "type") != "answer" || protocol::number(*m, "id") != id) {
            refuse("Erst die Meldung \"" + caption + "\" beantworten.");
            continue;
        }
        const std::string value = protocol::text(*m, "value");
        bool known = false;
        for (const auto& [name, answer] : buttons) {
            if (name == value) {
                result = answer;
                known = true;
            }
        }
        if (known)
            break;
        refuse("Die Meldung hat keine Schaltfläche \"" + value + "\".");
    }
    channel_.forget(key);
    channel_.send(Json{{"type", "closed"}, {"id", id}});
    return result;
}

}  // namespace web
