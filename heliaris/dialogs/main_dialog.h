#pragma once

#include <string>

#include "heliaris/presentation/darstellen_dlg.h"
#include "platform/cad/api/arx.h"
#include "platform/ui/afx.h"

// The main dialog of the balance command, "Heliaris: Sonnen- und Strahlungsbilanz": parameter
// file, the surfaces to balance, the settings sheet, the computation and the display. The dialog
// does not pick in the drawing itself: it closes with a code and the main command does the
// picking and shows it again. Its check boxes, layer choice and parameter file travel from one
// showing to the next through the user INI file; the surface list lives as long as the object.
namespace heliaris::dialogs {

enum : int {
    IDD_HELIARIS = 135,
    IDC_PARAMETERDATEI = 1000,
    IDC_NEU = 1001,
    IDC_OEFFNEN = 1002,
    IDC_SPEICHERN = 1003,
    IDC_SPEICHERN_UNTER = 1004,
    IDC_IGNORE_DWG = 1005,
    IDC_OBJEKTE_WAEHLEN = 1006,
    IDC_NACH_LAYER = 1007,
    IDC_LAYER = 1008,
    IDC_LAYER_WAEHLEN = 1009,
    IDC_OPTIONEN = 1010,
    IDC_ANSICHT = 1011,
    IDC_BERECHNEN = 1012,
    IDC_BILDSCHIRMPROTOKOLL = 1013,
    IDC_MAIN_HILFE = 3,
};

// The codes the dialog closes with.
enum MainDialogCode : int {
    kMainClose = -1,         // the command ends (also after a computation)
    kMainReopen = 0,         // show the dialog again
    kMainPickLayer = 1,      // pick an entity whose layer becomes the layer choice
    kMainSelectSurfaces = 2  // select the surfaces to balance
};

inline constexpr const char* kSelectionGoneCaption = "FEHLER: Auswahl nicht mehr vorhanden!";
inline constexpr const char* kSelectionGoneText =
    "Die ursprüngliche Datei existiert nicht mehr.\nBitte Auswahl neu wählen!";

// Adds the main dialog's template to the module's resources (once; true when it is there).
bool addMainTemplates(ui::ResourceModule& resources);

class CHeliarisDlg : public CDialog {
  public:
    // `moduleResources`: where the templates of this dialog, the settings sheet and the display
    // dialog are added; they must be the current resources while the dialog is shown.
    CHeliarisDlg(ui::ResourceModule& moduleResources, std::string resultLayer);

    // Shows the dialog once: `pickedLayer`, when not empty, is the layer choice instead of the
    // one in the INI file. After the window has closed, runs what its last button asked for (the
    // computation, the display dialog). Returns the code it closed with; kMainClose also when
    // the dialog could not be shown or the front end takes no more input.
    int run(const std::string& pickedLayer = {});

    // The surfaces chosen for the balance, appended by the main command.
    const AcDbObjectIdArray& surfaces() const { return surfaces_; }
    void addSurface(AcDbObjectId id) { surfaces_.append(id); }
    // Entities in the user's last selection set ("&Berechnen" is enabled from 1 on).
    int selectionCount() const { return selectionCount_; }
    void setSelectionCount(int count) { selectionCount_ = count; }
    // Empties the surface list and the selection count, erases the scratch entities made from
    // blocks and cleans up the balance layer.
    void emptySurfaces();

    // The object choice as the dialog last closed with it.
    bool byLayer() const { return m_nachLayer == BST_CHECKED; }
    const CString& layerName() const { return m_layer; }
    bool ignoreDrawing() const { return m_ignoreDwg == BST_CHECKED; }
    bool balancePresent() const { return balancePresent_; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnHelp() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    enum class FollowUp { None, Compute, Display };

    void OnObjekteWaehlen();
    void OnLayerWaehlen();
    void OnNachLayer();
    void OnOptionen();
    void OnAnsicht();
    void OnBerechnen();
    void OnNeu();
    void OnOeffnen();
    void OnSpeichern();
    void OnIgnoreDwg();

    // Takes the values from the controls, writes them to the user INI file and closes with the
    // code; false (the dialog stays open) when a value was refused.
    bool closeWith(int code);
    void fillLayers();
    void enableLayerChoice();
    void readIni(const std::string& pickedLayer);
    void showParameterFile(const std::string& path);
    // The computation after "&Berechnen" closed the window; true when a balance was computed.
    bool compute();

    ui::ResourceModule& resources_;
    std::string resultLayer_;
    AcDbObjectIdArray surfaces_;
    int selectionCount_ = 0;
    bool balancePresent_ = false;
    int code_ = kMainClose;
    FollowUp followUp_ = FollowUp::None;
    presentation::CBilanzDarstellenDlg display_;

    // Exchanged with the controls.
    CString m_parameterDatei;
    int m_nachLayer = BST_UNCHECKED;
    CString m_layer;
    int m_ignoreDwg = BST_UNCHECKED;
    int m_bildschirmProtokoll = BST_UNCHECKED;  // hidden, never set
    CComboBox m_cbLayer;
};

}  // namespace heliaris::dialogs
