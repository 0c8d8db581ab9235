#pragma once

#include "platform/ui/sample/sample_dialogs.h"

namespace ui::sample {

enum : int {
    IDD_ZEIT = 910,
    IDC_MODUS = 1101,
    IDC_ZEIT_BEGINN = 1102,
    IDC_ZEIT_ENDE = 1103,
    IDC_TAGESINTERVALL = 1104,
    IDC_TAGESINTERVALL_SPIN = 1105,
    IDC_ZEIT_UHR = 1106,
    IDD_ORT = 911,
    IDC_ORTLISTE = 1201,
    IDC_ORTNAME = 1202,
    IDC_LAENGENGRAD = 1203,
    IDC_LAENGENSINN = 1204,
    IDD_DATEIEN = 912,
    IDC_PROTOKOLL = 1301,
    IDC_WIE_ZEICHNUNG = 1302,
    IDC_ORTSDATEI_WAEHLEN = 1303,
    IDC_ORTSDATEI = 1304,
};

class CSampleZeitPage : public CPropertyPage {
  public:
    explicit CSampleZeitPage(EventLog& log);
    int m_modus = 1;
    int m_tagesintervall = 1;
    CTime m_beginn{1999, 3, 1, 9, 5, 0};
    CTime m_ende{1999, 3, 31, 17, 30, 0};

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnHelp() override { log_.add("Hilfe Zeit"); }
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSelchangeModus();
    void OnChangeDatum();
    EventLog& log_;
};

class CSampleOrtPage : public CPropertyPage {
  public:
    explicit CSampleOrtPage(EventLog& log);
    CString m_ort = "Halle";
    double m_laenge = 0.0;
    int m_sinn = 0;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnHelp() override { log_.add("Hilfe Ort"); }
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSelchangeListe();
    EventLog& log_;
};

class CSampleDateienPage : public CPropertyPage {
  public:
    explicit CSampleDateienPage(EventLog& log);
    int m_protokoll = 0;
    int m_wieZeichnung = 1;
    CString m_ortsdatei;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnProtokoll();
    void OnOrtsdateiWaehlen();
    EventLog& log_;
};

// The settings sheet of the samples: three pages, help on the active page's topic.
class CSampleSheet : public CPropertySheet {
  public:
    explicit CSampleSheet(EventLog& log);
    CSampleZeitPage m_zeit;
    CSampleOrtPage m_ort;
    CSampleDateienPage m_dateien;

    void OnHelp() override;
    void OnDestroy() override;

  private:
    EventLog& log_;
};

}  // namespace ui::sample
