#include "platform/ui/property_sheet.h"

#include <algorithm>

#include "platform/ui/frontend.h"

// ---- page

CPropertyPage::CPropertyPage(UINT templateId, UINT) : CDialog(templateId) {}

CPropertyPage::~CPropertyPage() {
    if (sheet_)
        sheet_->forget(this);
}

BOOL CPropertyPage::OnSetActive() {
    if (firstSetActive_)
        firstSetActive_ = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

void CPropertyPage::SetModified(BOOL changed) {
    modified_ = changed != FALSE;
    if (sheet_)
        sheet_->updateApplyButton();
}

CWnd* CPropertyPage::GetParent() const {
    return sheet_;
}

// ---- sheet

CPropertySheet::CPropertySheet(const CString& caption, CWnd* parent, UINT selectPage)
    : parent_(parent) {
    windowText_ = caption;
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
    for (CPropertyPage* page : pages_)
        page->sheet_ = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end())
        return;
    page->sheet_ = this;
    pages_.push_back(page);
}

void CPropertySheet::forget(CPropertyPage* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    page->destroyWindow();
    page->sheet_ = nullptr;
    pages_.erase(pages_.begin() + index);
    if (active_ >= GetPageCount())
        active_ = GetPageCount() - 1;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

int CPropertySheet::GetActiveIndex() const {
    return active_ >= 0 ? active_ : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    if (!open_) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == active_)
        return TRUE;
    if (CPropertyPage* current = GetPage(active_); current && !current->OnKillActive())
        return FALSE;
    return activate(index) ? TRUE : FALSE;
}

bool CPropertySheet::activate(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (!page->IsOpen()) {
        if (!page->createWindow())
            return false;
        page->firstSetActive_ = true;
        page->modified_ = false;
        page->OnInitDialog();
    }
    const int previous = active_;
    active_ = index;
    if (!page->OnSetActive()) {
        active_ = previous;
        return false;
    }
    return true;
}

INT_PTR CPropertySheet::DoModal() {
    ui::FrontEnd& fe = ui::frontEnd();
    if (!fe.acceptsInput())
        return IDCANCEL;
    if (open_ || pages_.empty())
        return -1;
    ui::DialogTemplate frame;
    auto button = [&](int id, const char* caption, bool isDefault, bool disabled) {
        ui::ControlTemplate c;
        c.kind = ui::ControlKind::Button;
        c.id = id;
        c.caption = caption;
        c.defaultButton = isDefault;
        c.disabled = disabled;
        frame.controls.push_back(c);
    };
    button(IDOK, "OK", true, false);
    button(IDCANCEL, "Abbrechen", false, false);
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        button(ID_APPLY_NOW, "Ü&bernehmen", false, true);
    if (m_psh.dwFlags & PSH_HASHELP)
        button(IDHELP, "Hilfe", false, false);
    buttons_.create(frame, this);
    open_ = true;
    ended_ = false;
    result_ = IDCANCEL;
    active_ = -1;
    const int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, GetPageCount() - 1);
    bool shown = activate(start);
    for (int i = 0; !shown && i < GetPageCount(); ++i)
        shown = i != start && activate(i);
    if (!shown) {
        result_ = -1;
    } else {
        OnInitDialog();
        if (!ended_)
            fe.runModal(*this);
    }
    OnDestroy();
    for (CPropertyPage* page : pages_)
        page->destroyWindow();
    buttons_.destroy();
    open_ = false;
    return result_;
}

void CPropertySheet::EndDialog(int result) {
    result_ = result;
    ended_ = true;
}

void CPropertySheet::OnHelp() {
    if (CPropertyPage* page = GetPage(active_))
        page->OnHelp();
}

CWnd* CPropertySheet::GetDlgItem(int id) const {
    return buttons_.handle(id);
}

std::vector<ui::ControlState*> CPropertySheet::modalControls() const {
    std::vector<ui::ControlState*> all;
    if (const CPropertyPage* page = GetPage(active_))
        all = page->controlSet().all();
    for (ui::ControlState* c : buttons_.all())
        all.push_back(c);
    return all;
}

std::vector<CString> CPropertySheet::modalPages() const {
    std::vector<CString> titles;
    for (const CPropertyPage* page : pages_) {
        if (page->IsOpen()) {
            titles.push_back(page->modalTitle());
        } else {
            HINSTANCE resources = AfxGetResourceHandle();
            const ui::DialogTemplate* t =
                resources ? resources->find(static_cast<int>(page->GetTemplateId())) : nullptr;
            titles.push_back(t ? t->title : CString("?"));
        }
    }
    return titles;
}

std::vector<ui::ControlState*> CPropertySheet::modalRadioGroup(
    const ui::ControlState& radio) const {
    if (const CPropertyPage* page = GetPage(active_))
        return page->controlSet().radioGroup(radio);
    return {};
}

void CPropertySheet::modalKey(bool enter) {
    controlNotify(enter ? IDOK : IDCANCEL, BN_CLICKED);
}

void CPropertySheet::controlNotify(int id, UINT code) {
    if (code != BN_CLICKED)
        return;
    if (id == IDOK)
        pressOk();
    else if (id == IDCANCEL)
        pressCancel();
    else if (id == ID_APPLY_NOW)
        pressApply();
    else if (id == IDHELP)
        OnHelp();
}

bool CPropertySheet::applyAll() {
    if (CPropertyPage* current = GetPage(active_); current && !current->OnKillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (!page->IsOpen())
            continue;
        if (!page->OnApply()) {
            if (i != active_)
                activate(i);
            return false;
        }
        page->modified_ = false;
    }
    updateApplyButton();
    return true;
}

void CPropertySheet::pressOk() {
    if (applyAll())
        EndDialog(IDOK);
}

void CPropertySheet::pressApply() {
    applyAll();
}

void CPropertySheet::pressCancel() {
    if (CPropertyPage* current = GetPage(active_); current && !current->OnQueryCancel())
        return;
    for (CPropertyPage* page : pages_) {
        if (page->IsOpen())
            page->OnReset();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::updateApplyButton() {
    ui::ControlState* apply = buttons_.find(ID_APPLY_NOW);
    if (!apply)
        return;
    apply->enabled = std::any_of(pages_.begin(), pages_.end(), [](const CPropertyPage* p) {
        return p->IsOpen() && p->modified_;
    });
}
