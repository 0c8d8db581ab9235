#include "platform/ui/sample/sample_sheet.h"

namespace ui::sample {

// ---- time page

CSampleZeitPage::CSampleZeitPage(EventLog& log) : CPropertyPage(IDD_ZEIT), log_(log) {
    onSelChange(IDC_MODUS, &CSampleZeitPage::OnSelchangeModus);
    onDateTimeChange(IDC_ZEIT_BEGINN, &CSampleZeitPage::OnChangeDatum);
}

void CSampleZeitPage::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_MODUS, m_modus);
    DDX_DateTimeCtrl(pDX, IDC_ZEIT_BEGINN, m_beginn);
    DDX_DateTimeCtrl(pDX, IDC_ZEIT_UHR, m_beginn);
    DDX_DateTimeCtrl(pDX, IDC_ZEIT_ENDE, m_ende);
    DDX_Text(pDX, IDC_TAGESINTERVALL, m_tagesintervall);
    DDV_MinMaxInt(pDX, m_tagesintervall, 1, 365);
}

BOOL CSampleZeitPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    OnSelchangeModus();
    log_.add("Zeit init");
    return TRUE;
}

BOOL CSampleZeitPage::OnSetActive() {
    log_.add("Zeit aktiv");
    return CPropertyPage::OnSetActive();
}

void CSampleZeitPage::OnSelchangeModus() {
    const int modus = static_cast<CComboBox*>(GetDlgItem(IDC_MODUS))->GetCurSel();
    GetDlgItem(IDC_ZEIT_ENDE)->EnableWindow(modus == 2);
    GetDlgItem(IDC_TAGESINTERVALL)->EnableWindow(modus == 2);
    GetDlgItem(IDC_TAGESINTERVALL_SPIN)->EnableWindow(modus == 2);
    if (modus != 2)
        SetDlgItemText(IDC_TAGESINTERVALL, "1");
    SetModified();
}

void CSampleZeitPage::OnChangeDatum() {
    // Outside "viele Tage" the end follows the begin.
    if (static_cast<CComboBox*>(GetDlgItem(IDC_MODUS))->GetCurSel() == 2)
        return;
    CTime begin;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_ZEIT_BEGINN))->GetTime(begin);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_ZEIT_ENDE))->SetTime(begin);
}

BOOL CSampleZeitPage::OnApply() {
    log_.add("Zeit apply");
    return TRUE;
}

// ---- location page

CSampleOrtPage::CSampleOrtPage(EventLog& log) : CPropertyPage(IDD_ORT), log_(log) {
    onSelChange(IDC_ORTLISTE, &CSampleOrtPage::OnSelchangeListe);
}

void CSampleOrtPage::DoDataExchange(CDataExchange* pDX) {
    DDX_LBString(pDX, IDC_ORTLISTE, m_ort);
    DDX_Text(pDX, IDC_LAENGENGRAD, m_laenge);
    DDV_MinMaxDouble(pDX, m_laenge, 0.0, 180.0);
    DDX_CBIndex(pDX, IDC_LAENGENSINN, m_sinn);
}

BOOL CSampleOrtPage::OnInitDialog() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ORTLISTE));
    for (const char* name : {"Halle-Neustadt", "Berlin", "Lima"})
        list->AddString(name);
    CPropertyPage::OnInitDialog();
    OnSelchangeListe();
    log_.add("Ort init");
    return TRUE;
}

void CSampleOrtPage::OnSelchangeListe() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ORTLISTE));
    CString name;
    list->GetText(list->GetCurSel(), name);
    SetDlgItemText(IDC_ORTNAME, name);
}

BOOL CSampleOrtPage::OnApply() {
    log_.add("Ort apply");
    return TRUE;
}

// ---- files page

CSampleDateienPage::CSampleDateienPage(EventLog& log) : CPropertyPage(IDD_DATEIEN), log_(log) {
    onClicked(IDC_PROTOKOLL, &CSampleDateienPage::OnProtokoll);
    onClicked(IDC_ORTSDATEI_WAEHLEN, &CSampleDateienPage::OnOrtsdateiWaehlen);
}

void CSampleDateienPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PROTOKOLL, m_protokoll);
    DDX_Check(pDX, IDC_WIE_ZEICHNUNG, m_wieZeichnung);
    DDX_Text(pDX, IDC_ORTSDATEI, m_ortsdatei);
}

BOOL CSampleDateienPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    OnProtokoll();
    log_.add("Dateien init");
    return TRUE;
}

void CSampleDateienPage::OnProtokoll() {
    GetDlgItem(IDC_WIE_ZEICHNUNG)->EnableWindow(IsDlgButtonChecked(IDC_PROTOKOLL));
}

void CSampleDateienPage::OnOrtsdateiWaehlen() {
    CFileDialog dlg(FALSE, "dat", "Ortsdaten.dat", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Datendateien (*.dat)|*.dat|Alle Dateien (*.*)|*.*||");
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(IDC_ORTSDATEI, dlg.GetPathName());
}

BOOL CSampleDateienPage::OnApply() {
    log_.add("Dateien apply");
    return TRUE;
}

// ---- sheet

CSampleSheet::CSampleSheet(EventLog& log)
    : CPropertySheet("Beispiel: Einstellungen"),
      m_zeit(log),
      m_ort(log),
      m_dateien(log),
      log_(log) {
    m_psh.dwFlags |= PSH_HASHELP;
    AddPage(&m_ort);
    AddPage(&m_zeit);
    AddPage(&m_dateien);
}

void CSampleSheet::OnHelp() {
    static const char* const topics[] = {"Ort", "Zeit", "Dateien"};
    const int page = GetActiveIndex();
    log_.add(std::string("Hilfe Blatt ") + (page >= 0 && page < 3 ? topics[page] : "?"));
}

void CSampleSheet::OnDestroy() {
    log_.add("letzte Seite " + std::to_string(GetActiveIndex()));
}

}  // namespace ui::sample
