#pragma once

#include <string>

#include "heliaris/settings/location_list.h"
#include "platform/ui/afx.h"

// The page "Ortsangaben" of the settings sheet (index 0): the place of the balance picked from the
// list of known places ("Ortsdaten.dat"), the upkeep of that list (new, change, delete), and
// coordinates as a positive number of degrees with a sense. Choosing a place applies it at once:
// the location goes to the user INI file and, as a provisional record, to the drawing, and the
// list file is rewritten.
namespace heliaris::dialogs {

enum : int {
    IDC_ORT_LISTE = 1201,
    IDC_ORT_NAME = 1202,
    IDC_ORT_LAENGE = 1203,
    IDC_ORT_LAENGE_SINN = 1204,
    IDC_ORT_BREITE = 1205,
    IDC_ORT_BREITE_SINN = 1206,
    IDC_ORT_SPEICHERN = 1207,
    IDC_ORT_VERWERFEN = 1208,
    IDC_ORT_NEU = 1210,
    IDC_ORT_AENDERN = 1211,
    IDC_ORT_LOESCHEN = 1212,
};

// The text of a coordinate field as it is saved: the first "," or "." becomes ".", and the text
// ends before any further "," or "." ("12,5" gives "12.5", "12.5.3" gives "12.5").
CString normaliseCoordinate(const CString& text);

class COrtPage : public CPropertyPage {
  public:
    COrtPage();

    CString m_listSelection;  // the text of the selected list entry
    CString m_ortName;
    double m_laengeShown = 0.0;  // 0 to 180
    int m_laengeSinn = 0;        // 0 east, 1 west
    double m_breiteShown = 0.0;  // 0 to 90
    int m_breiteSinn = 0;        // 0 north, 1 south
    double m_laenge = 0.0;       // signed: west negative
    double m_breite = 0.0;       // signed: south negative

    const Ortsliste& lines() const { return lines_; }
    const std::string& listPath() const { return listPath_; }

    BOOL OnInitDialog() override;
    // Stores the provisional location record, saves the list file and writes "Ortsdaten".
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    void OnSelchangeListe();
    void OnNeu();
    void OnAendern();
    void OnVerwerfen();
    void OnSpeichern();
    void OnLoeschen();

    // Browsing: the list and its buttons; editing: the fields, "&Speichern" and "&Verwerfen".
    void setEditing(bool editing);
    // Shows a signed value as its absolute value with the sense.
    void setSigned(double laenge, double breite);
    // The signed values from the values shown and their senses.
    void takeSigned();
    CListBox* list() const;

    Ortsliste lines_;
    std::string listPath_;
    bool editNew_ = false;
};

}  // namespace heliaris::dialogs
