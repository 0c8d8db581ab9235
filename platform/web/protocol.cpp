#include "platform/web/protocol.h"

#include <array>

namespace web::protocol {

std::string text(const Json& message, const char* key) {
    const auto it = message.find(key);
    return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<long long> number(const Json& message, const char* key) {
    const auto it = message.find(key);
    if (it == message.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<long long>();
}

namespace {

Json control(const ui::ControlState& c) {
    Json j{{"id", c.id()},
           {"serial", c.serial},
           {"kind", ui::controlKindName(c.kind())},
           {"caption", c.def.caption.GetUtf8()},
           {"text", c.text.GetUtf8()},
           {"enabled", c.enabled},
           {"readOnly", c.readOnly}};
    switch (c.kind()) {
        case ui::ControlKind::Button:
            j["default"] = c.def.defaultButton;
            break;
        case ui::ControlKind::Check:
        case ui::ControlKind::Radio:
            j["checked"] = c.check == BST_CHECKED;
            break;
        case ui::ControlKind::Edit:
            j["multiLine"] = c.def.multiLine;
            j["right"] = c.def.rightAligned;
            j["limit"] = c.limit;
            if (c.filter)
                j["filter"] = c.filter->GetUtf8();
            break;
        case ui::ControlKind::Combo:
        case ui::ControlKind::List: {
            Json items = Json::array();
            for (const CString& item : c.items)
                items.push_back(item.GetUtf8());
            j["items"] = std::move(items);
            j["selected"] = c.cursel;
            j["dropDown"] = c.def.dropDown;
            break;
        }
        case ui::ControlKind::Spin:
            j["pos"] = c.pos;
            j["low"] = c.rangeLow;
            j["high"] = c.rangeHigh;
            j["buddy"] = c.buddy;
            break;
        case ui::ControlKind::Date:
        case ui::ControlKind::Time:
            j["year"] = c.time.GetYear();
            j["month"] = c.time.GetMonth();
            j["day"] = c.time.GetDay();
            j["hour"] = c.time.GetHour();
            j["minute"] = c.time.GetMinute();
            j["shown"] =
                ui::formatPickerTime(c.time, c.format, c.kind() == ui::ControlKind::Time).GetUtf8();
            break;
        default:
            break;
    }
    return j;
}

struct VerbRule {
    const char* name;
    ui::ActionVerb verb;
    bool control;
};

constexpr std::array<VerbRule, 10> kVerbs = {{{"click", ui::ActionVerb::Click, true},
                                              {"set", ui::ActionVerb::Set, true},
                                              {"check", ui::ActionVerb::Check, true},
                                              {"select", ui::ActionVerb::Select, true},
                                              {"date", ui::ActionVerb::Date, true},
                                              {"time", ui::ActionVerb::Time, true},
                                              {"spin", ui::ActionVerb::Spin, true},
                                              {"page", ui::ActionVerb::Page, false},
                                              {"help", ui::ActionVerb::Help, false},
                                              {"key", ui::ActionVerb::Key, false}}};

}  // namespace

Json dialog(const ui::ModalWindow& window, int windowNumber, int depth, const std::string& error) {
    Json controls = Json::array();
    for (const ui::ControlState* c : window.modalControls()) {
        if (c->visible)
            controls.push_back(control(*c));
    }
    Json pages = Json::array();
    for (const CString& page : window.modalPages())
        pages.push_back(page.GetUtf8());
    return Json{{"type", "dialog"},
                {"window", windowNumber},
                {"depth", depth},
                {"title", window.modalTitle().GetUtf8()},
                {"pages", std::move(pages)},
                {"active", window.modalActivePage()},
                {"controls", std::move(controls)},
                {"error", error}};
}

std::optional<ui::Action> action(const Json& message, std::string& error) {
    const std::string verb = text(message, "verb");
    const VerbRule* rule = nullptr;
    for (const VerbRule& r : kVerbs) {
        if (verb == r.name)
            rule = &r;
    }
    if (!rule) {
        error = "unbekannte Aktion \"" + verb + "\"";
        return std::nullopt;
    }
    ui::Action a;
    a.verb = rule->verb;
    a.verbName = rule->name;
    if (rule->control) {
        const std::optional<long long> id = number(message, "control");
        if (!id || *id < -2147483647LL || *id > 2147483647LL) {
            error = verb + ": Steuerelement fehlt";
            return std::nullopt;
        }
        a.control = std::to_string(*id);
    }
    const auto argument = message.find("argument");
    if (argument != message.end() && !argument->is_string()) {
        error = verb + ": Angabe ist kein Text";
        return std::nullopt;
    }
    a.argument = text(message, "argument");
    // A text typed or chosen by name is taken as it is, never as "#index" or "cancel".
    a.argumentQuoted = a.verb == ui::ActionVerb::Set || a.verb == ui::ActionVerb::Page;
    if (a.verb == ui::ActionVerb::Select) {
        const std::optional<long long> index = number(message, "index");
        if (!index || *index < 0 || *index > 1000000) {
            error = "select: Eintrag fehlt";
            return std::nullopt;
        }
        a.argument = "#" + std::to_string(*index);
        a.argumentQuoted = false;
    }
    return a;
}

}  // namespace web::protocol
