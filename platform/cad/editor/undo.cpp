#include "undo.h"

namespace cad::editor {

namespace {

std::size_t objectsIn(const UndoStep& step) {
    return step.snapshot ? step.snapshot->objects.size() : 0;
}

}  // namespace

void UndoHistory::setControl(Control c) {
    control_ = c;
    if (c == Control::None) {
        steps_.clear();
        keptObjects_ = 0;
        group_.reset();
    } else if (c == Control::One) {
        group_.reset();
        while (steps_.size() > 1) {
            keptObjects_ -= objectsIn(steps_.front());
            steps_.erase(steps_.begin());
        }
    }
}

int UndoHistory::undoctl() const {
    if (control_ == Control::None)
        return 0;
    return 1 | (control_ == Control::One ? 2 : 0) | (auto_ ? 4 : 0) | (group_ ? 8 : 0);
}

std::optional<UndoStep> UndoHistory::capture(const AcDbDatabase& db, const Ucs& ucs,
                                             const std::string& label) const {
    if (control_ == Control::None || group_)
        return std::nullopt;
    return UndoStep{label, db.snapshot(), ucs};
}

void UndoHistory::push(UndoStep step) {
    if (control_ == Control::None)
        return;
    if (control_ == Control::One) {
        steps_.clear();
        keptObjects_ = 0;
    }
    keptObjects_ += objectsIn(step);
    steps_.push_back(std::move(step));
    while (steps_.size() > 1 && keptObjects_ > kMaxKeptObjects) {
        keptObjects_ -= objectsIn(steps_.front());
        steps_.erase(steps_.begin());
    }
}

void UndoHistory::beginGroup(const AcDbDatabase& db, const Ucs& ucs) {
    if (control_ != Control::All)
        return;
    if (group_)
        endGroup();
    group_ = UndoStep{"GRUPPE", db.snapshot(), ucs};
}

void UndoHistory::endGroup() {
    if (!group_)
        return;
    UndoStep step = std::move(*group_);
    group_.reset();
    push(std::move(step));
}

std::optional<UndoStep> UndoHistory::popLast() {
    if (steps_.empty())
        return std::nullopt;
    UndoStep step = std::move(steps_.back());
    steps_.pop_back();
    keptObjects_ -= objectsIn(step);
    return step;
}

}  // namespace cad::editor
