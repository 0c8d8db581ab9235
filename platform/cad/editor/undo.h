#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/core/database.h"
#include "ucs.h"

namespace cad::editor {

// The state of a drawing before a command: what a user-level undo puts back.
struct UndoStep {
    std::string label;  // the command
    std::unique_ptr<AcDbDatabase::Snapshot> snapshot;
    Ucs ucs;
};

// The undo history of one drawing, with the host's undo control: recording off (None), only
// the last command (One) or every command (All); commands between BEGIN and END form one step.
class UndoHistory {
  public:
    enum class Control { None, One, All };

    // Every step holds a copy of the drawing; the oldest steps are given up when the copies
    // together hold more objects than this (the last step always stays).
    static constexpr std::size_t kMaxKeptObjects = 2'000'000;

    Control control() const { return control_; }
    void setControl(Control c);
    bool autoGroup() const { return auto_; }
    void setAutoGroup(bool on) { auto_ = on; }
    bool groupOpen() const { return group_.has_value(); }
    // The bits of UNDOCTL: 1 recording, 2 only one step, 4 auto, 8 a group is open.
    int undoctl() const;

    // The state before a command, when it is to be recorded (recording on, no group open).
    std::optional<UndoStep> capture(const AcDbDatabase& db, const Ucs& ucs,
                                    const std::string& label) const;
    void push(UndoStep step);
    // BEGIN and END of a group; END without BEGIN does nothing.
    void beginGroup(const AcDbDatabase& db, const Ucs& ucs);
    void endGroup();

    std::size_t size() const { return steps_.size(); }
    // Takes the last step off the history; nullopt when there is none.
    std::optional<UndoStep> popLast();

  private:
    Control control_ = Control::All;
    bool auto_ = true;
    std::vector<UndoStep> steps_;
    std::optional<UndoStep> group_;
    std::size_t keptObjects_ = 0;
};

}  // namespace cad::editor
