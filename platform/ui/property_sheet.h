#pragma once

#include <vector>

#include "platform/ui/dialog.h"

class CPropertySheet;

inline constexpr DWORD PSP_HASHELP = 0x0020;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_HASHELP = 0x0200;

struct PROPSHEETPAGE {
    DWORD dwFlags = 0;
};
struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};

// A page of a property sheet: a dialog template shown inside the sheet, its title the tab's
// text. A page is created (OnInitDialog) when it is first shown and lives until the sheet closes.
class CPropertyPage : public CDialog {
  public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    // A page leaves its sheet when it goes (pages are often members of the sheet's class).
    ~CPropertyPage() override;

    // The page becomes the active one; FALSE keeps it from being shown.
    virtual BOOL OnSetActive();
    // The page is left (or OK/Apply is pressed); FALSE keeps it active. Validates the input.
    virtual BOOL OnKillActive();
    // OK or Apply of the sheet, for every page that was created; default runs OnOK.
    virtual BOOL OnApply();
    // Cancel of the sheet; default runs OnCancel.
    virtual void OnReset();
    virtual BOOL OnQueryCancel() { return TRUE; }
    void OnOK() override {}
    void OnCancel() override {}
    // Enables the sheet's Apply button (changed input waits to be applied).
    void SetModified(BOOL changed = TRUE);
    void CancelToClose() {}

    CWnd* GetParent() const override;
    INT_PTR DoModal() override { return -1; }  // pages are shown by their sheet

    PROPSHEETPAGE m_psp;

  private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    bool modified_ = false;
    bool firstSetActive_ = true;
};

// A property sheet: pages on tabs with the buttons OK, Abbrechen, Übernehmen (and Hilfe with
// PSH_HASHELP). OK and Übernehmen validate the active page and apply every created page.
class CPropertySheet : public CWnd, public ui::ModalWindow, public ui::NotifySink {
  public:
    explicit CPropertySheet(const CString& caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    // The active page while open; afterwards the page that was active at the end.
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetTitle(const CString& title) { windowText_ = title; }
    bool IsOpen() const { return open_; }

    virtual INT_PTR DoModal();
    void EndDialog(int result);
    // After the first page has been created.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Help (F1, Hilfe); default: the active page's help.
    virtual void OnHelp();
    // The sheet is about to close; its active page is still known.
    virtual void OnDestroy() {}

    CWnd* GetDlgItem(int id) const override;

    // ModalWindow
    CString modalTitle() const override { return windowText_; }
    std::vector<ui::ControlState*> modalControls() const override;
    std::vector<CString> modalPages() const override;
    int modalActivePage() const override { return active_; }
    bool modalSelectPage(int index) override { return SetActivePage(index) != FALSE; }
    void modalHelp() override { OnHelp(); }
    void modalKey(bool enter) override;
    bool modalEnded() const override { return ended_; }
    void modalAbort() override { EndDialog(IDCANCEL); }
    std::vector<ui::ControlState*> modalRadioGroup(const ui::ControlState& radio) const override;
    // NotifySink (the sheet's own buttons)
    void controlNotify(int id, UINT code) override;

    PROPSHEETHEADER m_psh;

  private:
    friend class CPropertyPage;
    void forget(CPropertyPage* page);
    bool activate(int index);
    bool applyAll();
    void pressOk();
    void pressApply();
    void pressCancel();
    void updateApplyButton();

    std::vector<CPropertyPage*> pages_;
    ui::ControlSet buttons_;
    CWnd* parent_;
    bool open_ = false;
    bool ended_ = false;
    int result_ = IDCANCEL;
    int active_ = -1;
};
