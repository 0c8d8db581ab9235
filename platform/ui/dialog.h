#pragma once

#include <functional>
#include <vector>

#include "platform/ui/control_set.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/wnd.h"

// CDialog: a modal dialog built from a template of the current resource module.
//
// A dialog class names its template id, exchanges its members with the controls in
// DoDataExchange, and registers its handlers in its constructor instead of a message map:
//
//   CMyDlg::CMyDlg() : CDialog(IDD_MY) {
//       onClicked(IDC_APPLY, &CMyDlg::OnApplyButton);
//       onChange(IDC_NAME, &CMyDlg::OnChangeName);
//       onSelChange(IDC_KIND, &CMyDlg::OnSelchangeKind);
//   }
//
// Without a handler of its own, a click of IDOK runs OnOK, IDCANCEL OnCancel and IDHELP OnHelp.
class CDialog : public CWnd, public ui::ModalWindow, public ui::NotifySink {
  public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog until EndDialog; returns the code given to EndDialog, -1 when the
    // template is missing, IDCANCEL at once when the front end cannot take input any more.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Help for the dialog (its help button, F1). Does nothing unless overridden.
    virtual void OnHelp() {}
    // The window is about to close (after EndDialog, before the controls go).
    virtual void OnDestroy() {}

    CWnd* GetDlgItem(int id) const override;
    CWnd* GetParent() const override { return parent_; }
    void GotoDlgCtrl(CWnd* control);
    UINT GetTemplateId() const { return templateId_; }
    bool IsOpen() const { return open_; }

    // ModalWindow
    CString modalTitle() const override { return windowText_; }
    std::vector<ui::ControlState*> modalControls() const override { return controls_.all(); }
    void modalHelp() override { OnHelp(); }
    void modalKey(bool enter) override;
    bool modalEnded() const override { return ended_; }
    void modalAbort() override { EndDialog(IDCANCEL); }
    std::vector<ui::ControlState*> modalRadioGroup(const ui::ControlState& radio) const override {
        return controls_.radioGroup(radio);
    }
    // NotifySink
    void controlNotify(int id, UINT code) override;

    // The framework's own: the controls of the open window.
    ui::ControlSet& controlSet() { return controls_; }
    const ui::ControlSet& controlSet() const { return controls_; }
    // Builds the window from its template (false and a note when the template is missing).
    bool createWindow();
    void destroyWindow();

  protected:
    template <class T>
    void onCommand(int id, UINT code, void (T::*handler)()) {
        handlers_.push_back({id, code, [this, handler] { (static_cast<T*>(this)->*handler)(); }});
    }
    template <class T>
    void onClicked(int id, void (T::*handler)()) {
        onCommand(id, BN_CLICKED, handler);
    }
    template <class T>
    void onChange(int id, void (T::*handler)()) {
        onCommand(id, EN_CHANGE, handler);
    }
    template <class T>
    void onSelChange(int id, void (T::*handler)()) {
        onCommand(id, CBN_SELCHANGE, handler);
    }
    template <class T>
    void onDateTimeChange(int id, void (T::*handler)()) {
        onCommand(id, DTN_DATETIMECHANGE, handler);
    }
    template <class T>
    void onDeltaPos(int id, void (T::*handler)()) {
        onCommand(id, UDN_DELTAPOS, handler);
    }
    // Runs the handler registered for (id, code); false when there is none.
    bool dispatch(int id, UINT code);

    ui::ControlSet controls_;
    UINT templateId_;
    CWnd* parent_;
    bool open_ = false;
    bool ended_ = false;
    int result_ = IDCANCEL;

  private:
    struct Handler {
        int id;
        UINT code;
        std::function<void()> run;
    };
    std::vector<Handler> handlers_;
};
