#include "platform/ui/wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/control_set.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

using ui::ControlKind;
using ui::ControlState;

namespace {

// The text a control shows as its window text.
CString windowTextOf(const ControlState& c) {
    switch (c.kind()) {
        case ControlKind::Combo:
            if (c.def.dropDown)
                return c.text;
            [[fallthrough]];
        case ControlKind::List:
            return c.cursel >= 0 ? c.items[static_cast<std::size_t>(c.cursel)] : CString();
        case ControlKind::Date:
        case ControlKind::Time:
            return ui::formatPickerTime(c.time, c.format, c.kind() == ControlKind::Time);
        case ControlKind::Spin:
            return CString();
        default:
            return c.text;
    }
}

}  // namespace

void CWnd::SetWindowText(const CString& text) {
    if (!control_) {
        windowText_ = text;
        return;
    }
    switch (control_->kind()) {
        case ControlKind::Edit:
            control_->text = text;
            control_->notify(EN_CHANGE);
            break;
        case ControlKind::Combo:
            if (control_->def.dropDown)
                control_->text = text;
            break;
        case ControlKind::List:
        case ControlKind::Spin:
        case ControlKind::Date:
        case ControlKind::Time:
            break;
        default:
            control_->text = text;
    }
}

void CWnd::GetWindowText(CString& text) const {
    text = control_ ? windowTextOf(*control_) : windowText_;
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
    if (!buffer || maxCount <= 0)
        return 0;
    CString text;
    GetWindowText(text);
    const int n = std::min(text.GetLength(), maxCount - 1);
    std::memcpy(buffer, text.GetAnsi().data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const {
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!control_)
        return FALSE;
    const bool wasDisabled = !control_->enabled;
    control_->enabled = enable != FALSE;
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    return control_ && control_->enabled ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int command) {
    if (!control_)
        return FALSE;
    const bool wasVisible = control_->visible;
    control_->visible = command != SW_HIDE;
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    return control_ && control_->visible ? TRUE : FALSE;
}

int CWnd::GetDlgCtrlID() const {
    return control_ ? control_->id() : 0;
}

const void* CWnd::GetSafeHwnd() const {
    if (control_)
        return control_;
    const auto* dialog = dynamic_cast<const CDialog*>(this);
    if (dialog && dialog->IsOpen())
        return this;
    return nullptr;
}

void CWnd::SetFocus() {}

CWnd* CWnd::GetDlgItem(int) const {
    return nullptr;
}

void CWnd::SetDlgItemText(int id, const CString& text) {
    if (CWnd* w = GetDlgItem(id))
        w->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (const CWnd* w = GetDlgItem(id))
        w->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString text;
    if (isSigned)
        text.Format("%d", static_cast<int>(value));
    else
        text.Format("%u", value);
    SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    const bool ok = !text.IsEmpty() && end && *end == '\0' && (isSigned || v >= 0);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
    if (ControlState* c = GetDlgItem(id) ? ui::WindowAccess::control(*GetDlgItem(id)) : nullptr)
        c->check = static_cast<int>(check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    const CWnd* w = GetDlgItem(id);
    const ControlState* c = w ? ui::WindowAccess::control(*w) : nullptr;
    return c ? static_cast<UINT>(c->check) : 0;
}

void CWnd::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    }
    return 0;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT type) {
    return ui::showMessageBox(text, caption, type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const ui::DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (!rect)
        return;
    const int serial = control_ ? control_->serial : 0;
    *rect = RECT{0, serial * 20, 200, serial * 20 + 14};
}

// ---- buttons

void CButton::SetCheck(int check) {
    if (control_)
        control_->check = check;
}

int CButton::GetCheck() const {
    return control_ ? control_->check : BST_UNCHECKED;
}

// ---- edits

void CEdit::SetLimitText(UINT max) {
    if (control_)
        control_->limit = static_cast<int>(max);
}

UINT CEdit::GetLimitText() const {
    return control_ ? static_cast<UINT>(control_->limit > 0 ? control_->limit : 30000) : 0;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    if (!control_)
        return FALSE;
    control_->readOnly = readOnly != FALSE;
    return TRUE;
}

void CEdit::SetCharFilter(const CString& allowed) {
    if (control_)
        control_->filter = allowed;
}

void CEdit::ClearCharFilter() {
    if (control_)
        control_->filter.reset();
}

// ---- combo and list boxes (same entries, different names)

namespace {

int getItemText(const ControlState* c, int index, CString& text) {
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) {
        text.Empty();
        return -1;
    }
    text = c->items[static_cast<std::size_t>(index)];
    return text.GetLength();
}

int setCurSel(ControlState* c, int index) {
    if (!c)
        return -1;
    if (index < 0 || index >= static_cast<int>(c->items.size())) {
        c->cursel = -1;
        return -1;
    }
    c->cursel = index;
    if (c->kind() == ControlKind::Combo && c->def.dropDown)
        c->text = c->items[static_cast<std::size_t>(index)];
    return index;
}

int setItemData(ControlState* c, int index, std::uintptr_t data) {
    if (!c || index < 0 || index >= static_cast<int>(c->items.size()))
        return -1;
    c->itemData[static_cast<std::size_t>(index)] = data;
    return 0;
}

std::uintptr_t getItemData(const ControlState* c, int index) {
    if (!c || index < 0 || index >= static_cast<int>(c->items.size()))
        return static_cast<std::uintptr_t>(-1);
    return c->itemData[static_cast<std::size_t>(index)];
}

}  // namespace

int CComboBox::AddString(const CString& text) {
    return control_ ? ui::addItem(*control_, text) : -1;
}
int CComboBox::InsertString(int index, const CString& text) {
    return control_ ? ui::insertItem(*control_, index, text) : -1;
}
int CComboBox::DeleteString(UINT index) {
    return control_ ? ui::deleteItem(*control_, static_cast<int>(index)) : -1;
}
void CComboBox::ResetContent() {
    if (control_)
        ui::resetItems(*control_);
}
int CComboBox::GetCount() const {
    return control_ ? static_cast<int>(control_->items.size()) : -1;
}
int CComboBox::GetCurSel() const {
    return control_ ? control_->cursel : -1;
}
int CComboBox::SetCurSel(int index) {
    return setCurSel(control_, index);
}
int CComboBox::GetLBText(int index, CString& text) const {
    return getItemText(control_, index, text);
}
int CComboBox::GetLBTextLen(int index) const {
    CString text;
    return getItemText(control_, index, text);
}
int CComboBox::FindString(int startAfter, const CString& prefix) const {
    return control_ ? ui::findItemPrefix(*control_, startAfter, prefix) : -1;
}
int CComboBox::FindStringExact(int startAfter, const CString& text) const {
    return control_ ? ui::findItemExact(*control_, startAfter, text) : -1;
}
int CComboBox::SelectString(int startAfter, const CString& prefix) {
    const int i = FindString(startAfter, prefix);
    return i < 0 ? -1 : SetCurSel(i);
}
int CComboBox::SetItemData(int index, std::uintptr_t data) {
    return setItemData(control_, index, data);
}
std::uintptr_t CComboBox::GetItemData(int index) const {
    return getItemData(control_, index);
}

int CListBox::AddString(const CString& text) {
    return control_ ? ui::addItem(*control_, text) : -1;
}
int CListBox::InsertString(int index, const CString& text) {
    return control_ ? ui::insertItem(*control_, index, text) : -1;
}
int CListBox::DeleteString(UINT index) {
    return control_ ? ui::deleteItem(*control_, static_cast<int>(index)) : -1;
}
void CListBox::ResetContent() {
    if (control_)
        ui::resetItems(*control_);
}
int CListBox::GetCount() const {
    return control_ ? static_cast<int>(control_->items.size()) : -1;
}
int CListBox::GetCurSel() const {
    return control_ ? control_->cursel : -1;
}
int CListBox::SetCurSel(int index) {
    return setCurSel(control_, index);
}
int CListBox::GetText(int index, CString& text) const {
    return getItemText(control_, index, text);
}
int CListBox::GetTextLen(int index) const {
    CString text;
    return getItemText(control_, index, text);
}
int CListBox::FindString(int startAfter, const CString& prefix) const {
    return control_ ? ui::findItemPrefix(*control_, startAfter, prefix) : -1;
}
int CListBox::FindStringExact(int startAfter, const CString& text) const {
    return control_ ? ui::findItemExact(*control_, startAfter, text) : -1;
}
int CListBox::SelectString(int startAfter, const CString& prefix) {
    const int i = FindString(startAfter, prefix);
    return i < 0 ? -1 : SetCurSel(i);
}
int CListBox::SetItemData(int index, std::uintptr_t data) {
    return setItemData(control_, index, data);
}
std::uintptr_t CListBox::GetItemData(int index) const {
    return getItemData(control_, index);
}

// ---- spin

void CSpinButtonCtrl::SetRange(int low, int high) {
    if (!control_)
        return;
    control_->rangeLow = low;
    control_->rangeHigh = high;
}

void CSpinButtonCtrl::GetRange(int& low, int& high) const {
    low = control_ ? control_->rangeLow : 0;
    high = control_ ? control_->rangeHigh : 0;
}

int CSpinButtonCtrl::SetPos(int pos) {
    if (!control_)
        return 0;
    const int old = control_->pos;
    control_->pos = pos;
    return old;
}

int CSpinButtonCtrl::GetPos() const {
    return control_ ? control_->pos : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    if (!control_)
        return nullptr;
    control_->buddy = buddy ? buddy->GetDlgCtrlID() : 0;
    return buddy;
}

// ---- date and time pickers

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    auto* dialog = dynamic_cast<CDialog*>(parent);
    if (!dialog || !dialog->IsOpen() || control_)
        return FALSE;
    ui::ControlTemplate def;
    def.kind = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? ControlKind::Time : ControlKind::Date;
    def.id = static_cast<int>(id);
    def.hidden = (style & WS_VISIBLE) == 0;
    def.disabled = (style & WS_DISABLED) != 0;
    const int afterSerial = rect.top / 20;
    ControlState& c = dialog->controlSet().add(def, dialog, afterSerial);
    dialog->controlSet().attach(*this, c);
    return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const CTime& time) {
    if (!control_)
        return FALSE;
    control_->time = time;
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const {
    if (!control_)
        return GDT_ERROR;
    time = control_->time;
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetFormat(const CString& format) {
    if (!control_)
        return FALSE;
    control_->format = format;
    return TRUE;
}
