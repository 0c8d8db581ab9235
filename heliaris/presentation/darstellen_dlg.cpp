#include "darstellen_dlg.h"

#include <cstdlib>
#include <string>

#include "display.h"
#include "heliaris/host/command_env.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/drawing_store.h"

namespace heliaris::presentation {

double leadingNumber(const CString& text) {
    const std::string s = text.GetUtf8();
    const char* begin = s.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end == begin ? 0.0 : value;
}

CBilanzDarstellenDlg::CBilanzDarstellenDlg() : CDialog(IDD_BILANZ_DARSTELLEN) {
    onSelChange(IDC_DARST_BILANZ, &CBilanzDarstellenDlg::OnSelchangeBilanz);
    onSelChange(IDC_DARST_BEREICH, &CBilanzDarstellenDlg::OnSelchangeBereich);
    onChange(IDC_DARST_GRENZWERT, &CBilanzDarstellenDlg::OnChangeGrenzwert);
    onClicked(IDC_DARST_ZEIGEN, &CBilanzDarstellenDlg::OnZeigen);
    onClicked(IDC_DARST_HILFE, &CBilanzDarstellenDlg::OnHelp);
}

void CBilanzDarstellenDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DARST_BILANZ, m_bilanzart);
    DDX_CBIndex(pDX, IDC_DARST_BEREICH, m_bereich);
    DDX_CBIndex(pDX, IDC_DARST_ART, m_darstellung);
    DDX_Text(pDX, IDC_DARST_GRENZWERT, m_grenzText);
}

Ansicht CBilanzDarstellenDlg::ansicht() const {
    Ansicht a;
    a.Grenzwert = m_grenzwert;
    a.bilanzart = m_bilanzart == Strahlungsbilanz ? Strahlungsbilanz : Sonnenbilanz;
    a.anzeigebereich = m_bereich == AbWert ? AbWert : m_bereich == BisWert ? BisWert : ZeigeAlles;
    a.darstellungsart = m_darstellung == Transparent   ? Transparent
                        : m_darstellung == Schraffiert ? Schraffiert
                                                       : Schattiert;
    return a;
}

void CBilanzDarstellenDlg::setAnsicht(const Ansicht& a) {
    m_grenzwert = a.Grenzwert;
    m_bilanzart = a.bilanzart;
    m_bereich = a.anzeigebereich;
    m_darstellung = a.darstellungsart;
}

BOOL CBilanzDarstellenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    enableRange();
    refresh();
    return TRUE;
}

void CBilanzDarstellenDlg::refresh() {
    readBalanceMaxima(maxima_);
    SetDlgItemText(IDC_DARST_DAUER, durationLine(maxima_));
    SetDlgItemText(IDC_DARST_STRAHLUNG, irradiationLine(maxima_));
    SetDlgItemText(IDC_DARST_GRENZ_TEXT,
                   m_bereich == BisWert ? "Darstellen bis:" : "Darstellen ab:");
    SetDlgItemText(IDC_DARST_EINHEIT, m_bilanzart == Strahlungsbilanz ? "kWh/m²" : "h");
}

void CBilanzDarstellenDlg::enableRange() {
    const BOOL enable = m_bereich == AbWert || m_bereich == BisWert;
    for (const int id :
         {IDC_DARST_GRUPPE, IDC_DARST_GRENZ_TEXT, IDC_DARST_GRENZWERT, IDC_DARST_EINHEIT})
        GetDlgItem(id)->EnableWindow(enable);
    SetDlgItemText(IDC_DARST_GRENZ_TEXT,
                   m_bereich == BisWert ? "Darstellen bis:" : "Darstellen ab:");
}

void CBilanzDarstellenDlg::OnSelchangeBilanz() {
    UpdateData(TRUE);
    enableRange();
    refresh();
}

void CBilanzDarstellenDlg::OnSelchangeBereich() {
    UpdateData(TRUE);
    enableRange();
}

void CBilanzDarstellenDlg::OnChangeGrenzwert() {
    CString text;
    GetDlgItemText(IDC_DARST_GRENZWERT, text);
    m_grenzwert = leadingNumber(text);
}

void CBilanzDarstellenDlg::OnZeigen() {
    if (!UpdateData(TRUE))
        return;
    m_grenzwert = leadingNumber(m_grenzText);
    const Ansicht view = ansicht();
    if (view.anzeigebereich != ZeigeAlles) {
        const double m = limitMaximum(view.bilanzart, maxima_);
        if (view.Grenzwert < 0.0 || view.Grenzwert > m) {
            CString text;
            text.Format("Grenzwert muß zwischen 0 und %.3f liegen!", m);
            MessageBox(text, kGrenzwertCaption, MB_ICONSTOP);
            return;
        }
    }
    applyDisplay(view, maxima_);
    OnOK();
    if (view.darstellungsart == Schattiert)
        host::shadedView();
}

void CBilanzDarstellenDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_grenzwert = leadingNumber(m_grenzText);
    const Ansicht view = ansicht();
    storeAnsicht(view.Grenzwert, view.bilanzart, view.anzeigebereich, view.darstellungsart);
    EndDialog(IDOK);
}

void CBilanzDarstellenDlg::OnHelp() {
    services::showHelp("Darstellen");
}

}  // namespace heliaris::presentation
