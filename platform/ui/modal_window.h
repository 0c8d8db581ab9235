#pragma once

#include <vector>

#include "platform/ui/control_state.h"

namespace ui {

// What a front end sees of an open modal dialog or property sheet: its title, its controls
// (for a sheet those of the active page, then the sheet's buttons), its pages, and the inputs a
// person can give besides acting on one control.
class ModalWindow {
  public:
    virtual CString modalTitle() const = 0;
    virtual std::vector<ControlState*> modalControls() const = 0;
    virtual std::vector<CString> modalPages() const { return {}; }
    virtual int modalActivePage() const { return -1; }
    // A click on a page's tab; false when the page switch was refused (invalid input).
    virtual bool modalSelectPage(int) { return false; }
    // F1.
    virtual void modalHelp() = 0;
    // Enter (true) or Esc (false).
    virtual void modalKey(bool enter) = 0;
    virtual bool modalEnded() const = 0;
    // Ends the window as cancelled without running its handlers (the front end cannot go on).
    virtual void modalAbort() = 0;
    // The radio group of a radio button (to click it the way a person does).
    virtual std::vector<ControlState*> modalRadioGroup(const ControlState& radio) const = 0;

  protected:
    ~ModalWindow() = default;
};

}  // namespace ui
