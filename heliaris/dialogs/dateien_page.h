#pragma once

#include "platform/ui/afx.h"

// The page "Dateien" of the settings sheet (index 3): the location list file and the options of
// the calculation protocol. The folder choice and the protocol folder are hidden; protocols are
// written to the drawing's folder.
namespace heliaris::dialogs {

enum : int {
    IDC_DATEIEN_ORTSDATEI = 1502,
    IDC_DATEIEN_ORTSDATEI_WAEHLEN = 1503,
    IDC_DATEIEN_SCHREIBEN = 1505,
    IDC_DATEIEN_NAME_WIE_DWG = 1506,
    IDC_DATEIEN_FRAGEN = 1507,
    IDC_DATEIEN_ORDNER_WIE_DWG = 1508,
    IDC_DATEIEN_EIN_ORDNER = 1509,
    IDC_DATEIEN_PFAD = 1510,
    IDC_DATEIEN_PFAD_WAEHLEN = 1511,
    IDC_DATEIEN_HINWEIS = 1512,
};

inline constexpr const char* kOrtsdateiFilter =
    "Datendateien (*.dat)|*.dat|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||";

class CDateienPage : public CPropertyPage {
  public:
    CDateienPage();

    CString m_Ortsdatei;
    int m_Schreiben = 0;
    int m_NameWieDwg = 0;
    int m_Fragen = 0;
    int m_OrdnerWieDwg = -1;
    CString m_Pfad;

    BOOL OnInitDialog() override;
    // Writes "Ortsdaten" / "Datei" and the section "Protokoll"; nothing goes to the drawing.
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnOrtsdateiWaehlen();
    void OnSchreiben();
    void OnNameOption();
    void OnOrdnerWieDwg();
    void OnEinOrdner();
    void OnPfadWaehlen();
    // Name options, folder choice and folder button follow "&Protokolldatei erstellen".
    void protocolRule();
    // The note is enabled exactly when the name is the drawing's and nobody is asked.
    void noteRule();
};

}  // namespace heliaris::dialogs
