#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/control_state.h"
#include "platform/ui/wnd.h"

namespace ui {

// Access to the protected state of CWnd for the framework's own parts.
struct WindowAccess {
    static ControlState* control(const CWnd& w) { return w.control_; }
    static void bind(CWnd& w, ControlState* c) { w.control_ = c; }
    static CString& text(CWnd& w) { return w.windowText_; }
};

// The controls of one open window, in template order, with a handle object of the right class
// for each (what GetDlgItem returns) and the member handles bound by DDX_Control.
class ControlSet {
  public:
    ControlSet() = default;
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;
    ~ControlSet() { destroy(); }

    void create(const DialogTemplate& dialog, NotifySink* owner);
    // Adds a control after the one with serial `afterSerial` (at the end when there is none).
    ControlState& add(const ControlTemplate& def, NotifySink* owner, int afterSerial = -1);
    // Detaches every handle and removes the controls.
    void destroy();

    bool empty() const { return controls_.empty(); }
    ControlState* find(int id) const;
    CWnd* handle(int id) const;
    std::vector<ControlState*> all() const;
    // Binds a member handle to a control until the window closes.
    void attach(CWnd& member, ControlState& c);

    // The radio group a radio button belongs to: the run of radio buttons around it in template
    // order, split where a button starts a new group.
    std::vector<ControlState*> radioGroup(const ControlState& member) const;

  private:
    std::vector<std::unique_ptr<ControlState>> controls_;
    std::vector<std::unique_ptr<CWnd>> handles_;
    std::vector<CWnd*> attached_;
    int nextSerial_ = 1;
};

}  // namespace ui
