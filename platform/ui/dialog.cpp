#include "platform/ui/dialog.h"

#include "platform/ui/frontend.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
    controls_.destroy();
}

bool CDialog::createWindow() {
    HINSTANCE resources = AfxGetResourceHandle();
    const ui::DialogTemplate* t =
        resources ? resources->find(static_cast<int>(templateId_)) : nullptr;
    if (!t) {
        ui::frontEnd().note("Dialogvorlage " + std::to_string(templateId_) + " fehlt (" +
                            (resources ? "Ressourcen \"" + resources->name() + "\""
                                       : std::string("keine Ressourcen gewählt")) +
                            ").");
        return false;
    }
    windowText_ = t->title;
    controls_.create(*t, this);
    open_ = true;
    return true;
}

void CDialog::destroyWindow() {
    if (!open_)
        return;
    OnDestroy();
    controls_.destroy();
    open_ = false;
}

INT_PTR CDialog::DoModal() {
    ui::FrontEnd& fe = ui::frontEnd();
    if (!fe.acceptsInput())
        return IDCANCEL;
    if (open_ || !createWindow())
        return -1;
    ended_ = false;
    result_ = IDCANCEL;
    OnInitDialog();
    if (!ended_)
        fe.runModal(*this);
    destroyWindow();
    return result_;
}

void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

CWnd* CDialog::GetDlgItem(int id) const {
    return controls_.handle(id);
}

void CDialog::GotoDlgCtrl(CWnd*) {}

void CDialog::modalKey(bool enter) {
    if (enter) {
        for (ui::ControlState* c : controls_.all()) {
            if (c->kind() == ui::ControlKind::Button && c->def.defaultButton && c->visible) {
                if (c->enabled)
                    controlNotify(c->id(), BN_CLICKED);
                return;
            }
        }
    }
    const int id = enter ? IDOK : IDCANCEL;
    const ui::ControlState* button = controls_.find(id);
    if (button && (!button->enabled || !button->visible))
        return;
    controlNotify(id, BN_CLICKED);
}

bool CDialog::dispatch(int id, UINT code) {
    for (const Handler& h : handlers_) {
        if (h.id == id && h.code == code) {
            h.run();
            return true;
        }
    }
    return false;
}

void CDialog::controlNotify(int id, UINT code) {
    if (dispatch(id, code) || code != BN_CLICKED)
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else if (id == IDHELP)
        OnHelp();
}
