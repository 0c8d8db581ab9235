#include "main_dialog.h"

#include <utility>

#include "balance_run.h"
#include "heliaris/geometry/cleanup.h"
#include "heliaris/host/problem_box.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/parameter_file.h"
#include "main_display.h"
#include "parameter_dialogs.h"
#include "platform/ui/frontend.h"
#include "settings_sheet.h"

namespace ui::embedded {
extern const char* const mainTemplates;
}

namespace heliaris::dialogs {

namespace {

constexpr const char* kIniName = "Heliaris.ini";
constexpr const char* kObjektwahl = "Objektwahl";
constexpr const char* kInitialisierung = "Initialisierung";

std::string userIniPath() {
    return services::userIniFile(kIniName);
}

// Whether the drawing holds a completed balance (its maxima record).
bool drawingHasBalance() {
    resbuf* list = nullptr;
    if (!readXrecord(list, kRecMaxwerte))
        return false;
    acutRelRb(list);
    return true;
}

// Whether the entity can still be opened (it may be gone since it was selected).
bool canOpen(AcDbObjectId id) {
    if (AcDbEntity* entity = services::openForRead(id)) {
        entity->close();
        return true;
    }
    return false;
}

// Erases the scratch entities made from blocks (they carry the block element's Xdata).
void eraseBlockElements() {
    const AcResBufPtr filter(acutBuildList(-3, 1001, kAppBlockelement, 0));
    services::deleteSelected(filter.get());
}

}  // namespace

bool addMainTemplates(ui::ResourceModule& resources) {
    if (resources.find(IDD_HELIARIS))
        return true;
    std::string error;
    if (!resources.addText(ui::embedded::mainTemplates, "main.dlg", error)) {
        ui::frontEnd().note(error);
        return false;
    }
    return true;
}

CHeliarisDlg::CHeliarisDlg(ui::ResourceModule& moduleResources, std::string resultLayer)
    : CDialog(IDD_HELIARIS), resources_(moduleResources), resultLayer_(std::move(resultLayer)) {
    onClicked(IDC_OBJEKTE_WAEHLEN, &CHeliarisDlg::OnObjekteWaehlen);
    onClicked(IDC_LAYER_WAEHLEN, &CHeliarisDlg::OnLayerWaehlen);
    onClicked(IDC_NACH_LAYER, &CHeliarisDlg::OnNachLayer);
    onClicked(IDC_OPTIONEN, &CHeliarisDlg::OnOptionen);
    onClicked(IDC_ANSICHT, &CHeliarisDlg::OnAnsicht);
    onClicked(IDC_BERECHNEN, &CHeliarisDlg::OnBerechnen);
    onClicked(IDC_NEU, &CHeliarisDlg::OnNeu);
    onClicked(IDC_SPEICHERN_UNTER, &CHeliarisDlg::OnNeu);
    onClicked(IDC_OEFFNEN, &CHeliarisDlg::OnOeffnen);
    onClicked(IDC_SPEICHERN, &CHeliarisDlg::OnSpeichern);
    onClicked(IDC_IGNORE_DWG, &CHeliarisDlg::OnIgnoreDwg);
    onClicked(IDC_MAIN_HILFE, &CHeliarisDlg::OnHelp);
}

void CHeliarisDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAYER, m_cbLayer);
    DDX_Text(pDX, IDC_PARAMETERDATEI, m_parameterDatei);
    DDX_Check(pDX, IDC_NACH_LAYER, m_nachLayer);
    DDX_CBStringExact(pDX, IDC_LAYER, m_layer);
    DDX_Check(pDX, IDC_IGNORE_DWG, m_ignoreDwg);
    DDX_Check(pDX, IDC_BILDSCHIRMPROTOKOLL, m_bildschirmProtokoll);
}

int CHeliarisDlg::run(const std::string& pickedLayer) {
    code_ = kMainClose;
    followUp_ = FollowUp::None;
    balancePresent_ = drawingHasBalance();
    readIni(pickedLayer);
    if (!addMainTemplates(resources_))
        return kMainClose;
    DoModal();
    switch (std::exchange(followUp_, FollowUp::None)) {
        case FollowUp::Compute:
            if (compute())
                runDisplayDialog(display_, resources_);
            break;
        case FollowUp::Display:
            runDisplayDialog(display_, resources_);
            break;
        case FollowUp::None:
            break;
    }
    return code_;
}

void CHeliarisDlg::readIni(const std::string& pickedLayer) {
    const IniFile ini(userIniPath());
    m_nachLayer = ini.ReadInt(kObjektwahl, "nachLayer") != 0 ? BST_CHECKED : BST_UNCHECKED;
    m_layer = CString::FromUtf8(ini.ReadString(kObjektwahl, "Layer"));
    m_parameterDatei = CString::FromUtf8(ini.ReadString(kObjektwahl, "Parameterdatei"));
    m_ignoreDwg = ini.ReadInt(kInitialisierung, "IgnoreDWG") != 0 ? BST_CHECKED : BST_UNCHECKED;
    if (!pickedLayer.empty())
        m_layer = CString::FromUtf8(pickedLayer);
}

BOOL CHeliarisDlg::OnInitDialog() {
    fillLayers();
    CDialog::OnInitDialog();
    enableLayerChoice();
    GetDlgItem(IDC_BERECHNEN)->EnableWindow(selectionCount_ >= 1);
    GetDlgItem(IDC_ANSICHT)->EnableWindow(balancePresent_);
    GetDlgItem(IDC_IGNORE_DWG)->EnableWindow(balancePresent_);
    return TRUE;
}

void CHeliarisDlg::fillLayers() {
    auto* layers = static_cast<CComboBox*>(GetDlgItem(IDC_LAYER));
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!layers || !db)
        return;
    layers->ResetContent();
    const AcDbObjectPointer<AcDbSymbolTable> table(db->layerTableId(), AcDb::kForRead);
    if (!table)
        return;
    for (const AcDbObjectId id : table->recordIds()) {
        const AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        if (layer)
            layers->AddString(CString::FromUtf8(layer->getName()));
    }
}

void CHeliarisDlg::enableLayerChoice() {
    const BOOL on = IsDlgButtonChecked(IDC_NACH_LAYER) == BST_CHECKED;
    GetDlgItem(IDC_LAYER)->EnableWindow(on);
    GetDlgItem(IDC_LAYER_WAEHLEN)->EnableWindow(on);
}

bool CHeliarisDlg::closeWith(int code) {
    if (!UpdateData(TRUE))
        return false;
    code_ = code;
    {
        IniFile ini(userIniPath(), host::showProblemBox);
        ini.WriteInt(kObjektwahl, "nachLayer", byLayer() ? 1 : 0);
        ini.Write(kObjektwahl, "Layer", m_layer.GetUtf8());
        ini.Write(kObjektwahl, "Parameterdatei", m_parameterDatei.GetUtf8());
        ini.WriteInt(kInitialisierung, "IgnoreDWG",
                     code == kMainSelectSurfaces ? 1 : (ignoreDrawing() ? 1 : 0));
    }
    EndDialog(IDOK);
    return true;
}

void CHeliarisDlg::OnOK() {
    // The dialog has no OK button: Enter does not close it.
}

void CHeliarisDlg::OnCancel() {
    emptySurfaces();
    code_ = kMainClose;
    EndDialog(IDCANCEL);
}

void CHeliarisDlg::emptySurfaces() {
    surfaces_.removeAll();
    selectionCount_ = 0;
    eraseBlockElements();
    geometry::cleanupBalanceLayer();
}

void CHeliarisDlg::OnObjekteWaehlen() {
    closeWith(kMainSelectSurfaces);
}

void CHeliarisDlg::OnLayerWaehlen() {
    closeWith(kMainPickLayer);
}

void CHeliarisDlg::OnNachLayer() {
    enableLayerChoice();
}

void CHeliarisDlg::OnOptionen() {
    runSettingsSheet(this, resources_);
}

void CHeliarisDlg::OnAnsicht() {
    if (closeWith(kMainReopen))
        followUp_ = FollowUp::Display;
}

void CHeliarisDlg::OnBerechnen() {
    if (closeWith(kMainClose))
        followUp_ = FollowUp::Compute;
}

bool CHeliarisDlg::compute() {
    bool computed = false;
    if (surfaces_.isEmpty() || !canOpen(surfaces_.first())) {
        ui::showMessageBox(kSelectionGoneText, kSelectionGoneCaption, MB_ICONSTOP);
    } else {
        computed = runBalance(surfaces_, m_bildschirmProtokoll == BST_CHECKED, resultLayer_.c_str(),
                              ignoreDrawing());
    }
    emptySurfaces();
    return computed;
}

void CHeliarisDlg::showParameterFile(const std::string& path) {
    m_parameterDatei = CString::FromUtf8(path);
    SetDlgItemText(IDC_PARAMETERDATEI, m_parameterDatei);
    // Kept at once: the INI file now holds this file's values, and "&Schließen" writes nothing,
    // so the next showing (and its "Spei&chern") must name this file.
    IniFile ini(userIniPath(), host::showProblemBox);
    ini.Write(kObjektwahl, "Parameterdatei", m_parameterDatei.GetUtf8());
}

void CHeliarisDlg::OnNeu() {
    if (const auto path = saveParameterFileAs(userIniPath()))
        showParameterFile(*path);
}

void CHeliarisDlg::OnOeffnen() {
    CString current;
    GetDlgItemText(IDC_PARAMETERDATEI, current);
    if (const auto path = openParameterFile(userIniPath(), current.GetUtf8()))
        showParameterFile(*path);
}

void CHeliarisDlg::OnSpeichern() {
    CString current;
    GetDlgItemText(IDC_PARAMETERDATEI, current);
    saveParameterFile(userIniPath(), current.GetUtf8(), host::showProblemBox);
}

void CHeliarisDlg::OnIgnoreDwg() {
    const bool ticked = IsDlgButtonChecked(IDC_IGNORE_DWG) == BST_CHECKED;
    const std::string ini = userIniPath();
    if (ticked) {
        CString current;
        GetDlgItemText(IDC_PARAMETERDATEI, current);
        loadParameterFile(ini, current.GetUtf8(), host::showProblemBox);
    }
    IniFile file(ini, host::showProblemBox);
    file.WriteInt(kInitialisierung, "IgnoreDWG", ticked ? 1 : 0);
}

void CHeliarisDlg::OnHelp() {
    services::showHelp("Bilanzen");
}

}  // namespace heliaris::dialogs
