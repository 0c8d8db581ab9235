/*
 * Turns one typed action line into an Action and carries it out on a modal window as user input
 * would. parseAction looks the verb up in kVerbs, whose flags decide whether a control and an
 * argument must follow. performAction first handles the verbs that need no control. For the others
 * it resolves the control with findControl, checks it is visible and enabled, and then changes its
 * state and sends the notification that input would cause. Failures come back as German message
 * strings, and an empty string means the action was done.
 */
#include "platform/ui/actions.h"

#include <algorithm>
#include <charconv>

#include "platform/ui/render.h"

namespace ui {

namespace {

// A trailing '\r' is also stripped, so lines ending in CRLF parse the same as LF lines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A quoted text at the start of `s` (which begins with '"'): decoded, `s` moves past it.
std::optional<std::string> takeQuoted(std::string_view& s) {
    std::string out;
    // Index 0 is the opening quote. A backslash keeps the next character literally, except that \n
    // becomes a newline. Without a closing quote the result is nullopt and `s` is left unchanged.
    std::size_t i = 1;
    while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') {
            s.remove_prefix(i);
            return out;
        }
        if (c == '\\' && i < s.size()) {
            const char e = s[i++];
            out += e == 'n' ? '\n' : e;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::optional<int> toInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number, so " 12" and "12a" are rejected; from_chars allows a
    // leading '-' but not '+'.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

struct VerbInfo {
    const char* name;
    ActionVerb verb;
    bool needsControl;
    bool needsArgument;
};

// needsControl makes parseAction require an id or a quoted caption first. needsArgument rejects an
// empty, unquoted remainder.
const VerbInfo kVerbs[] = {
    {"click", ActionVerb::Click, true, false}, {"set", ActionVerb::Set, true, false},
    {"check", ActionVerb::Check, true, true},  {"select", ActionVerb::Select, true, true},
    {"date", ActionVerb::Date, true, true},    {"time", ActionVerb::Time, true, true},
    {"spin", ActionVerb::Spin, true, true},    {"page", ActionVerb::Page, false, true},
    {"help", ActionVerb::Help, false, false},  {"key", ActionVerb::Key, false, true},
    {"show", ActionVerb::Show, false, false},  {"answer", ActionVerb::Answer, false, true},
    {"file", ActionVerb::File, false, true},
};

// Visibility is checked first, so a hidden control that is also disabled is reported as hidden.
bool usable(const ControlState& c, std::string& error) {
    if (!c.visible) {
        error = "Steuerelement " + describeControl(c) + " ist nicht sichtbar";
        return false;
    }
    if (!c.enabled) {
        error = "Steuerelement " + describeControl(c) + " ist gesperrt";
        return false;
    }
    return true;
}

// The group includes the radio itself, so every button is cleared first. Only the clicked one is
// then checked and notified.
void clickRadio(ModalWindow& window, ControlState& radio) {
    for (ControlState* other : window.modalRadioGroup(radio))
        other->check = BST_UNCHECKED;
    radio.check = BST_CHECKED;
    radio.notify(BN_CLICKED);
}

std::string click(ModalWindow& window, ControlState& c) {
    switch (c.kind()) {
        case ControlKind::Button:
            c.notify(BN_CLICKED);
            return "";
        case ControlKind::Check:
            // A check box toggles on each click. @check only calls this when the state must
            // change.
            c.check = c.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            c.notify(BN_CLICKED);
            return "";
        case ControlKind::Radio:
            clickRadio(window, c);
            return "";
        default:
            return describeControl(c) + " kann man nicht anklicken";
    }
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The caller checks that month is in 1..12 before calling, because days[month - 1] has no
    // bounds check.
    return month == 2 && leap ? 29 : days[month - 1];
}

// "DD.MM" or "HH:MM" as two numbers.
std::optional<std::pair<int, int>> twoNumbers(std::string_view s, char separator) {
    // The text is split at the first separator. With "1.2.3" the second part "2.3" fails toInt, so
    // the result is nullopt.
    const std::size_t at = s.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto a = toInt(s.substr(0, at));
    const auto b = toInt(s.substr(at + 1));
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

std::string selectEntry(ControlState& c, const Action& a) {
    if (c.kind() != ControlKind::Combo && c.kind() != ControlKind::List)
        return describeControl(c) + " ist kein Kombinations- oder Listenfeld";
    int index = -1;
    // An unquoted "#n" is an index from 0. A quoted "#2" is matched as entry text instead.
    if (!a.argumentQuoted && a.argument.starts_with("#")) {
        const auto n = toInt(std::string_view(a.argument).substr(1));
        if (!n || *n < 0 || *n >= static_cast<int>(c.items.size()))
            return "Eintrag " + a.argument + " gibt es in " + describeControl(c) + " nicht (" +
                   std::to_string(c.items.size()) + " Einträge)";
        index = *n;
    } else {
        // The first entry equal to the argument is chosen.
        const CString wanted(a.argument);
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            if (c.items[i] == wanted) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0)
            return "Eintrag \"" + a.argument + "\" gibt es in " + describeControl(c) + " nicht";
    }
    c.cursel = index;
    // A drop-down combo also shows the chosen entry in its edit text.
    if (c.kind() == ControlKind::Combo && c.def.dropDown)
        c.text = c.items[static_cast<std::size_t>(index)];
    c.notify(c.kind() == ControlKind::Combo ? CBN_SELCHANGE : LBN_SELCHANGE);
    return "";
}

}  // namespace

std::string describeControl(const ControlState& c) {
    std::string s = std::to_string(c.id());
    if (!c.def.caption.IsEmpty())
        s += " (\"" + c.def.caption.GetUtf8() + "\")";
    return s;
}

std::optional<Action> parseAction(std::string_view line, std::string& error) {
    std::string_view s = trim(line);
    // The leading '@' is optional. The verb is the text up to the first space or tab, and it must
    // match a kVerbs name exactly.
    if (!s.empty() && s.front() == '@')
        s.remove_prefix(1);
    const std::size_t space = s.find_first_of(" \t");
    const std::string_view verb = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view() : trim(s.substr(space));
    const VerbInfo* info = nullptr;
    for (const VerbInfo& v : kVerbs) {
        if (verb == std::string_view(v.name))
            info = &v;
    }
    if (!info) {
        error = "unbekannte Aktion \"@" + std::string(verb) + "\"";
        return std::nullopt;
    }
    Action a;
    a.verb = info->verb;
    a.verbName = info->name;
    if (info->needsControl) {
        if (s.empty()) {
            error = "@" + a.verbName + ": Steuerelement fehlt (Id oder \"Beschriftung\")";
            return std::nullopt;
        }
        // A quoted caption is decoded with takeQuoted's escapes. An unquoted control must be an
        // integer id, and anything else is an error.
        if (s.front() == '"') {
            auto q = takeQuoted(s);
            if (!q) {
                error = "@" + a.verbName + ": Anführungszeichen nicht geschlossen";
                return std::nullopt;
            }
            a.control = *q;
            a.controlQuoted = true;
        } else {
            const std::size_t end = s.find_first_of(" \t");
            a.control = std::string(s.substr(0, end));
            s = end == std::string_view::npos ? std::string_view() : s.substr(end);
            if (!toInt(a.control)) {
                error = "@" + a.verbName + ": Steuerelement \"" + a.control +
                        "\" ist weder eine Id noch eine Beschriftung in Anführungszeichen";
                return std::nullopt;
            }
        }
        s = trim(s);
    }
    // Surrounding quotes are removed from the argument without decoding escapes. They mark it as
    // given, so `@set 1001 ""` passes with an empty argument and clears the edit.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        s = s.substr(1, s.size() - 2);
        a.argumentQuoted = true;
    }
    a.argument = std::string(s);
    if (info->needsArgument && a.argument.empty() && !a.argumentQuoted) {
        error = "@" + a.verbName + ": Angabe fehlt";
        return std::nullopt;
    }
    return a;
}

ControlState* findControl(const ModalWindow& window, const Action& action, std::string& error) {
    const std::vector<ControlState*> controls = window.modalControls();
    if (!action.controlQuoted) {
        // parseAction only accepts integer ids for unquoted controls, so the -2 fallback is only
        // used when an Action is built some other way.
        const int id = toInt(action.control).value_or(-2);
        for (ControlState* c : controls) {
            if (c->id() == id)
                return c;
        }
        error = "Steuerelement " + action.control + " gibt es im Dialog \"" +
                window.modalTitle().GetUtf8() + "\" nicht";
        return nullptr;
    }
    // Template captions are compared first, with the "&" as written. Only when none matches is the
    // current text of non-edit controls tried. A match must be unique; several matches list their
    // ids in the error.
    const CString caption(action.control);
    std::vector<ControlState*> found;
    for (ControlState* c : controls) {
        if (c->def.caption == caption)
            found.push_back(c);
    }
    if (found.empty()) {
        for (ControlState* c : controls) {
            if (c->text == caption && c->kind() != ControlKind::Edit)
                found.push_back(c);
        }
    }
    if (found.size() == 1)
        return found.front();
    if (found.empty()) {
        error = "Steuerelement \"" + action.control + "\" gibt es im Dialog \"" +
                window.modalTitle().GetUtf8() + "\" nicht";
    } else {
        error = "Beschriftung \"" + action.control + "\" ist mehrdeutig (Ids";
        for (const ControlState* c : found)
            error += " " + std::to_string(c->id());
        error += ")";
    }
    return nullptr;
}

std::string typeIntoEdit(ControlState& edit, const CString& text) {
    CString typed;
    CString dropped;
    const std::string& bytes = text.GetAnsi();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        // In a multi-line edit the two characters backslash and 'n' become "\r\n". That pair is
        // added without the filter check.
        if (edit.def.multiLine && ch == '\\' && i + 1 < bytes.size() && bytes[i + 1] == 'n') {
            typed += "\r\n";
            ++i;
            continue;
        }
        // Characters that are not in the filter are dropped one at a time and collected for the
        // note. The rest keep their order.
        if (edit.filter && edit.filter->Find(ch) < 0)
            dropped += ch;
        else
            typed += ch;
    }
    std::string note;
    if (!dropped.IsEmpty())
        note = "Zeichen nicht angenommen: \"" + dropped.GetUtf8() + "\"";
    // Truncation happens after filtering, so the dropped characters do not count toward the limit.
    if (edit.limit > 0 && typed.GetLength() > edit.limit) {
        note += (note.empty() ? "" : "; ") + std::string("nach ") + std::to_string(edit.limit) +
                " Zeichen abgeschnitten";
        typed = typed.Left(edit.limit);
    }
    // Text that is typed replaces the whole previous content. A single EN_CHANGE follows.
    edit.text = typed;
    edit.notify(EN_CHANGE);
    return note;
}

std::string performAction(ModalWindow& window, const Action& a, std::string& shown) {
    switch (a.verb) {
        // Message boxes and file dialogs are not ModalWindows, so these verbs always fail here.
        case ActionVerb::Answer:
            return "keine Meldung offen (@answer)";
        case ActionVerb::File:
            return "kein Dateidialog offen (@file)";
        case ActionVerb::Help:
            window.modalHelp();
            return "";
        case ActionVerb::Show:
            shown = renderWindow(window);
            return "";
        case ActionVerb::Key:
            if (a.argument == "enter")
                window.modalKey(true);
            else if (a.argument == "esc")
                window.modalKey(false);
            else if (a.argument == "f1")
                window.modalHelp();
            else
                return "@key kennt enter, esc und f1, nicht \"" + a.argument + "\"";
            return "";
        case ActionVerb::Page: {
            const std::vector<CString> pages = window.modalPages();
            if (pages.empty())
                return "der Dialog \"" + window.modalTitle().GetUtf8() + "\" hat keine Seiten";
            const CString wanted(a.argument);
            for (std::size_t i = 0; i < pages.size(); ++i) {
                // A page matches by its title or by its title without the access key, so
                // "Allgemein" finds "&Allgemein".
                if (pages[i] == wanted || withoutAccessKey(pages[i]) == wanted) {
                    window.modalSelectPage(static_cast<int>(i));
                    return "";
                }
            }
            std::string list;
            for (const CString& p : pages)
                list += (list.empty() ? "\"" : ", \"") + p.GetUtf8() + "\"";
            return "Seite \"" + a.argument + "\" gibt es nicht (" + list + ")";
        }
        default:
            break;
    }
    // Every remaining verb needs a control that exists, is visible and is enabled.
    std::string error;
    ControlState* c = findControl(window, a, error);
    if (!c)
        return error;
    if (!usable(*c, error))
        return error;
    switch (a.verb) {
        case ActionVerb::Click:
            return click(window, *c);
        case ActionVerb::Set:
            if (c->kind() == ControlKind::Edit) {
                if (c->readOnly)
                    return describeControl(*c) + " ist schreibgeschützt";
                // For an edit, `shown` receives typeIntoEdit's note about dropped or cut
                // characters rather than a drawing.
                shown = typeIntoEdit(*c, CString(a.argument));
                return "";
            }
            if (c->kind() == ControlKind::Combo && c->def.dropDown) {
                c->text = CString(a.argument);
                // The selection follows the typed text: it is the index of an entry equal to it
                // ignoring case, searching from the start, or -1.
                c->cursel = findItemExact(*c, -1, c->text);
                c->notify(5);  // CBN_EDITCHANGE
                return "";
            }
            return describeControl(*c) + " ist kein Eingabefeld";
        case ActionVerb::Check: {
            if (a.argument != "on" && a.argument != "off")
                return "@check erwartet on oder off, nicht \"" + a.argument + "\"";
            const bool on = a.argument == "on";
            if (c->kind() == ControlKind::Check) {
                // The click is only sent when the state differs, so "on" for a box that is already
                // ticked sends no notification.
                if ((c->check == BST_CHECKED) != on)
                    return click(window, *c);
                return "";
            }
            if (c->kind() == ControlKind::Radio) {
                if (!on)
                    return "ein Optionsfeld (" + describeControl(*c) +
                           ") wird durch die Wahl eines anderen abgewählt";
                clickRadio(window, *c);
                return "";
            }
            return describeControl(*c) + " ist kein Kontrollkästchen";
        }
        case ActionVerb::Select:
            return selectEntry(*c, a);
        case ActionVerb::Date: {
            if (c->kind() != ControlKind::Date)
                return describeControl(*c) + " ist keine Datumsauswahl";
            const auto dm = twoNumbers(a.argument, '.');
            // The year is kept from the control's current value and only day and month change. The
            // month is range-checked before daysInMonth is called; for example, "29.02" fails in a
            // year that is not a leap year.
            const int year = c->time.GetYear();
            if (!dm || dm->second < 1 || dm->second > 12 || dm->first < 1 ||
                dm->first > daysInMonth(year, dm->second))
                return "Datum \"" + a.argument + "\" gibt es nicht (TT.MM, Jahr " +
                       std::to_string(year) + ")";
            c->time = CTime(year, dm->second, dm->first, c->time.GetHour(), c->time.GetMinute(),
                            c->time.GetSecond());
            c->notify(DTN_DATETIMECHANGE);
            return "";
        }
        case ActionVerb::Time: {
            if (c->kind() != ControlKind::Time)
                return describeControl(*c) + " ist keine Zeitauswahl";
            const auto hm = twoNumbers(a.argument, ':');
            if (!hm || hm->first < 0 || hm->first > 23 || hm->second < 0 || hm->second > 59)
                return "Uhrzeit \"" + a.argument + "\" gibt es nicht (HH:MM)";
            // The date is kept, and the seconds are reset to 0.
            c->time = CTime(c->time.GetYear(), c->time.GetMonth(), c->time.GetDay(), hm->first,
                            hm->second, 0);
            c->notify(DTN_DATETIMECHANGE);
            return "";
        }
        case ActionVerb::Spin: {
            if (c->kind() != ControlKind::Spin)
                return describeControl(*c) + " ist kein Drehfeld";
            if (a.argument != "up" && a.argument != "down")
                return "@spin erwartet up oder down, nicht \"" + a.argument + "\"";
            const std::vector<ControlState*> all = window.modalControls();
            ControlState* buddy = nullptr;
            // The buddy is the control whose id equals the spin's buddy; 0 means there is none.
            for (ControlState* b : all) {
                if (c->buddy != 0 && b->id() == c->buddy)
                    buddy = b;
            }
            int pos = c->pos;
            if (buddy) {
                CString t = buddy->text;
                t.Trim();
                // When there is a buddy, its trimmed text is the current position; unparsable text
                // falls back to the spin's own pos.
                pos = toInt(t.GetAnsi()).value_or(c->pos);
            }
            const int lo = std::min(c->rangeLow, c->rangeHigh);
            const int hi = std::max(c->rangeLow, c->rangeHigh);
            // A range given high-to-low turns the arrows round, as on screen.
            const int step = (a.argument == "up") == (c->rangeLow <= c->rangeHigh) ? 1 : -1;
            pos = std::clamp(pos + step, lo, hi);
            c->pos = pos;
            c->notify(UDN_DELTAPOS);
            // The buddy's text is rewritten with the new number, as a linked edit would show it.
            if (buddy) {
                buddy->text = CString(std::to_string(pos));
                buddy->notify(EN_CHANGE);
            }
            return "";
        }
        default:
            return "";
    }
}

}  // namespace ui
