#include "platform/ui/scripted_frontend.h"

#include <ostream>

#include "platform/ui/actions.h"

namespace ui {

namespace {

std::string iconWord(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONSTOP:
            return "Fehler";
        case MB_ICONQUESTION:
            return "Frage";
        case MB_ICONEXCLAMATION:
            return "Achtung";
        case MB_ICONINFORMATION:
            return "Info";
        default:
            return "Meldung";
    }
}

// The answers a message box takes, by its buttons.
std::vector<std::pair<std::string, int>> answersFor(UINT type) {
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

const char* answerWord(int answer) {
    switch (answer) {
        case IDYES:
            return "Ja";
        case IDNO:
            return "Nein";
        case IDOK:
            return "OK";
        default:
            return "Abbrechen";
    }
}

}  // namespace

void ScriptedFrontEnd::note(const std::string& utf8Line) {
    out_ << utf8Line << "\n";
}

void ScriptedFrontEnd::fail(const std::string& what, int line) {
    const bool before = run_.failed();
    run_.fail(what, line);
    if (!before)
        out_ << run_.failure() << "\n";
}

std::optional<cad::script::Line> ScriptedFrontEnd::nextAction(const std::string& what) {
    if (run_.failed())
        return std::nullopt;
    cad::script::Script& script = run_.script();
    const cad::script::Line* line = script.peek();
    if (!line) {
        fail("Skript endet, während " + what + " auf eine Aktion wartet", script.lastLineNumber());
        return std::nullopt;
    }
    if (!cad::script::Script::isAction(*line)) {
        fail(what + " wartet auf eine Aktion mit \"@\", das Skript gibt \"" + line->text + "\"",
             line->number);
        return std::nullopt;
    }
    return script.take();
}

void ScriptedFrontEnd::runModal(ModalWindow& window) {
    const std::string title = window.modalTitle().GetUtf8();
    out_ << "[Dialog] " << title << "\n";
    const std::string what = "der Dialog \"" + title + "\"";
    while (!window.modalEnded()) {
        const std::optional<cad::script::Line> line = nextAction(what);
        if (!line) {
            window.modalAbort();
            break;
        }
        std::string error;
        const std::optional<Action> action = parseAction(line->text, error);
        std::string shown;
        if (action)
            error = performAction(window, *action, shown);
        if (!shown.empty())
            out_ << shown << (shown.back() == '\n' ? "" : "\n");
        if (!error.empty())
            fail(error, line->number);
        // A failure deeper down (a message box, a nested dialog) ends this dialog as well.
        if (run_.failed() && !window.modalEnded())
            window.modalAbort();
    }
    out_ << "[Dialog Ende] " << title << "\n";
}

int ScriptedFrontEnd::messageBox(const MessageBoxRequest& request) {
    out_ << "[" << iconWord(request.type) << ": " << request.caption.GetUtf8() << "] "
         << request.text.GetUtf8() << "\n";
    const auto answers = answersFor(request.type);
    if (answers.size() == 1)
        return IDOK;  // a box with only OK is acknowledged by itself
    const std::optional<cad::script::Line> line = nextAction("die Meldung");
    if (!line)
        return IDCANCEL;
    std::string error;
    const std::optional<Action> action = parseAction(line->text, error);
    if (action && action->verb != ActionVerb::Answer)
        error = "die Meldung wartet auf @answer, nicht auf @" + action->verbName;
    if (error.empty()) {
        std::string allowed;
        for (const auto& [word, answer] : answers) {
            if (action->argument == word) {
                out_ << "  -> " << answerWord(answer) << "\n";
                return answer;
            }
            allowed += (allowed.empty() ? "" : ", ") + word;
        }
        error = "@answer " + action->argument + " passt nicht zur Meldung (" + allowed + ")";
    }
    fail(error, line->number);
    return IDCANCEL;
}

std::optional<std::string> ScriptedFrontEnd::askFileName(const FileDialogRequest& request) {
    out_ << "[Datei " << (request.open ? "öffnen" : "speichern") << "] " << request.title.GetUtf8();
    if (!request.initialName.IsEmpty())
        out_ << " (Vorschlag: " << request.initialName.GetUtf8() << ")";
    if (!request.filters.empty()) {
        out_ << " Filter:";
        for (const FileFilter& f : request.filters)
            out_ << " " << f.description.GetUtf8() << ";";
    }
    out_ << "\n";
    const std::optional<cad::script::Line> line = nextAction("der Dateidialog");
    if (!line)
        return std::nullopt;
    std::string error;
    const std::optional<Action> action = parseAction(line->text, error);
    if (action && action->verb != ActionVerb::File)
        error = "der Dateidialog wartet auf @file, nicht auf @" + action->verbName;
    if (!error.empty()) {
        fail(error, line->number);
        return std::nullopt;
    }
    if (action->argument == "cancel" && !action->argumentQuoted) {
        out_ << "  -> Abbrechen\n";
        return std::nullopt;
    }
    out_ << "  -> " << action->argument << "\n";
    return action->argument;
}

}  // namespace ui
