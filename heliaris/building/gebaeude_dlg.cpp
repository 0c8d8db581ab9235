#include "gebaeude_dlg.h"

#include "face_maker.h"
#include "heliaris/host/command_env.h"
#include "heliaris/host/problem_box.h"
#include "heliaris/services/get_brax.h"

namespace heliaris::building {

namespace {

std::string programIniFile() {
    return services::userIniFile("Heliaris.ini");
}

}  // namespace

CGebaeudeDlg::CGebaeudeDlg() : CDialog(IDD_GEBAEUDE) {
    onClicked(IDC_GEB_SATTELDACH, &CGebaeudeDlg::OnSatteldach);
    onClicked(IDC_GEB_PULTDACH, &CGebaeudeDlg::OnPultdach);
    onClicked(IDC_GEB_PUNKT, &CGebaeudeDlg::OnPunktWaehlen);
    onClicked(IDC_GEB_ANWENDEN, &CGebaeudeDlg::OnAnwenden);
    onClicked(IDC_GEB_HILFE, &CGebaeudeDlg::OnHelp);
}

void CGebaeudeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GEB_LAENGE, m_laenge);
    DDX_Text(pDX, IDC_GEB_BREITE, m_breite);
    DDX_Text(pDX, IDC_GEB_AZIMUT, m_azimut);
    DDX_Radio(pDX, IDC_GEB_SATTELDACH, m_dachform);
    DDX_Radio(pDX, IDC_GEB_FIRST_RECHTS, m_firstSeite);
    DDX_Text(pDX, IDC_GEB_TRAUF, m_traufe);
    DDX_Text(pDX, IDC_GEB_FIRST, m_first);
    DDX_Text(pDX, IDC_GEB_X, m_x);
    DDX_Text(pDX, IDC_GEB_Y, m_y);
    DDX_Text(pDX, IDC_GEB_Z, m_z);
    DDX_Check(pDX, IDC_GEB_ALS_BLOCK, m_alsBlock);
}

GebaeudeWerte CGebaeudeDlg::werte() const {
    GebaeudeWerte w;
    Gebaeude& g = w.gebaeude;
    g.laenge = m_laenge;
    g.breite = m_breite;
    g.azimut = m_azimut;
    g.dachform = m_dachform == 1 ? Dachform::Pultdach : Dachform::Satteldach;
    g.firstSeite = m_firstSeite == 1 ? FirstSeite::Links : FirstSeite::Rechts;
    g.traufe = m_traufe;
    g.first = m_first;
    g.einfuegepunkt = AcGePoint3d(m_x, m_y, m_z);
    w.alsBlock = m_alsBlock == BST_CHECKED;
    return w;
}

void CGebaeudeDlg::setWerte(const GebaeudeWerte& w) {
    const Gebaeude& g = w.gebaeude;
    m_laenge = g.laenge;
    m_breite = g.breite;
    m_azimut = g.azimut;
    m_dachform = g.dachform == Dachform::Pultdach ? 1 : 0;
    m_firstSeite = g.firstSeite == FirstSeite::Links ? 1 : 0;
    m_traufe = g.traufe;
    m_first = g.first;
    m_x = g.einfuegepunkt.x;
    m_y = g.einfuegepunkt.y;
    m_z = g.einfuegepunkt.z;
    m_alsBlock = w.alsBlock ? BST_CHECKED : BST_UNCHECKED;
}

void CGebaeudeDlg::storeValues() const {
    IniFile ini(programIniFile(), host::showProblemBox);
    writeGebaeudeWerte(ini, werte());
}

BOOL CGebaeudeDlg::OnInitDialog() {
    // After a point pick the members already hold the values (with the new point); reading the
    // INI file again would lose the point when the file could not be written.
    if (!reopenAfterPick_) {
        const IniFile ini(programIniFile());
        setWerte(readGebaeudeWerte(ini, werte()));
    }
    reopenAfterPick_ = false;
    CDialog::OnInitDialog();
    enableFirstSeite();
    return TRUE;
}

INT_PTR CGebaeudeDlg::RunModal() {
    for (;;) {
        const INT_PTR code = DoModal();
        if (code != kPunktWaehlen)
            return code;
        pickPoint();
    }
}

void CGebaeudeDlg::pickPoint() {
    ads_point picked = {0.0, 0.0, 0.0};
    if (acedGetPoint(nullptr, "\nEinfügepunkt wählen:", picked) == RTNORM) {
        // The house is built in world coordinates; the pick comes in the current UCS.
        resbuf from{};
        from.restype = RTSHORT;
        from.resval.rint = 1;
        resbuf to{};
        to.restype = RTSHORT;
        to.resval.rint = 0;
        ads_point world = {picked[0], picked[1], picked[2]};
        if (acedTrans(picked, &from, &to, 0, world) != RTNORM)
            acdbPointSet(picked, world);
        m_x = world[0];
        m_y = world[1];
        m_z = world[2];
    }
    // No point (Enter or Esc): the previous X, Y and Z stay.
    storeValues();
    reopenAfterPick_ = true;
}

void CGebaeudeDlg::enableFirstSeite() {
    const BOOL pult = IsDlgButtonChecked(IDC_GEB_PULTDACH) == BST_CHECKED;
    GetDlgItem(IDC_GEB_FIRST_RECHTS)->EnableWindow(pult);
    GetDlgItem(IDC_GEB_FIRST_LINKS)->EnableWindow(pult);
}

void CGebaeudeDlg::OnSatteldach() {
    enableFirstSeite();
}

void CGebaeudeDlg::OnPultdach() {
    enableFirstSeite();
}

void CGebaeudeDlg::OnPunktWaehlen() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(kPunktWaehlen);
}

void CGebaeudeDlg::OnAnwenden() {
    if (!UpdateData(TRUE))
        return;
    storeValues();
    host::ucsToWorld();
    const GebaeudeWerte w = werte();
    if (!isBuildable(w.gebaeude)) {
        AfxMessageBox(kKeinGebaeude, MB_ICONEXCLAMATION);
        return;
    }
    makeBuilding(w.gebaeude, w.alsBlock);
}

void CGebaeudeDlg::OnHelp() {
    services::showHelp("Gebaeude");
}

}  // namespace heliaris::building
