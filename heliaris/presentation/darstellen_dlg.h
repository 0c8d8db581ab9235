#pragma once

#include "display_values.h"
#include "heliaris/settings/ansicht.h"
#include "platform/ui/afx.h"

// The display dialog: which balance, which regions and how they are drawn. "&Zeigen" applies the
// choice to the drawing and closes the dialog as "&Schließen" does, which stores the view
// (XREC_ANSICHT); "&Abbrechen" leaves without storing.
namespace heliaris::presentation {

enum : int {
    IDD_BILANZ_DARSTELLEN = 144,
    IDC_DARST_BILANZ = 1056,
    IDC_DARST_BEREICH = 1057,
    IDC_DARST_ART = 1058,
    IDC_DARST_DAUER = 1091,
    IDC_DARST_STRAHLUNG = 1092,
    IDC_DARST_GRUPPE = 1084,
    IDC_DARST_GRENZ_TEXT = 1106,
    IDC_DARST_GRENZWERT = 1105,
    IDC_DARST_EINHEIT = 1107,
    IDC_DARST_ZEIGEN = 1068,
    IDC_DARST_HILFE = 3,
};

inline constexpr const char* kGrenzwertCaption = "FEHLER: Bitte Eingabedaten überprüfen!";

// The leading decimal number of a text ("12.5 h" gives 12.5); 0 when it starts with none.
double leadingNumber(const CString& text);

class CBilanzDarstellenDlg : public CDialog {
  public:
    CBilanzDarstellenDlg();

    // The four values of the view as the dialog holds them.
    Ansicht ansicht() const;
    void setAnsicht(const Ansicht& ansicht);
    const BalanceMaxima& maxima() const { return maxima_; }

    // Exchanged with the controls (combo indices).
    int m_bilanzart = Sonnenbilanz;
    int m_bereich = ZeigeAlles;
    int m_darstellung = Schattiert;
    CString m_grenzText = "0";  // keeps the last text typed
    double m_grenzwert = 0.0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHelp() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSelchangeBilanz();
    void OnSelchangeBereich();
    void OnChangeGrenzwert();
    void OnZeigen();
    // Maxima, the two lines, label and unit.
    void refresh();
    void enableRange();

    BalanceMaxima maxima_;
};

}  // namespace heliaris::presentation
