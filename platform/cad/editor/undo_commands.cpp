// The undo commands: UNDO (German "ZURÜCK") with its control options and groups, and U.
#include <memory>

#include "command.h"
#include "document.h"
#include "input.h"
#include "session.h"

namespace cad::editor {

namespace {

bool undoBack(Context& ctx, long count) {
    bool any = false;
    for (long i = 0; i < count; ++i) {
        std::string label;
        if (!ctx.doc.undoLast(&label))
            break;
        ctx.print("\n" + label + " zurückgenommen");
        any = true;
    }
    if (!any)
        ctx.print("\nEs gibt nichts zurückzunehmen.");
    return any;
}

class UndoCommand : public Command {
  public:
    Result start(Context& ctx) override {
        if (ctx.doc.undo().control() == UndoHistory::Control::None)
            state_ = State::Control;
        return Result::more();
    }

    std::string prompt(const Context&) const override {
        switch (state_) {
            case State::Option:
                return "Anzahl der zurückzunehmenden Operationen oder [Auto/Steuerung/Beginn/"
                       "ENde/Markierung/Zurück] <1>: ";
            case State::Control:
                return "ZURÜCK-Steuerungsoption eingeben [Gesamt/Nichts/Eine] <Gesamt>: ";
            case State::Auto:
                return "Auto-Modus [EIN/AUS] <EIN>: ";
        }
        return "";
    }

    Result feed(const Token& t, Context& ctx) override {
        UndoHistory& h = ctx.doc.undo();
        const bool global = t.text() && isGlobalName(*t.text());
        switch (state_) {
            case State::Control:
                if (t.isEnter() ||
                    (global ? isOption(t, {"A", "ALL"}) : isOption(t, {"G", "GESAMT"})))
                    h.setControl(UndoHistory::Control::All);
                else if (global ? isOption(t, {"N", "NONE"}) : isOption(t, {"N", "NICHTS"}))
                    h.setControl(UndoHistory::Control::None);
                else if (global ? isOption(t, {"O", "ONE"}) : isOption(t, {"E", "EINE"}))
                    h.setControl(UndoHistory::Control::One);
                else
                    return Result::retry(msg::kInvalidKeyword);
                return Result::done();
            case State::Auto:
                if (t.isEnter() || isOption(t, {"ON", "EIN"}))
                    h.setAutoGroup(true);
                else if (isOption(t, {"OFF", "AUS"}))
                    h.setAutoGroup(false);
                else
                    return Result::retry(msg::kInvalidKeyword);
                return Result::done();
            case State::Option:
                break;
        }
        if (t.isEnter()) {
            undoBack(ctx, 1);
            return Result::done();
        }
        if (const auto n = intOf(t)) {
            if (*n <= 0)
                return Result::retry("\nErfordert eine positive ganze Zahl.");
            undoBack(ctx, *n);
            return Result::done();
        }
        if (global ? isOption(t, {"C", "CONTROL"}) : isOption(t, {"S", "STEUERUNG"})) {
            state_ = State::Control;
            return Result::more();
        }
        if (isOption(t, {"A", "AUTO"})) {
            state_ = State::Auto;
            return Result::more();
        }
        if (global ? isOption(t, {"BE", "BEGIN", "G", "GROUP"}) : isOption(t, {"B", "BEGINN"})) {
            h.beginGroup(ctx.doc.database(), ctx.doc.ucs());
            return Result::done();
        }
        if (isOption(t, {"E", "END", "EN", "ENDE"})) {
            h.endGroup();
            return Result::done();
        }
        if (isOption(t, {"M", "MARK", "MARKIERUNG"}))
            return Result::done();
        if (global ? isOption(t, {"B", "BACK"}) : isOption(t, {"Z", "ZURÜCK"})) {
            undoBack(ctx, static_cast<long>(h.size()));
            return Result::done();
        }
        return Result::retry(msg::kInvalidKeyword);
    }

    bool recorded() const override { return false; }

  private:
    enum class State { Option, Control, Auto };
    State state_ = State::Option;
};

class UCommand : public Command {
  public:
    Result start(Context& ctx) override {
        if (ctx.doc.undo().control() == UndoHistory::Control::None)
            ctx.print("\nZURÜCK ist durch die ZURÜCK-Steuerung ausgeschaltet.");
        else
            undoBack(ctx, 1);
        return Result::done();
    }
    std::string prompt(const Context&) const override { return ""; }
    Result feed(const Token&, Context&) override { return Result::done(); }
    bool recorded() const override { return false; }
};

}  // namespace

std::unique_ptr<Command> makeUndoCommand() {
    return std::make_unique<UndoCommand>();
}
std::unique_ptr<Command> makeUCommand() {
    return std::make_unique<UCommand>();
}

}  // namespace cad::editor
