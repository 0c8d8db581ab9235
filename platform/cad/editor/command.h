#pragma once

#include <memory>
#include <string>

#include "token.h"

namespace cad::editor {

class Session;
class Document;

// What a command did with its input.
struct Result {
    enum class Step { More, Done, Retry, Error };
    Step step = Step::More;
    std::string message;  // Retry: why the input did not fit; Error: what went wrong

    static Result more() { return {}; }
    static Result done() { return {Step::Done, {}}; }
    static Result retry(std::string m) { return {Step::Retry, std::move(m)}; }
    static Result error(std::string m) { return {Step::Error, std::move(m)}; }
};

// The drawing and the host a command works on.
struct Context {
    Session& session;
    Document& doc;
    void print(const std::string& text) const;
};

// A host command: asks for its inputs one after the other (prompt), takes each (feed) and ends
// with Done or Error. An input that does not fit gives Retry; the command stays where it was.
class Command {
  public:
    virtual ~Command() = default;
    // Runs when the command starts; commands without input end here.
    virtual Result start(Context&) { return Result::more(); }
    virtual std::string prompt(const Context& ctx) const = 0;
    virtual Result feed(const Token& token, Context& ctx) = 0;
    // Whether the command is recorded for a user-level undo.
    virtual bool recorded() const { return true; }
};

using CommandFactory = std::unique_ptr<Command> (*)();

// Messages of the host's command line.
namespace msg {
inline const char* kInvalidKeyword = "\nUngültiges Optionsschlüsselwort.";
inline const char* kPointRequired = "\nPunkt oder Optionsschlüsselwort erforderlich.";
inline const char* kNumberRequired = "\nErfordert numerischen Wert.";
inline const char* kCancel = "*Abbruch*";
}  // namespace msg

}  // namespace cad::editor
