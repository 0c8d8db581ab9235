#pragma once

#include <cstdint>

#include "platform/ui/afx.h"

// The page "Wetterdaten" of the settings sheet (index 2): the air turbidity after Schüpp from a
// list of typical situations, the cloud cover in eighths, and whether the clouds also reduce the
// sunshine balance.
namespace heliaris::dialogs {

enum : int {
    IDC_WETTER_TRUEBUNG = 1402,
    IDC_WETTER_WOLKEN = 1404,
    IDC_WETTER_WOLKEN_SONNE = 1405,
};

class CWetterPage : public CPropertyPage {
  public:
    CWetterPage();

    double m_Truebungsfaktor = 0.0;  // stays as read until another list entry is picked
    std::int16_t m_PosTF = 0;
    std::int16_t m_Wolken = 0;
    int m_WolkenBeiSonne = 0;

    BOOL OnInitDialog() override;
    // Stores the provisional weather record in the drawing and writes "Wetterdialog".
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSelchangeTruebung();
    void OnSelchangeWolken();
    void OnWolkenBeiSonne();
};

}  // namespace heliaris::dialogs
