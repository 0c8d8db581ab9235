#pragma once

#include <filesystem>
#include <string>

#include "info_texts.h"
#include "platform/ui/afx.h"

// The surface report file: the dialog that asks for the file and a remark, and writing one block
// per surface in Windows-1252.
namespace heliaris::presentation {

enum : int {
    IDD_ERGEBNISDATEI = 177,
    IDC_ERG_DATEINAME = 1197,
    IDC_ERG_SUCHEN = 1193,
    IDC_ERG_ANHAENGEN = 1195,
    IDC_ERG_BEMERKUNG = 1198,
    IDC_ERG_HILFE = 1191,
};

// The report dialog; one for the lifetime of the module, so its entries stay between uses.
class CErgebnisDateiDlg : public CDialog {
  public:
    // The code the browse button closes the dialog with.
    static constexpr int kBrowse = 100;

    CErgebnisDateiDlg();

    CString m_dateiname;
    CString m_bemerkung;
    int m_anhaengen = 0;

    BOOL OnInitDialog() override;
    void OnHelp() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnChangeDateiname();
    void OnSuchen();
    void enableWrite();
};

// Runs the report dialog (the browse button in between); true when "&Schreiben" was pressed.
bool runReportDialog(CErgebnisDateiDlg& dialog);

enum class ReportOutcome {
    Written,    // the block is in the file
    Cancelled,  // the dialog was cancelled
    Declined,   // "no" to replacing an existing file
    Failed,     // no file name, or the file could not be written (after the message)
};

// Appends the block (Windows-1252) to the file or replaces the file, after asking when it
// exists. The messages name the file.
ReportOutcome writeReportFile(const std::filesystem::path& file, bool append,
                              const std::string& utf8Block);

// The information dialog's "&Ausgabe in Datei": the dialog, then the block of the shown texts
// with the time and place of the drawing's records.
ReportOutcome writeSurfaceReport(CErgebnisDateiDlg& dialog, const SurfaceInfoTexts& info);

// Adds the templates of the information and report dialogs to the module's resources (once).
bool addInfoTemplates(ui::ResourceModule& resources);

}  // namespace heliaris::presentation
