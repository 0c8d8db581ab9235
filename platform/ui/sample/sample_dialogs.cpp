#include "platform/ui/sample/sample_dialogs.h"

#include "platform/ui/frontend.h"

namespace ui::embedded {
extern const char* const sampleTemplates;
}

namespace ui::sample {

ResourceModule loadResources() {
    ResourceModule module("Beispiel");
    std::string error;
    if (!module.addText(embedded::sampleTemplates, "sample.dlg", error))
        frontEnd().note(error);
    return module;
}

CBeispielDlg::CBeispielDlg(EventLog& log) : CDialog(IDD_BEISPIEL), log_(log) {
    onClicked(IDC_SATTELDACH, &CBeispielDlg::OnSatteldach);
    onClicked(IDC_PULTDACH, &CBeispielDlg::OnPultdach);
    onClicked(IDC_ALS_BLOCK, &CBeispielDlg::OnAlsBlock);
    onChange(IDC_SUCHEN, &CBeispielDlg::OnChangeSuchen);
    onClicked(IDC_DATEI_WAEHLEN, &CBeispielDlg::OnDateiWaehlen);
    onClicked(IDC_LOESCHEN, &CBeispielDlg::OnLoeschen);
    onClicked(IDC_ANWENDEN, &CBeispielDlg::OnAnwenden);
    onClicked(IDC_HILFE, &CBeispielDlg::OnHelp);
    onDateTimeChange(IDC_BEGINN, &CBeispielDlg::OnChangeBeginn);
}

void CBeispielDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAYER, m_cbLayer);
    DDX_Control(pDX, IDC_ORTE, m_lbOrte);
    DDX_Text(pDX, IDC_LAENGE, m_laenge);
    DDV_MinMaxInt(pDX, m_laenge, 1, 100);
    DDX_Text(pDX, IDC_BREITE, m_breite);
    DDV_MinMaxDouble(pDX, m_breite, 0.5, 50.0);
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 10);
    DDX_Text(pDX, IDC_X, m_x);
    DDX_Text(pDX, IDC_DATEI, m_datei);
    DDX_Text(pDX, IDC_BEMERKUNG, m_bemerkung);
    DDX_Check(pDX, IDC_ALS_BLOCK, m_alsBlock);
    DDX_Radio(pDX, IDC_SATTELDACH, m_dachform);
    DDX_Radio(pDX, IDC_FIRST_RECHTS, m_firstSeite);
    DDX_CBIndex(pDX, IDC_FARBE, m_farbe);
    DDX_CBString(pDX, IDC_LAYER, m_layer);
    DDX_LBString(pDX, IDC_ORTE, m_ort);
    DDX_DateTimeCtrl(pDX, IDC_BEGINN, m_beginn);
    DDX_DateTimeCtrl(pDX, IDC_UHRZEIT, m_uhrzeit);
}

BOOL CBeispielDlg::OnInitDialog() {
    // The time picker takes the place of its hidden placeholder, as pickers made at run time do.
    CRect rect;
    GetDlgItem(IDC_UHRZEIT_PLATZ)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_dtUhrzeit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT, rect, this,
                       IDC_UHRZEIT);
    m_dtUhrzeit.SetFormat(" HH:mm");

    auto* layers = static_cast<CComboBox*>(GetDlgItem(IDC_LAYER));
    for (const char* name : {"Wand Heliaris-Geb", "Bilanzen", "0", "Dach Heliaris-Geb", "Ärger"})
        layers->AddString(name);
    auto* orte = static_cast<CListBox*>(GetDlgItem(IDC_ORTE));
    for (const char* name : {"München", "Halle-Neustadt", "Berlin", "Hamburg", "Aachen"})
        orte->AddString(name);
    CDialog::OnInitDialog();
    enableFirstSeite();
    OnAlsBlock();
    log_.add("init");
    return TRUE;
}

void CBeispielDlg::enableFirstSeite() {
    const BOOL pult = IsDlgButtonChecked(IDC_PULTDACH) == BST_CHECKED;
    GetDlgItem(IDC_FIRST_RECHTS)->EnableWindow(pult);
    GetDlgItem(IDC_FIRST_LINKS)->EnableWindow(pult);
}

void CBeispielDlg::OnSatteldach() {
    enableFirstSeite();
}
void CBeispielDlg::OnPultdach() {
    enableFirstSeite();
}

void CBeispielDlg::OnAlsBlock() {
    GetDlgItem(IDC_NOTIZ)->EnableWindow(IsDlgButtonChecked(IDC_ALS_BLOCK) == BST_CHECKED);
}

void CBeispielDlg::OnChangeSuchen() {
    CString prefix;
    GetDlgItemText(IDC_SUCHEN, prefix);
    if (!prefix.IsEmpty())
        m_lbOrte.SetCurSel(m_lbOrte.FindString(-1, prefix));
}

void CBeispielDlg::OnDateiWaehlen() {
    CFileDialog dlg(TRUE, "*.*", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Datendateien (*.dat)|*.dat|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||",
                    this);
    if (dlg.DoModal() == IDOK && !dlg.GetPathName().IsEmpty())
        SetDlgItemText(IDC_DATEI, dlg.GetPathName());
}

void CBeispielDlg::OnLoeschen() {
    const int sel = m_lbOrte.GetCurSel();
    if (sel < 0) {
        AfxMessageBox("Bitte einen Ort wählen!", MB_ICONINFORMATION);
        return;
    }
    CString name;
    m_lbOrte.GetText(sel, name);
    CString question;
    question.Format("Soll der Eintrag für '%s' gelöscht werden?", name);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        m_lbOrte.DeleteString(static_cast<UINT>(sel));
        log_.add("gelöscht " + name.GetUtf8());
    }
}

void CBeispielDlg::OnAnwenden() {
    if (!UpdateData(TRUE))
        return;
    if (m_breite > m_laenge) {
        MessageBox(
            "Mit diesen Angaben kann kein Gebäude erstellt werden.\nÜberprüfen Sie die Angaben.",
            "FEHLER: Bitte Eingabedaten überprüfen!", MB_ICONSTOP);
        return;
    }
    CString done;
    done.Format("angewendet %s %d x %.1f", m_name, m_laenge, m_breite);
    log_.add(done.GetUtf8());
}

void CBeispielDlg::OnChangeBeginn() {
    CTime t;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_BEGINN))->GetTime(t);
    CString text;
    text.Format("Beginn: %02d.%02d.", t.GetDay(), t.GetMonth());
    SetDlgItemText(IDC_BEGINN_TEXT, text);
}

void CBeispielDlg::OnHelp() {
    log_.add("Hilfe Gebaeude");
}

}  // namespace ui::sample
