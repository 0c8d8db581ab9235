#pragma once

#include <string>
#include <vector>

#include "platform/ui/afx.h"

// Sample dialogs of the framework, written as the module writes its own: a template, members
// exchanged in DoDataExchange, handlers registered in the constructor.
namespace ui::sample {

// The sample templates (resources/ui/sample.dlg, compiled into the program).
ResourceModule loadResources();

// What the sample dialogs did, for the tests and the demo to show.
struct EventLog {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
};

enum : int {
    IDD_BEISPIEL = 900,
    IDC_LAENGE = 1002,
    IDC_LAENGE_SPIN = 1003,
    IDC_BREITE = 1004,
    IDC_NAME = 1005,
    IDC_X = 1006,
    IDC_DATEI = 1007,
    IDC_BEMERKUNG = 1008,
    IDC_ALS_BLOCK = 1009,
    IDC_SATTELDACH = 1010,
    IDC_PULTDACH = 1011,
    IDC_FIRST_RECHTS = 1012,
    IDC_FIRST_LINKS = 1013,
    IDC_FARBE = 1014,
    IDC_LAYER = 1015,
    IDC_SUCHEN = 1016,
    IDC_ORTE = 1017,
    IDC_BEGINN = 1018,
    IDC_BEGINN_TEXT = 1020,
    IDC_NOTIZ = 1021,
    IDC_DATEI_WAEHLEN = 1022,
    IDC_LOESCHEN = 1023,
    IDC_ANWENDEN = 1024,
    IDC_UHRZEIT_PLATZ = 1025,
    IDC_UHRZEIT = 1027,
    IDC_HILFE = 3,
};

class CBeispielDlg : public CDialog {
  public:
    explicit CBeispielDlg(EventLog& log);

    // Members exchanged with the controls; they keep their values between showings.
    int m_laenge = 10;
    double m_breite = 6.0;
    CString m_name = "Haus";
    CString m_x = "0";
    CString m_datei;
    CString m_bemerkung;
    int m_alsBlock = BST_CHECKED;
    int m_dachform = 0;  // 0 Satteldach, 1 Pultdach
    int m_firstSeite = 0;
    int m_farbe = 0;
    CString m_layer = "Bilanzen";
    CString m_ort = "Ber";
    CTime m_beginn{1999, 6, 21, 0, 0, 0};
    CTime m_uhrzeit{1999, 6, 21, 12, 0, 0};

    BOOL OnInitDialog() override;
    void OnHelp() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSatteldach();
    void OnPultdach();
    void OnChangeSuchen();
    void OnDateiWaehlen();
    void OnLoeschen();
    void OnAnwenden();
    void OnChangeBeginn();
    void OnAlsBlock();
    void enableFirstSeite();

    EventLog& log_;
    CComboBox m_cbLayer;
    CListBox m_lbOrte;
    CDateTimeCtrl m_dtUhrzeit;
};

}  // namespace ui::sample
