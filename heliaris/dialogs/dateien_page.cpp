#include "dateien_page.h"

#include "heliaris/host/problem_box.h"
#include "heliaris/settings/settings_ini.h"
#include "page_controls.h"
#include "page_ids.h"
#include "page_ini.h"

namespace heliaris::dialogs {

CDateienPage::CDateienPage() : CPropertyPage(IDD_EINSTELLEN_DATEIEN) {
    onClicked(IDC_DATEIEN_ORTSDATEI_WAEHLEN, &CDateienPage::OnOrtsdateiWaehlen);
    onClicked(IDC_DATEIEN_SCHREIBEN, &CDateienPage::OnSchreiben);
    onClicked(IDC_DATEIEN_NAME_WIE_DWG, &CDateienPage::OnNameOption);
    onClicked(IDC_DATEIEN_FRAGEN, &CDateienPage::OnNameOption);
    onClicked(IDC_DATEIEN_ORDNER_WIE_DWG, &CDateienPage::OnOrdnerWieDwg);
    onClicked(IDC_DATEIEN_EIN_ORDNER, &CDateienPage::OnEinOrdner);
    onClicked(IDC_DATEIEN_PFAD_WAEHLEN, &CDateienPage::OnPfadWaehlen);
}

void CDateienPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DATEIEN_ORTSDATEI, m_Ortsdatei);
    DDX_Check(pDX, IDC_DATEIEN_SCHREIBEN, m_Schreiben);
    DDX_Check(pDX, IDC_DATEIEN_NAME_WIE_DWG, m_NameWieDwg);
    DDX_Check(pDX, IDC_DATEIEN_FRAGEN, m_Fragen);
    DDX_Radio(pDX, IDC_DATEIEN_ORDNER_WIE_DWG, m_OrdnerWieDwg);
    DDX_Text(pDX, IDC_DATEIEN_PFAD, m_Pfad);
}

BOOL CDateienPage::OnInitDialog() {
    {
        const IniFile ini(userIni());
        m_Ortsdatei = CString(ini.ReadString("Ortsdaten", "Datei"));
        const ProtokollEinstellungen p = readProtokoll(ini);
        m_Schreiben = p.Schreiben ? BST_CHECKED : BST_UNCHECKED;
        m_NameWieDwg = p.NameWieDwg ? BST_CHECKED : BST_UNCHECKED;
        m_Fragen = p.Fragen ? BST_CHECKED : BST_UNCHECKED;
        m_OrdnerWieDwg = p.OrdnerWieDwg;
        m_Pfad = CString(p.Pfad);
    }
    CPropertyPage::OnInitDialog();
    protocolRule();
    noteRule();
    return TRUE;
}

void CDateienPage::protocolRule() {
    const bool on = IsDlgButtonChecked(IDC_DATEIEN_SCHREIBEN) == BST_CHECKED;
    enableControls(*this,
                   {IDC_DATEIEN_NAME_WIE_DWG, IDC_DATEIEN_FRAGEN, IDC_DATEIEN_ORDNER_WIE_DWG,
                    IDC_DATEIEN_EIN_ORDNER},
                   on);
    const bool oneFolder = GetCheckedRadioButton(IDC_DATEIEN_ORDNER_WIE_DWG,
                                                 IDC_DATEIEN_EIN_ORDNER) == IDC_DATEIEN_EIN_ORDNER;
    enableControls(*this, {IDC_DATEIEN_PFAD_WAEHLEN}, on && oneFolder);
}

void CDateienPage::noteRule() {
    const bool fragen = IsDlgButtonChecked(IDC_DATEIEN_FRAGEN) == BST_CHECKED;
    const bool nameWieDwg = IsDlgButtonChecked(IDC_DATEIEN_NAME_WIE_DWG) == BST_CHECKED;
    enableControls(*this, {IDC_DATEIEN_HINWEIS}, !fragen && nameWieDwg);
}

void CDateienPage::OnSchreiben() {
    protocolRule();
    SetModified();
}

void CDateienPage::OnNameOption() {
    noteRule();
    SetModified();
}

void CDateienPage::OnOrdnerWieDwg() {
    m_OrdnerWieDwg = 0;
    enableControls(*this, {IDC_DATEIEN_PFAD_WAEHLEN}, false);
    SetModified();
}

void CDateienPage::OnEinOrdner() {
    m_OrdnerWieDwg = 1;
    enableControls(*this, {IDC_DATEIEN_PFAD_WAEHLEN}, true);
    SetModified();
}

void CDateienPage::OnOrtsdateiWaehlen() {
    CFileDialog dialog(TRUE, "*.*", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kOrtsdateiFilter, this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    m_Ortsdatei = dialog.GetPathName();
    SetDlgItemText(IDC_DATEIEN_ORTSDATEI, m_Ortsdatei);
    SetModified();
}

void CDateienPage::OnPfadWaehlen() {
    MessageBox("Verknüpfung fehlt noch!", "Hinweis", MB_OK | MB_ICONINFORMATION);
}

BOOL CDateienPage::OnApply() {
    if (!UpdateData(TRUE))
        return FALSE;
    IniFile ini(userIni(), host::showProblemBox);
    ini.Write("Ortsdaten", "Datei", m_Ortsdatei.GetUtf8());
    ProtokollEinstellungen p;
    p.Schreiben = m_Schreiben == BST_CHECKED;
    p.NameWieDwg = m_NameWieDwg == BST_CHECKED;
    p.Fragen = m_Fragen == BST_CHECKED;
    p.OrdnerWieDwg = m_OrdnerWieDwg;
    p.Pfad = m_Pfad.GetUtf8();
    writeProtokoll(ini, p);
    return TRUE;
}

}  // namespace heliaris::dialogs
