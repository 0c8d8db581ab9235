/*
 * Builds and owns the runtime state of one window's controls. It creates each ControlState from
 * its template and pairs it with a handle object of the matching class. It also tracks member
 * handles bound later through attach. destroy unbinds every handle before the states are freed,
 * and it runs again on create and in the destructor.
 */
#include "platform/ui/control_set.h"

#include <algorithm>

namespace ui {

namespace {

// Each kind gets its own handle class. Kinds not listed get a plain CWnd.
std::unique_ptr<CWnd> makeHandle(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::Group:
            return std::make_unique<CStatic>();
        case ControlKind::Edit:
            return std::make_unique<CEdit>();
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Button:
            return std::make_unique<CButton>();
        case ControlKind::Combo:
            return std::make_unique<CComboBox>();
        case ControlKind::List:
            return std::make_unique<CListBox>();
        case ControlKind::Spin:
            return std::make_unique<CSpinButtonCtrl>();
        case ControlKind::Date:
        case ControlKind::Time:
            return std::make_unique<CDateTimeCtrl>();
    }
    return std::make_unique<CWnd>();
}

}  // namespace

void ControlSet::create(const DialogTemplate& dialog, NotifySink* owner) {
    destroy();
    for (const ControlTemplate& def : dialog.controls)
        add(def, owner);
}

ControlState& ControlSet::add(const ControlTemplate& def, NotifySink* owner, int afterSerial) {
    auto c = std::make_unique<ControlState>();
    c->def = def;
    // Edits, combos and lists start with empty text; other controls show their caption.
    c->text = (def.kind == ControlKind::Edit || def.kind == ControlKind::Combo ||
               def.kind == ControlKind::List)
                  ? CString()
                  : def.caption;
    c->enabled = !def.disabled;
    c->visible = !def.hidden;
    c->readOnly = def.readOnly;
    c->limit = def.limit;
    c->filter = def.filter;
    c->format = def.format;
    c->rangeLow = def.rangeLow;
    c->rangeHigh = def.rangeHigh;
    // A spin starts at its low bound.
    c->pos = def.rangeLow;
    c->buddy = def.buddy;
    // Serials count up from 1 until destroy resets them. They give each control an identity for
    // `afterSerial`.
    c->serial = nextSerial_++;
    c->owner = owner;
    // Entries go through addItem, so a sorted list puts the template's items in order.
    for (const CString& item : def.items)
        addItem(*c, item);
    auto h = makeHandle(def.kind);
    WindowAccess::bind(*h, c.get());
    c->handle = h.get();
    handles_.push_back(std::move(h));

    auto at = controls_.end();
    if (afterSerial >= 0) {
        const auto it = std::find_if(controls_.begin(), controls_.end(),
                                     [&](const auto& x) { return x->serial == afterSerial; });
        // An unknown serial leaves the control at the end.
        if (it != controls_.end())
            at = it + 1;
    }
    return **controls_.insert(at, std::move(c));
}

void ControlSet::destroy() {
    // Member handles and owned handles are unbound before the states are cleared, so no handle
    // keeps a pointer to a freed ControlState.
    for (CWnd* member : attached_)
        WindowAccess::bind(*member, nullptr);
    for (auto& h : handles_)
        WindowAccess::bind(*h, nullptr);
    attached_.clear();
    handles_.clear();
    controls_.clear();
    nextSerial_ = 1;
}

ControlState* ControlSet::find(int id) const {
    // When several controls share an id, the first in order is returned.
    for (const auto& c : controls_) {
        if (c->id() == id)
            return c.get();
    }
    return nullptr;
}

CWnd* ControlSet::handle(int id) const {
    const ControlState* c = find(id);
    return c ? c->handle : nullptr;
}

std::vector<ControlState*> ControlSet::all() const {
    std::vector<ControlState*> out;
    for (const auto& c : controls_)
        out.push_back(c.get());
    return out;
}

void ControlSet::attach(CWnd& member, ControlState& c) {
    WindowAccess::bind(member, &c);
    if (std::find(attached_.begin(), attached_.end(), &member) == attached_.end())
        attached_.push_back(&member);
}

std::vector<ControlState*> ControlSet::radioGroup(const ControlState& member) const {
    std::vector<ControlState*> group;
    bool found = false;
    // A non-radio control or a radio marked groupStart closes the current run. Once the member has
    // been seen, the next boundary ends the walk. For example, R1(start) R2 Static R3 gives {R1,
    // R2} for R2.
    for (const auto& c : controls_) {
        const bool radio = c->kind() == ControlKind::Radio;
        if (!radio || c->def.groupStart) {
            if (found)
                break;
            group.clear();
        }
        if (radio)
            group.push_back(c.get());
        if (c.get() == &member)
            found = true;
    }
    return found ? group : std::vector<ControlState*>{};
}

}  // namespace ui
