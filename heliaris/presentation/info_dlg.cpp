#include "info_dlg.h"

#include "balance_regions.h"
#include "display.h"
#include "hatch.h"
#include "heliaris/host/command_env.h"
#include "heliaris/host/sysvars.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/record_lists.h"
#include "info_analysis.h"
#include "platform/ui/frontend.h"
#include "report.h"

namespace heliaris::presentation {

namespace {

constexpr const char* kHatchUcs = "SchraffurBKS_InfoDlg";

}  // namespace

CFlaecheninfoDlg::CFlaecheninfoDlg() : CDialog(IDD_FLAECHENINFO) {
    onClicked(IDC_INFO_NAECHSTE, &CFlaecheninfoDlg::OnNaechste);
    onClicked(IDC_INFO_ZEIGEN, &CFlaecheninfoDlg::OnZeigen);
    onClicked(IDC_INFO_AUSGABE, &CFlaecheninfoDlg::OnAusgabe);
    onClicked(IDC_INFO_SCHRAFFIEREN, &CFlaecheninfoDlg::OnSchraffieren);
    onClicked(IDC_INFO_UEBER_KENNUNG, &CFlaecheninfoDlg::OnUeberKennung);
    onChange(IDC_INFO_KENNUNG, &CFlaecheninfoDlg::OnChangeKennung);
    onClicked(IDC_INFO_HILFE, &CFlaecheninfoDlg::OnHelp);
}

void CFlaecheninfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INFO_KENNUNG, m_kennung);
    DDX_Check(pDX, IDC_INFO_UEBER_KENNUNG, m_ueberKennung);
}

BOOL CFlaecheninfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::pair<int, const std::string*> shown[] = {
        {IDC_INFO_AZIMUT, &m_texts.azimut},
        {IDC_INFO_NEIGUNG, &m_texts.neigung},
        {IDC_INFO_FLAECHE, &m_texts.flaeche},
        {IDC_INFO_X, &m_texts.x},
        {IDC_INFO_Y, &m_texts.y},
        {IDC_INFO_Z, &m_texts.z},
        {IDC_INFO_TRUEBUNG, &m_texts.truebung},
        {IDC_INFO_WOLKEN, &m_texts.wolken},
        {IDC_INFO_WOLKEN_HINWEIS, &m_texts.wolkenHinweis},
        {IDC_INFO_MAXIMUM, &m_texts.maximum},
        {IDC_INFO_DIREKT, &m_texts.direkt},
        {IDC_INFO_DIFFUS, &m_texts.diffus},
        {IDC_INFO_MITTEL, &m_texts.mittel},
        {IDC_INFO_SONNE1, &m_texts.sonne1},
        {IDC_INFO_SONNE2, &m_texts.sonne2},
        {IDC_INFO_SONNE3, &m_texts.sonne3},
        {IDC_INFO_SONNE_MITTEL, &m_texts.sonneMittel},
        {IDC_INFO_BEURTEILUNG, &m_texts.beurteilung},
    };
    for (const auto& [id, text] : shown)
        SetDlgItemText(id, CString(*text));
    GetDlgItem(IDC_INFO_AUSGABE)->EnableWindow(analysed ? TRUE : FALSE);
    OnUeberKennung();
    OnChangeKennung();
    return TRUE;
}

void CFlaecheninfoDlg::OnUeberKennung() {
    UpdateData(TRUE);
    const BOOL on = m_ueberKennung != 0 ? TRUE : FALSE;
    GetDlgItem(IDC_INFO_ZEIGEN)->EnableWindow(on);
    GetDlgItem(IDC_INFO_KENNUNG)->EnableWindow(on);
}

void CFlaecheninfoDlg::OnChangeKennung() {
    CString text;
    GetDlgItemText(IDC_INFO_KENNUNG, text);
    const BOOL on = text.IsEmpty() ? FALSE : TRUE;
    for (const int id : {IDC_INFO_SCHRAFFIEREN, IDC_INFO_DRAUFSICHT, IDC_INFO_BEIBEHALTEN})
        GetDlgItem(id)->EnableWindow(on);
}

void CFlaecheninfoDlg::OnNaechste() {
    UpdateData(TRUE);
    EndDialog(IDC_INFO_NAECHSTE);
}

void CFlaecheninfoDlg::OnZeigen() {
    UpdateData(TRUE);
    EndDialog(IDC_INFO_ZEIGEN);
}

void CFlaecheninfoDlg::OnAusgabe() {
    UpdateData(TRUE);
    EndDialog(IDC_INFO_AUSGABE);
}

void CFlaecheninfoDlg::OnSchraffieren() {
    UpdateData(TRUE);
    hatchSurface(foundRegions);
    EndDialog(IDOK);
}

void CFlaecheninfoDlg::OnHelp() {
    services::showHelp("Info");
}

void hatchSurface(const std::vector<AcDbObjectId>& regions) {
    if (regions.empty())
        return;
    SurfaceResult first;
    AcGeVector3d normal(0, 0, 1);
    {
        AcDbEntityPointer entity(regions.front(), AcDb::kForRead);
        if (entity) {
            readSurfaceResult(first, *entity.object());
            if (const auto* region = dynamic_cast<const AcDbRegion*>(entity.object()))
                region->getNormal(normal);
        }
    }
    const int ucsIcon = host::getIntVar("UCSICON");
    if (ucsIcon > 0)
        host::setUcsIcon(0);
    if (const AcResBufPtr saved{acdbTblSearch("UCS", kHatchUcs, 0)})
        host::deleteUcs(kHatchUcs);
    host::saveUcs(kHatchUcs);
    const ads_point origin = {first.referenz.x, first.referenz.y, first.referenz.z};
    const ads_point onZ = {first.referenz.x + normal.x, first.referenz.y + normal.y,
                           first.referenz.z + normal.z};
    host::ucsByZAxis(origin, onZ);
    for (const AcDbObjectId id : regions) {
        int colour = 256;
        {
            AcDbEntityPointer entity(id, AcDb::kForRead);
            if (entity)
                colour = entity->colorIndex();
        }
        AcDbObjectId hatch;
        hatchSolid(hatch, id, colour, 0.0, 0.0, "SOLID", kBilanzLayer);
    }
    host::restoreUcs(kHatchUcs);
    host::deleteUcs(kHatchUcs);
    if (ucsIcon > 0)
        host::setUcsIcon(ucsIcon);
}

CFlaecheninfoDlg& surfaceInfoDialog() {
    static CFlaecheninfoDlg dialog;  // the module's one information dialog
    return dialog;
}

void showSurfaceInfo(bool byIdentifier, ui::ResourceModule& moduleResources) {
    static CErgebnisDateiDlg report;  // the module's one report dialog
    CFlaecheninfoDlg& dialog = surfaceInfoDialog();
    if (!addInfoTemplates(moduleResources))
        return;
    bool byKennung = byIdentifier;
    for (;;) {
        clearBalanceDisplay();
        dialog.foundRegions.clear();
        std::string kennung;
        if (!byKennung) {
            AcDbEntity* picked = services::pickEntity(AcDb::kForRead);
            if (!picked)
                return;
            kennung = surfaceIdentifier(*picked);
            picked->close();
            dialog.m_kennung = CString(kennung);
        } else {
            kennung = dialog.m_kennung.GetUtf8();
        }
        SurfaceAnalysis analysis;
        if (!analyseSurface(kennung, analysis)) {
            AfxMessageBox("Keine Bilanzierungsdaten an diesem Element!", MB_ICONEXCLAMATION);
            return;
        }
        WetterEinstellungen wetter;
        BilanzMaxwerte max;
        resbuf* list = nullptr;
        if (readXrecord(list, kRecEinstellungen)) {
            wetter = wetterFromList(list);
            acutRelRb(list);
        }
        list = nullptr;
        if (readXrecord(list, kRecMaxwerte)) {
            max = maxwerteFromList(list);
            acutRelRb(list);
        }
        dialog.m_texts = infoTexts(kennung, analysis, wetter, max.Sonne, max.Tage);
        dialog.foundRegions = analysis.regions;
        dialog.analysed = true;
        INT_PTR code = IDOK;
        for (;;) {
            code = dialog.DoModal();
            if (code != IDC_INFO_AUSGABE)
                break;
            const ReportOutcome outcome = writeSurfaceReport(report, dialog.m_texts);
            if (outcome == ReportOutcome::Failed)
                return;
            if (outcome == ReportOutcome::Written)
                dialog.analysed = false;
        }
        if (code == IDC_INFO_NAECHSTE && ui::frontEnd().acceptsInput())
            byKennung = false;
        else if (code == IDC_INFO_ZEIGEN)
            byKennung = true;
        else
            return;
    }
}

}  // namespace heliaris::presentation
