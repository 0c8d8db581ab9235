#pragma once

#include "platform/ui/cstring.h"
#include "platform/ui/ctime.h"
#include "platform/ui/wnd.h"

namespace ui {
// Thrown by CDataExchange::Fail and caught by UpdateData, which then answers FALSE.
struct DataExchangeFailure {};
}  // namespace ui

// One run of DoDataExchange: from the members to the controls (m_bSaveAndValidate false) or
// from the controls to the members with validation (true). A refused value has already been
// reported to the person when Fail ends the run; the members after it keep their values.
class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    // The control `id`; a missing one is reported as a fault of the dialog and gives null.
    ui::ControlState* control(int id);
    // The last control exchanged, the one a DDV_ check refers to.
    int lastControl() const { return m_idLastControl; }
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
};

// Edits: numbers are written with "%d" and "%.15g" and read as the whole text (blanks around
// allowed); an unreadable text is refused.
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// Check boxes: BST_UNCHECKED / BST_CHECKED.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The radio group that starts with `firstId`: index of the checked button, -1 for none.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// Combo boxes: the selected index; the text (loading selects the first entry it begins).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
// List boxes: the selected text (loading selects the first entry it begins), the index.
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// Date and time pickers.
void DDX_DateTimeCtrl(CDataExchange* pDX, int id, CTime& value);
// Binds a member handle (CComboBox m_cbLayer, ...) to the control while the dialog is open.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Range checks after a DDX_Text of the same control; they refuse with the standard message,
// and the dialog stays open.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT min, UINT max);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double min, double max);
// Limits what can be typed (loading) and refuses longer texts (saving).
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
