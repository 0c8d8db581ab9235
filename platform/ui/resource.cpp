#include "platform/ui/resource.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace ui {

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts; a word may carry a quoted value (filter="...").
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        Token t;
        bool inWord = true;
        while (i < line.size() && inWord) {
            const char c = line[i];
            if (c == '"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    const char q = line[i++];
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    if (q == '\\' && i < line.size()) {
                        const char e = line[i++];
                        t.text += e == 'n' ? '\n' : e;
                    } else {
                        t.text += q;
                    }
                }
                if (!closed) {
                    error = "Anführungszeichen nicht geschlossen";
                    return false;
                }
            } else if (c == ' ' || c == '\t' || c == '\r') {
                inWord = false;
            } else {
                t.text += c;
                ++i;
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::optional<int> toInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<ControlKind> kindFromName(const std::string& name) {
    static const std::pair<const char*, ControlKind> kinds[] = {
        {"static", ControlKind::Static}, {"edit", ControlKind::Edit},
        {"check", ControlKind::Check},   {"radio", ControlKind::Radio},
        {"button", ControlKind::Button}, {"group", ControlKind::Group},
        {"combo", ControlKind::Combo},   {"list", ControlKind::List},
        {"spin", ControlKind::Spin},     {"date", ControlKind::Date},
        {"time", ControlKind::Time}};
    for (const auto& [n, k] : kinds) {
        if (name == n)
            return k;
    }
    return std::nullopt;
}

// Applies one flag or setting to a control; returns an error text or "".
std::string applyOption(ControlTemplate& c, const std::string& word, const Token& token) {
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos) {
        if (token.quoted)
            return "Text \"" + word + "\" an unerwarteter Stelle";
        bool ControlTemplate::*flag = nullptr;
        if (word == "disabled")
            flag = &ControlTemplate::disabled;
        else if (word == "hidden")
            flag = &ControlTemplate::hidden;
        else if (word == "readonly")
            flag = &ControlTemplate::readOnly;
        else if (word == "multiline")
            flag = &ControlTemplate::multiLine;
        else if (word == "right")
            flag = &ControlTemplate::rightAligned;
        else if (word == "sorted")
            flag = &ControlTemplate::sorted;
        else if (word == "default")
            flag = &ControlTemplate::defaultButton;
        else if (word == "groupstart")
            flag = &ControlTemplate::groupStart;
        else if (word == "dropdown")
            flag = &ControlTemplate::dropDown;
        else
            return "unbekannte Angabe '" + word + "'";
        c.*flag = true;
        return "";
    }
    const std::string key = word.substr(0, eq);
    const std::string value = word.substr(eq + 1);
    if (key == "filter") {
        c.filter = CString(value);
    } else if (key == "format") {
        c.format = CString(value);
    } else if (key == "limit" || key == "buddy") {
        const auto v = toInt(value);
        if (!v || *v < 0)
            return key + "=" + value + " ist keine Zahl";
        (key == "limit" ? c.limit : c.buddy) = *v;
    } else if (key == "range") {
        const std::size_t comma = value.find(',');
        const auto lo = toInt(std::string_view(value).substr(0, comma));
        const auto hi = comma == std::string::npos
                            ? std::nullopt
                            : toInt(std::string_view(value).substr(comma + 1));
        if (!lo || !hi)
            return "range=" + value + " ist kein Bereich UNTEN,OBEN";
        c.rangeLow = *lo;
        c.rangeHigh = *hi;
    } else {
        return "unbekannte Einstellung '" + key + "'";
    }
    return "";
}

}  // namespace

const char* controlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
            return "static";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Check:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Button:
            return "button";
        case ControlKind::Group:
            return "group";
        case ControlKind::Combo:
            return "combo";
        case ControlKind::List:
            return "list";
        case ControlKind::Spin:
            return "spin";
        case ControlKind::Date:
            return "date";
        case ControlKind::Time:
            return "time";
    }
    return "?";
}

bool ResourceModule::addText(const std::string& text, const std::string& sourceName,
                             std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::optional<DialogTemplate> open;
    std::map<int, DialogTemplate> added;
    auto fail = [&](const std::string& what) {
        error = sourceName + ", Zeile " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::vector<Token> tokens;
        std::string tokenError;
        if (!tokenize(line, tokens, tokenError))
            return fail(tokenError);
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with("#")))
            continue;
        const std::string& head = tokens[0].text;
        if (head == "dialog") {
            if (open)
                return fail("'end' fehlt vor dem nächsten Dialog");
            const auto id = tokens.size() == 3 ? toInt(tokens[1].text) : std::nullopt;
            if (!id || !tokens[2].quoted)
                return fail("erwartet: dialog ID \"Titel\"");
            if (added.count(*id) || dialogs_.count(*id))
                return fail("Dialog " + std::to_string(*id) + " ist doppelt");
            open = DialogTemplate{*id, CString(tokens[2].text), {}};
            continue;
        }
        if (head == "end") {
            if (!open)
                return fail("'end' ohne Dialog");
            added[open->id] = std::move(*open);
            open.reset();
            continue;
        }
        if (!open)
            return fail("Steuerelement außerhalb eines Dialogs");
        const auto kind = kindFromName(head);
        if (!kind)
            return fail("unbekannte Steuerelementart '" + head + "'");
        const auto id = tokens.size() >= 3 ? toInt(tokens[1].text) : std::nullopt;
        if (!id || !tokens[2].quoted)
            return fail("erwartet: " + head + " ID \"Text\" [Angaben]");
        ControlTemplate c;
        c.kind = *kind;
        c.id = *id;
        c.caption = CString(tokens[2].text);
        for (std::size_t i = 3; i < tokens.size(); ++i) {
            if (!tokens[i].quoted && tokens[i].text == "items") {
                for (++i; i < tokens.size(); ++i) {
                    if (!tokens[i].quoted)
                        return fail("nach 'items' nur Texte in Anführungszeichen");
                    c.items.emplace_back(tokens[i].text);
                }
                break;
            }
            const std::string what = applyOption(c, tokens[i].text, tokens[i]);
            if (!what.empty())
                return fail(what);
        }
        if (c.id != -1) {
            for (const ControlTemplate& other : open->controls) {
                if (other.id == c.id)
                    return fail("Steuerelement " + std::to_string(c.id) + " ist doppelt");
            }
        }
        open->controls.push_back(std::move(c));
    }
    if (open)
        return fail("'end' fehlt am Ende");
    for (auto& [id, dialog] : added)
        dialogs_[id] = std::move(dialog);
    return true;
}

bool ResourceModule::addFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Dialogvorlagen " + path.string() + " können nicht gelesen werden.";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return addText(text.str(), path.filename().string(), error);
}

void ResourceModule::add(DialogTemplate dialog) {
    dialogs_[dialog.id] = std::move(dialog);
}

const DialogTemplate* ResourceModule::find(int id) const {
    const auto it = dialogs_.find(id);
    return it == dialogs_.end() ? nullptr : &it->second;
}

}  // namespace ui
