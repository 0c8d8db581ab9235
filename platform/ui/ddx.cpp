/*
 * Implements dialog data exchange. Each DDX_ function moves one value between a member variable
 * and a control's ControlState: it writes to the control when m_bSaveAndValidate is false and
 * reads from it when true. Controls are found through CDataExchange::control, which also records
 * the last id so that a following DDV_ check can reach the same control. Text that does not parse,
 * or a DDV_ range check that fails, shows a message box and throws DataExchangeFailure through
 * Fail, so that call changes no member. When the dialog lacks a control, the front end gets a note
 * and the exchange is skipped.
 */
#include "platform/ui/ddx.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/ui/control_set.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frontend.h"
#include "platform/ui/message_box.h"

using ui::ControlKind;
using ui::ControlState;

ui::ControlState* CDataExchange::control(int id) {
    // The id is recorded before the lookup, even for a missing control, so that DDV_MaxChars
    // refers to the control just exchanged.
    m_idLastControl = id;
    CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    ControlState* c = w ? ui::WindowAccess::control(*w) : nullptr;
    if (!c) {
        CString title;
        if (m_pDlgWnd)
            m_pDlgWnd->GetWindowText(title);
        // A missing control is reported but not fatal; callers get null and leave the value alone.
        ui::frontEnd().note("Datenaustausch: Steuerelement " + std::to_string(id) +
                            " fehlt im Dialog \"" + title.GetUtf8() + "\".");
    }
    return c;
}

void CDataExchange::Fail() {
    // Fail throws instead of returning, so callers of refuse never continue past a rejected value.
    throw ui::DataExchangeFailure{};
}

namespace {

void refuse(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString trimmed(const CString& s) {
    CString t = s;
    t.Trim();
    return t;
}

// The whole text as an integer in [lo, hi]; nothing when it is not one.
std::optional<long long> parseInteger(const CString& text, long long lo, long long hi) {
    const std::string s = trimmed(text).GetAnsi();
    std::string_view v = s;
    // from_chars does not accept a leading '+', so one is dropped here; a second '+' still fails.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole trimmed text must be consumed and must fit the target type. " +42 " gives 42,
    // while "12abc" and "" give nothing, and "-1" gives nothing for UINT because lo is 0.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

std::optional<double> parseReal(const CString& text) {
    const std::string s = trimmed(text).GetAnsi();
    std::string_view v = s;
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // from_chars reads "inf" and "nan", so non-finite results are rejected separately. The decimal
    // point is always '.', whatever the locale.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Sets the edit's text only when it differs, so that no change is reported for nothing.
void putText(ControlState& c, const CString& text) {
    if (c.text != text && c.handle)
        c.handle->SetWindowText(text);
}

template <class T>
void exchangeInteger(CDataExchange* pDX, int id, T& value) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // Signed and unsigned types are widened separately, so a large UINT is printed as an
        // unsigned number.
        if constexpr (std::is_signed_v<T>)
            text.Format("%lld", static_cast<long long>(value));
        else
            text.Format("%llu", static_cast<unsigned long long>(value));
        putText(*c, text);
        return;
    }
    // The bounds of T become the accepted range, so a value too large for short or int is refused
    // with the same message as a non-number.
    const auto v = parseInteger(c->text, static_cast<long long>(std::numeric_limits<T>::min()),
                                static_cast<long long>(std::numeric_limits<T>::max()));
    if (!v)
        refuse(pDX, "Bitte geben Sie eine ganze Zahl ein.");
    // Only reached with a value, since refuse throws.
    value = static_cast<T>(*v);
}

template <class T>
void exchangeReal(CDataExchange* pDX, int id, T& value, int digits) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // Uses digits significant digits in the shortest form: 15 for double and 6 for float, so
        // 0.1 shows as "0.1".
        text.Format("%.*g", digits, static_cast<double>(value));
        putText(*c, text);
        return;
    }
    const auto v = parseReal(c->text);
    if (!v)
        refuse(pDX, "Bitte geben Sie eine Zahl ein.");
    value = static_cast<T>(*v);
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    exchangeInteger(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, short& value) {
    exchangeInteger(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, long& value) {
    exchangeInteger(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    exchangeInteger(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, double& value) {
    exchangeReal(pDX, id, value, 15);
}
void DDX_Text(CDataExchange* pDX, int id, float& value) {
    exchangeReal(pDX, id, value, 6);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    // Reading, and writing to a non-edit control, go through c->handle, which must be set.
    if (pDX->m_bSaveAndValidate)
        c->handle->GetWindowText(value);
    else if (c->kind() == ControlKind::Edit)
        putText(*c, value);
    else
        c->handle->SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        value = c->check;
    else
        c->check = (value == BST_CHECKED || value == BST_INDETERMINATE) ? value : BST_UNCHECKED;
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
    ControlState* first = pDX->control(firstId);
    if (!first)
        return;
    const auto* dialog = pDX->m_pDlgWnd;
    const auto* modal = dynamic_cast<const ui::ModalWindow*>(dialog);
    // Only a ModalWindow knows its radio groups; for any other dialog the value is left untouched.
    if (!modal)
        return;
    const std::vector<ControlState*> group = modal->modalRadioGroup(*first);
    if (pDX->m_bSaveAndValidate) {
        // The result is -1 when no button in the group is checked, otherwise the index of the
        // first checked one.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->check == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->check = static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->cursel;
    else
        static_cast<CComboBox*>(c->handle)->SetCurSel(index);
}

namespace {

void exchangeBoxString(CDataExchange* pDX, int id, CString& value, bool exact) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        c->handle->GetWindowText(value);
        return;
    }
    // Both searches start from the top (-1). The prefix form ignores case, so the value "ap"
    // selects an entry "Apfel".
    const int i = exact ? ui::findItemExact(*c, -1, value) : ui::findItemPrefix(*c, -1, value);
    if (i >= 0) {
        c->cursel = i;
        if (c->kind() == ControlKind::Combo && c->def.dropDown)
            c->text = c->items[static_cast<std::size_t>(i)];
    } else if (c->kind() == ControlKind::Combo && c->def.dropDown) {
        c->text = value;  // an editable combo shows what it was given
    }
}

}  // namespace

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    exchangeBoxString(pDX, id, value, false);
}
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) {
    exchangeBoxString(pDX, id, value, true);
}
void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
    exchangeBoxString(pDX, id, value, false);
}
void DDX_LBStringExact(CDataExchange* pDX, int id, CString& value) {
    exchangeBoxString(pDX, id, value, true);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->cursel;
    else
        static_cast<CListBox*>(c->handle)->SetCurSel(index);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, CTime& value) {
    ControlState* c = pDX->control(id);
    if (!c)
        return;
    // The whole date and time are copied in both directions, without validation.
    if (pDX->m_bSaveAndValidate)
        value = c->time;
    else
        c->time = value;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    ControlState* c = pDX->control(id);
    auto* dialog = dynamic_cast<CDialog*>(pDX->m_pDlgWnd);
    // Attaching needs both a found control and a CDialog, whose control set binds the handle
    // object to that state.
    if (c && dialog)
        dialog->controlSet().attach(control, *c);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int min, int max) {
    // Checks run only when saving; on load the value is not tested.
    if (!pDX->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString message;
    message.Format("Bitte geben Sie eine ganze Zahl zwischen %d und %d ein.", min, max);
    refuse(pDX, message);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT min, UINT max) {
    if (!pDX->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString message;
    message.Format("Bitte geben Sie eine ganze Zahl zwischen %u und %u ein.", min, max);
    refuse(pDX, message);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double min, double max) {
    if (!pDX->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString message;
    message.Format("Bitte geben Sie eine Zahl zwischen %.15g und %.15g ein.", min, max);
    refuse(pDX, message);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    // Refers to the control of the preceding DDX_ call; with no earlier exchange (id 0) there is
    // none.
    ControlState* c = pDX->m_idLastControl ? pDX->control(pDX->m_idLastControl) : nullptr;
    if (!pDX->m_bSaveAndValidate) {
        // On load the limit is set on that control, but only when it is an edit.
        if (c && c->kind() == ControlKind::Edit)
            c->limit = maxChars;
        return;
    }
    // The length counts Windows-1252 characters of one byte each, so an umlaut counts once.
    if (value.GetLength() <= maxChars)
        return;
    CString message;
    message.Format("Bitte geben Sie höchstens %d Zeichen ein.", maxChars);
    refuse(pDX, message);
}
