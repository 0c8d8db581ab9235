#include "platform/ui/terminal_frontend.h"

#include <istream>
#include <ostream>

#include "platform/ui/actions.h"
#include "platform/ui/render.h"

namespace ui {

namespace {

const char* kHelp =
    "Eingaben:  N            Steuerelement N anklicken (Schaltfläche, Kontrollkästchen, Option)\n"
    "           N TEXT       in Feld N schreiben, Eintrag wählen (Text oder #Index),\n"
    "                        Datum TT.MM, Uhrzeit HH:MM, Drehfeld up/down, on/off\n"
    "           enter | esc  Eingabetaste | Escape      f1 | help   Hilfe\n"
    "           page TITEL   Seite wählen\n"
    "           click|set|check|select|date|time|spin ID|\"Beschriftung\" ...  wie im Skript\n";

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    const std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

}  // namespace

void TerminalFrontEnd::note(const std::string& utf8Line) {
    out_ << utf8Line << "\n";
}

std::optional<std::string> TerminalFrontEnd::readLine(const std::string& prompt) {
    if (closed_)
        return std::nullopt;
    out_ << prompt << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        closed_ = true;
        out_ << "\n";
        return std::nullopt;
    }
    return trim(line);
}

std::string TerminalFrontEnd::interpret(ModalWindow& window, const std::string& input) {
    const std::string word = lower(input);
    std::string line = input;
    // The F1 key arrives as an escape sequence (xterm, tmux, the Linux console).
    if (input == "\x1bOP" || input == "\x1b[11~" || input == "\x1b[[A")
        line = "help";
    else if (word == "enter" || word == "esc" || word == "f1")
        line = "key " + word;
    else if (word == "help" || word == "hilfe")
        line = "help";
    const std::size_t space = input.find(' ');
    const std::string head = input.substr(0, space);
    if (!head.empty() && head.find_first_not_of("0123456789") == std::string::npos) {
        const std::vector<ControlState*> controls = visibleControls(window);
        const std::size_t n = std::stoul(head.substr(0, 6));
        if (n < 1 || n > controls.size())
            return "Nummer " + head + " gibt es nicht (1 bis " + std::to_string(controls.size()) +
                   ")";
        const ControlState& c = *controls[n - 1];
        const std::string id = std::to_string(c.id());
        const std::string rest = space == std::string::npos ? "" : trim(input.substr(space + 1));
        if (rest.empty()) {
            line = "click " + id;
        } else {
            switch (c.kind()) {
                case ControlKind::Edit:
                    line = "set " + id + " " + rest;
                    break;
                case ControlKind::Combo:
                    line = (c.def.dropDown && !rest.starts_with("#") ? "set " : "select ") + id +
                           " " +
                           (rest.starts_with("#") || rest.starts_with("\"") ? rest
                                                                            : "\"" + rest + "\"");
                    break;
                case ControlKind::List:
                    line = "select " + id + " " +
                           (rest.starts_with("#") || rest.starts_with("\"") ? rest
                                                                            : "\"" + rest + "\"");
                    break;
                case ControlKind::Date:
                    line = "date " + id + " " + rest;
                    break;
                case ControlKind::Time:
                    line = "time " + id + " " + rest;
                    break;
                case ControlKind::Spin:
                    line = "spin " + id + " " + rest;
                    break;
                case ControlKind::Check:
                case ControlKind::Radio:
                    line = "check " + id + " " + rest;
                    break;
                default:
                    return "Steuerelement " + head + " nimmt keinen Text an";
            }
        }
    }
    std::string error;
    const std::optional<Action> action = parseAction(line, error);
    if (!action)
        return error;
    std::string shown;
    error = performAction(window, *action, shown);
    if (!shown.empty())
        out_ << shown << (shown.back() == '\n' ? "" : "\n");
    return error;
}

void TerminalFrontEnd::runModal(ModalWindow& window) {
    bool draw = true;
    while (!window.modalEnded()) {
        if (draw)
            out_ << "\n" << renderWindow(window);
        const std::optional<std::string> input = readLine("Aktion (? = Hilfe)> ");
        if (!input) {
            window.modalAbort();
            break;
        }
        draw = true;
        if (*input == "?") {
            out_ << kHelp;
            draw = false;
            continue;
        }
        if (input->empty())
            continue;
        const std::string error = interpret(window, *input);
        if (!error.empty()) {
            out_ << "! " << error << "\n";
            draw = false;
        }
    }
}

int TerminalFrontEnd::messageBox(const MessageBoxRequest& request) {
    out_ << "\n*** " << request.caption.GetUtf8() << " ***\n" << request.text.GetUtf8() << "\n";
    const UINT buttons = request.type & MB_TYPEMASK;
    while (true) {
        std::string prompt = "[OK mit Eingabetaste] ";
        if (buttons == MB_YESNO)
            prompt = "[j]a / [n]ein? ";
        else if (buttons == MB_YESNOCANCEL)
            prompt = "[j]a / [n]ein / [a]bbrechen? ";
        else if (buttons == MB_OKCANCEL)
            prompt = "[o]k / [a]bbrechen? ";
        const std::optional<std::string> input = readLine(prompt);
        if (!input)
            return IDCANCEL;
        const std::string a = lower(*input);
        if (buttons == MB_OK)
            return IDOK;
        if ((buttons == MB_YESNO || buttons == MB_YESNOCANCEL) &&
            (a == "j" || a == "ja" || a == "y" || a == "yes"))
            return IDYES;
        if ((buttons == MB_YESNO || buttons == MB_YESNOCANCEL) &&
            (a == "n" || a == "nein" || a == "no"))
            return IDNO;
        if (buttons == MB_OKCANCEL && (a == "o" || a == "ok" || a.empty()))
            return IDOK;
        if ((buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL) &&
            (a == "a" || a == "abbrechen" || a == "cancel"))
            return IDCANCEL;
        out_ << "! Bitte eine der genannten Antworten.\n";
    }
}

std::optional<std::string> TerminalFrontEnd::askFileName(const FileDialogRequest& request) {
    out_ << "\n*** " << request.title.GetUtf8() << " ***\n";
    for (const FileFilter& f : request.filters)
        out_ << "    " << f.description.GetUtf8() << "  " << f.patterns.GetUtf8() << "\n";
    if (!request.initialName.IsEmpty())
        out_ << "    Vorschlag: " << request.initialName.GetUtf8() << "\n";
    const std::optional<std::string> input = readLine("Dateiname (leer = Abbrechen): ");
    if (!input || input->empty())
        return std::nullopt;
    return *input;
}

}  // namespace ui
