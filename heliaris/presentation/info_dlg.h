#pragma once

#include <vector>

#include "heliaris/host/resource_switch.h"
#include "info_texts.h"
#include "platform/cad/api/arx.h"
#include "platform/ui/afx.h"

// The surface information dialog: the figures of one balanced surface, the way on to the next
// surface, hatching the surface and the report file.
namespace heliaris::presentation {

enum : int {
    IDD_FLAECHENINFO = 169,
    IDC_INFO_AZIMUT = 1149,
    IDC_INFO_NEIGUNG = 1151,
    IDC_INFO_FLAECHE = 1153,
    IDC_INFO_X = 1167,
    IDC_INFO_Y = 1168,
    IDC_INFO_Z = 1169,
    IDC_INFO_TRUEBUNG = 1172,
    IDC_INFO_WOLKEN = 1174,
    IDC_INFO_WOLKEN_HINWEIS = 1213,
    IDC_INFO_MAXIMUM = 1155,
    IDC_INFO_DIREKT = 1157,
    IDC_INFO_DIFFUS = 1159,
    IDC_INFO_MITTEL = 1164,
    IDC_INFO_SONNE1 = 1175,
    IDC_INFO_SONNE2 = 1176,
    IDC_INFO_SONNE3 = 1177,
    IDC_INFO_SONNE_MITTEL = 1166,
    IDC_INFO_BEURTEILUNG = 1178,
    IDC_INFO_KENNUNG = 1192,
    IDC_INFO_UEBER_KENNUNG = 1230,
    IDC_INFO_DRAUFSICHT = 1232,
    IDC_INFO_BEIBEHALTEN = 1233,
    IDC_INFO_NAECHSTE = 2,
    IDC_INFO_HILFE = 3,
    IDC_INFO_AUSGABE = 4,
    IDC_INFO_ZEIGEN = 5,
    IDC_INFO_SCHRAFFIEREN = 6,
};

class CFlaecheninfoDlg : public CDialog {
  public:
    CFlaecheninfoDlg();

    SurfaceInfoTexts m_texts;
    CString m_kennung;
    int m_ueberKennung = 0;
    std::vector<AcDbObjectId> foundRegions;
    bool analysed = false;

    BOOL OnInitDialog() override;
    void OnHelp() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnNaechste();
    void OnZeigen();
    void OnAusgabe();
    void OnSchraffieren();
    void OnUeberKennung();
    void OnChangeKennung();
};

// Hatches every region of the list solid in its own colour on the balance layer, in the plane of
// the first region; the user's UCS and the UCS icon are put back.
void hatchSurface(const std::vector<AcDbObjectId>& regions);

// The analysis of a surface, by picking it or by the identifier in the dialog's edit, and the
// dialog; goes on with the next surface until the dialog is closed.
void showSurfaceInfo(bool byIdentifier, ui::ResourceModule& moduleResources);

// The module's one information dialog.
CFlaecheninfoDlg& surfaceInfoDialog();

}  // namespace heliaris::presentation
