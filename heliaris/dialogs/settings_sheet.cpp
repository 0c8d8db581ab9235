#include "settings_sheet.h"

#include <string>

#include "heliaris/host/module_state.h"
#include "heliaris/host/problem_box.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/ini_file.h"
#include "page_ini.h"
#include "platform/ui/frontend.h"

namespace ui::embedded {
extern const char* const ortTemplates;
extern const char* const zeitTemplates;
extern const char* const wetterTemplates;
extern const char* const dateienTemplates;
}  // namespace ui::embedded

namespace heliaris::dialogs {

namespace {

CEinstellenSheet*& currentSheetSlot() {
    static CEinstellenSheet* sheet = nullptr;  // the one sheet open in the module, if any
    return sheet;
}

}  // namespace

CEinstellenSheet* currentSheet() {
    return currentSheetSlot();
}

CEinstellenSheet::CEinstellenSheet(CWnd* parent) : CPropertySheet(kSheetCaption, parent) {
    m_psh.dwFlags |= PSH_HASHELP;
    AddPage(&m_ortPage);
    AddPage(&m_zeitPage);
    AddPage(&m_wetterPage);
    AddPage(&m_dateienPage);
    currentSheetSlot() = this;
}

CEinstellenSheet::~CEinstellenSheet() {
    if (currentSheetSlot() == this)
        currentSheetSlot() = nullptr;
}

const char* CEinstellenSheet::helpTopic(int pageIndex) {
    static constexpr const char* topics[kPageCount] = {"Ort", "Zeit", "Wetter", "Dateien"};
    return pageIndex >= 0 && pageIndex < kPageCount ? topics[pageIndex] : "";
}

INT_PTR CEinstellenSheet::DoModal() {
    int last = IniFile(userIni()).ReadInt("Initialisierung", "LastPage");
    if (last < 0 || last >= kPageCount)
        last = 0;
    SetActivePage(last);
    return CPropertySheet::DoModal();
}

void CEinstellenSheet::OnHelp() {
    if (const char* topic = helpTopic(GetActiveIndex()); *topic)
        services::showHelp(topic);
}

void CEinstellenSheet::OnDestroy() {
    IniFile ini(userIni(), host::showProblemBox);
    ini.WriteInt("Initialisierung", "LastPage", GetActiveIndex());
}

bool addSettingsTemplates(ui::ResourceModule& resources) {
    struct PageTemplate {
        int id;
        const char* text;
        const char* source;
    };
    const PageTemplate pages[] = {
        {IDD_EINSTELLEN_ORT, ui::embedded::ortTemplates, "ort.dlg"},
        {IDD_EINSTELLEN_ZEIT, ui::embedded::zeitTemplates, "zeit.dlg"},
        {IDD_EINSTELLEN_WETTER, ui::embedded::wetterTemplates, "wetter.dlg"},
        {IDD_EINSTELLEN_DATEIEN, ui::embedded::dateienTemplates, "dateien.dlg"},
    };
    for (const PageTemplate& page : pages) {
        if (resources.find(page.id))
            continue;
        std::string error;
        if (!resources.addText(page.text, page.source, error)) {
            ui::frontEnd().note(error);
            return false;
        }
    }
    return true;
}

void runSettingsSheet(CWnd* parent, ui::ResourceModule& moduleResources) {
    if (!addSettingsTemplates(moduleResources))
        return;
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(&moduleResources);
    {
        CEinstellenSheet sheet(parent);
        sheet.DoModal();
    }
    AfxSetResourceHandle(saved);
}

void runSettingsSheet(CWnd* parent) {
    runSettingsSheet(parent, host::moduleState().resources);
}

}  // namespace heliaris::dialogs
