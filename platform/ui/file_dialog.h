#pragma once

#include "platform/ui/cstring.h"
#include "platform/ui/wnd.h"

struct OPENFILENAME {
    DWORD Flags = 0;
    const char* lpstrTitle = nullptr;       // UTF-8; null: "Öffnen" / "Speichern unter"
    const char* lpstrInitialDir = nullptr;  // UTF-8
};

// The standard dialog for choosing a file to open or a name to save under. The chosen path is
// checked against the options: OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST refuse with a message and
// ask again, OFN_OVERWRITEPROMPT and OFN_CREATEPROMPT ask yes/no (no: ask again). A name without
// extension gets the default extension when that is a plain extension ("txt", not "*.*").
class CFileDialog {
  public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog() = default;

    // IDOK with a path, or IDCANCEL.
    virtual INT_PTR DoModal();

    CString GetPathName() const { return path_; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAME m_ofn;

  private:
    bool open_;
    CString defaultExt_;
    CString initialName_;
    CString filter_;
    CString path_;
};
