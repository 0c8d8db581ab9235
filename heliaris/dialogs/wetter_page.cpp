#include "wetter_page.h"

#include "heliaris/host/problem_box.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/settings_ini.h"
#include "page_ids.h"
#include "page_ini.h"

namespace heliaris::dialogs {

CWetterPage::CWetterPage() : CPropertyPage(IDD_EINSTELLEN_WETTER) {
    onSelChange(IDC_WETTER_TRUEBUNG, &CWetterPage::OnSelchangeTruebung);
    onSelChange(IDC_WETTER_WOLKEN, &CWetterPage::OnSelchangeWolken);
    onClicked(IDC_WETTER_WOLKEN_SONNE, &CWetterPage::OnWolkenBeiSonne);
}

void CWetterPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // The two lists are taken over by their selection handlers; only shown from here.
    if (!pDX->m_bSaveAndValidate) {
        int tf = m_PosTF;
        int wolken = m_Wolken;
        DDX_CBIndex(pDX, IDC_WETTER_TRUEBUNG, tf);
        DDX_CBIndex(pDX, IDC_WETTER_WOLKEN, wolken);
    }
    DDX_Check(pDX, IDC_WETTER_WOLKEN_SONNE, m_WolkenBeiSonne);
}

BOOL CWetterPage::OnInitDialog() {
    {
        const IniFile ini(userIni());
        const WetterEinstellungen w = loadWetter(ini, readObjektwahl(ini).IgnoreDWG);
        m_Truebungsfaktor = w.Truebungsfaktor;
        m_PosTF = w.PosTF;
        m_Wolken = static_cast<std::int16_t>(w.Wolken);
        m_WolkenBeiSonne = w.WolkenBeiSonne ? BST_CHECKED : BST_UNCHECKED;
    }
    return CPropertyPage::OnInitDialog();
}

void CWetterPage::OnSelchangeTruebung() {
    const int pos = static_cast<CComboBox*>(GetDlgItem(IDC_WETTER_TRUEBUNG))->GetCurSel();
    if (pos < 0 || pos >= kTruebungCount)
        return;
    m_PosTF = static_cast<std::int16_t>(pos);
    m_Truebungsfaktor = truebungsListe()[static_cast<std::size_t>(pos)].faktor;
    SetModified();
}

void CWetterPage::OnSelchangeWolken() {
    const int pos = static_cast<CComboBox*>(GetDlgItem(IDC_WETTER_WOLKEN))->GetCurSel();
    if (pos < 0 || pos >= kWolkenCount)
        return;
    m_Wolken = static_cast<std::int16_t>(pos);
    SetModified();
}

void CWetterPage::OnWolkenBeiSonne() {
    SetModified();
}

BOOL CWetterPage::OnApply() {
    if (!UpdateData(TRUE))
        return FALSE;
    const bool wolkenBeiSonne = m_WolkenBeiSonne == BST_CHECKED;
    storeEinstellungen(m_Truebungsfaktor, m_PosTF, m_Wolken, wolkenBeiSonne, true);
    IniFile ini(userIni(), host::showProblemBox);
    writeWetter(ini, WetterEinstellungen{m_Truebungsfaktor, m_PosTF, m_Wolken, wolkenBeiSonne});
    return TRUE;
}

}  // namespace heliaris::dialogs
