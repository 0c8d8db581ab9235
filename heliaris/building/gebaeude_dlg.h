#pragma once

#include "gebaeude_ini.h"
#include "platform/ui/afx.h"

// The building dialog: values of a simple house, "&Anwenden" makes it in the drawing and the
// dialog stays open for the next one; "&Punkt wählen >>" closes it for a point pick on the
// command line and shows it again.
namespace heliaris::building {

enum : int {
    IDD_GEBAEUDE = 158,
    IDC_GEB_HILFE = 3,
    IDC_GEB_BREITE = 1085,
    IDC_GEB_TRAUF = 1086,
    IDC_GEB_LAENGE = 1087,
    IDC_GEB_FIRST = 1088,
    IDC_GEB_AZIMUT = 1089,
    IDC_GEB_SATTELDACH = 1090,
    IDC_GEB_PULTDACH = 1091,
    IDC_GEB_X = 1092,
    IDC_GEB_FIRST_RECHTS = 1093,
    IDC_GEB_FIRST_LINKS = 1094,
    IDC_GEB_Y = 1095,
    IDC_GEB_Z = 1097,
    IDC_GEB_PUNKT = 1187,
    IDC_GEB_ANWENDEN = 1188,
    IDC_GEB_ALS_BLOCK = 1189,
};

// What DoModal gives when the dialog closed for the point pick.
inline constexpr int kPunktWaehlen = IDC_GEB_PUNKT;

inline constexpr const char* kKeinGebaeude =
    "Mit diesen Angaben kann kein Gebäude erstellt werden.\nÜberprüfen Sie die Angaben.";

class CGebaeudeDlg : public CDialog {
  public:
    CGebaeudeDlg();

    // Shows the dialog until it is closed; a point pick in between shows it again. Gives the
    // code that closed it.
    INT_PTR RunModal();

    GebaeudeWerte werte() const;

    // Exchanged with the controls.
    double m_laenge = 0.0;
    double m_breite = 0.0;
    double m_azimut = 0.0;
    int m_dachform = 0;    // radio index: 0 Satteldach, 1 Pultdach
    int m_firstSeite = 0;  // radio index: 0 "First rechts", 1 "First links"
    double m_traufe = 0.0;
    double m_first = 0.0;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    int m_alsBlock = BST_CHECKED;

    BOOL OnInitDialog() override;
    void OnHelp() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSatteldach();
    void OnPultdach();
    void OnPunktWaehlen();
    void OnAnwenden();
    void enableFirstSeite();
    void setWerte(const GebaeudeWerte& w);
    // Writes the members to the INI file.
    void storeValues() const;
    void pickPoint();

    bool reopenAfterPick_ = false;
};

}  // namespace heliaris::building
