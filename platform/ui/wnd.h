#pragma once

#include "platform/ui/control_state.h"
#include "platform/ui/cstring.h"
#include "platform/ui/win_types.h"

class CDataExchange;

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;
class CRect : public RECT {
  public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    operator LPRECT() { return this; }  // NOLINT
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};

namespace ui {
struct WindowAccess;
}

// CWnd: a window. It is either a dialog-like window (dialog, page, sheet: text = title) or the
// handle of one control of an open dialog. A handle whose dialog has closed is detached: its
// operations do nothing and answer as for a window that does not exist.
class CWnd {
  public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    void SetWindowText(const CString& text);
    void GetWindowText(CString& text) const;
    int GetWindowText(LPTSTR buffer, int maxCount) const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    int GetDlgCtrlID() const;
    // Non-null while the window exists.
    const void* GetSafeHwnd() const;
    void SetFocus();

    // Children of a dialog-like window.
    virtual CWnd* GetDlgItem(int id) const;
    virtual CWnd* GetParent() const { return nullptr; }
    void SetDlgItemText(int id, const CString& text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks `check` among the radio buttons with ids first..last, unchecks the others.
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const;

    // A message box owned by this window; an empty caption means the program's name.
    int MessageBox(const CString& text, const CString& caption = CString(), UINT type = MB_OK);

    // Data exchange between the controls and the members (DoDataExchange); false when a value
    // was refused (the user has been told).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Geometry exists only so that code placing a control where another one was can run: each
    // control has a distinct rectangle, and a control created at a rectangle takes that place.
    void GetWindowRect(LPRECT rect) const;
    void ScreenToClient(LPRECT) const {}
    void ClientToScreen(LPRECT) const {}
    void MoveWindow(const RECT&, BOOL = TRUE) {}
    void Invalidate(BOOL = TRUE) {}
    void UpdateWindow() {}
    void SetRedraw(BOOL = TRUE) {}

  protected:
    ui::ControlState* control_ = nullptr;
    CString windowText_;
    friend struct ui::WindowAccess;
};

class CStatic : public CWnd {};

class CButton : public CWnd {
  public:
    void SetCheck(int check);
    int GetCheck() const;
};

class CEdit : public CWnd {
  public:
    void SetLimitText(UINT max);
    void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetSel(int, int, BOOL = FALSE) {}
    // The characters a person may type; an empty optional lets everything through.
    void SetCharFilter(const CString& allowed);
    void ClearCharFilter();
};

class CComboBox : public CWnd {
  public:
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int FindString(int startAfter, const CString& prefix) const;
    int FindStringExact(int startAfter, const CString& text) const;
    int SelectString(int startAfter, const CString& prefix);
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
};

class CListBox : public CWnd {
  public:
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int FindString(int startAfter, const CString& prefix) const;
    int FindStringExact(int startAfter, const CString& text) const;
    int SelectString(int startAfter, const CString& prefix);
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
};

class CSpinButtonCtrl : public CWnd {
  public:
    void SetRange(int low, int high);
    void SetRange32(int low, int high) { SetRange(low, high); }
    void GetRange(int& low, int& high) const;
    int SetPos(int pos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
};

inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD GDT_VALID = 0;
inline constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);

class CDateTimeCtrl : public CWnd {
  public:
    // Creates a picker in the open dialog `parent`; when `rect` is that of one of its controls
    // the picker is placed right after it. DTS_TIMEFORMAT in `style` makes a time picker.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetTime(const CTime& time);
    BOOL SetTime(const CTime* time) { return time ? SetTime(*time) : FALSE; }
    DWORD GetTime(CTime& time) const;
    BOOL SetFormat(const CString& format);
};
