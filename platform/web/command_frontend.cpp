#include "platform/web/command_frontend.h"

#include "platform/ui/win_types.h"
#include "platform/web/protocol.h"

namespace web {

using cad::editor::Expect;
using cad::editor::Reply;

namespace {

constexpr std::size_t kLineLimit = 4096;

const char* kindName(Expect kind, bool atCommand) {
    if (atCommand)
        return "command";
    switch (kind) {
        case Expect::Entity:
            return "entity";
        case Expect::Selection:
            return "selection";
        default:
            return "text";
    }
}

}  // namespace

void CommandFrontEnd::print(std::string_view text) {
    // As on a terminal: a text that starts a new line does not leave an empty one.
    if (atLineStart_ && !text.empty() && text.front() == '\n')
        text.remove_prefix(1);
    if (text.empty())
        return;
    atLineStart_ = text.back() == '\n';
    talk_.channel().print(std::string(text));
}

void CommandFrontEnd::alert(std::string_view text) {
    print("\n[Meldung] " + std::string(text) + "\n");
    talk_.messageBox(std::string(text), "Heliaris-CAD", MB_OK | MB_ICONEXCLAMATION);
}

Reply CommandFrontEnd::read(std::string_view prompt, bool atCommand) {
    const Expect kind = expected_;
    expected_ = Expect::Text;
    talk_.refreshView();
    Channel& channel = talk_.channel();
    std::string shown(prompt);
    while (!shown.empty() && shown.front() == '\n')
        shown.erase(0, 1);
    channel.keep("prompt",
                 Json{{"type", "prompt"}, {"text", shown}, {"kind", kindName(kind, atCommand)}});
    Reply reply{atCommand ? Reply::Kind::End : Reply::Kind::Cancel, {}};
    while (true) {
        const std::optional<Json> m = talk_.next();
        if (!m)
            break;
        const std::string type = protocol::text(*m, "type");
        if (type == "cancel") {
            print("\n" + shown + "*Abbruch*\n");
            reply = {Reply::Kind::Cancel, {}};
            break;
        }
        if (type != "line") {
            talk_.refuse("Kein Dialog offen; die Befehlszeile wartet: " + shown);
            continue;
        }
        const auto text = m->find("text");
        if (text == m->end() || !text->is_string()) {
            talk_.refuse("Eine Eingabe ohne Text wird nicht angenommen.");
            continue;
        }
        std::string line = text->get<std::string>();
        if (line.size() > kLineLimit || line.find_first_of("\r\n") != std::string::npos) {
            talk_.refuse("Eine Eingabe ist eine Zeile von höchstens " + std::to_string(kLineLimit) +
                         " Zeichen.");
            continue;
        }
        print("\n" + shown + line + "\n");
        reply = {Reply::Kind::Text, std::move(line)};
        break;
    }
    channel.forget("prompt");
    channel.send(Json{{"type", "prompt"}, {"text", ""}, {"kind", "busy"}});
    return reply;
}

bool CommandFrontEnd::rejected(const std::string& message) {
    print("\n" + message + "\n");
    return !talk_.channel().closed();
}

bool CommandFrontEnd::userBreak() {
    if (!talk_.channel().takeBreak())
        return false;
    print("\n*Abbruch*\n");
    return true;
}

void CommandFrontEnd::progressStart(std::string_view label) {
    label_ = std::string(label);
    percent_ = 0;
    print("\n" + label_ + "\n");
    talk_.channel().keep("progress", Json{{"type", "progress"}, {"label", label_}, {"percent", 0}});
}

void CommandFrontEnd::progressPosition(int percent) {
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (percent == percent_)
        return;
    percent_ = percent;
    talk_.channel().keep("progress",
                         Json{{"type", "progress"}, {"label", label_}, {"percent", percent}});
}

void CommandFrontEnd::progressEnd() {
    percent_ = -1;
    talk_.channel().forget("progress");
    talk_.channel().send(Json{{"type", "progressEnd"}});
}

}  // namespace web
