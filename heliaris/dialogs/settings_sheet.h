#pragma once

#include "dateien_page.h"
#include "ort_page.h"
#include "page_ids.h"
#include "platform/ui/afx.h"
#include "wetter_page.h"
#include "zeit_page.h"

// The settings sheet "Heliaris: Einstellungen" with its four pages: location (index 0), time (1),
// weather (2) and files (3). It remembers the page that was open last in the user INI file
// ("Initialisierung" / "LastPage").
namespace heliaris::dialogs {

inline constexpr const char* kSheetCaption = "Heliaris: Einstellungen";

// The sheet. It owns its pages and adds them in the order of their indices; while it exists it
// is the current sheet (currentSheet()), through which a page reaches its siblings.
class CEinstellenSheet : public CPropertySheet {
  public:
    explicit CEinstellenSheet(CWnd* parent = nullptr);
    ~CEinstellenSheet() override;
    CEinstellenSheet(const CEinstellenSheet&) = delete;
    CEinstellenSheet& operator=(const CEinstellenSheet&) = delete;

    // Opens on the page remembered in "Initialisierung" / "LastPage" (0 when it is not 0 to 3).
    INT_PTR DoModal() override;
    // The help topic of the active page.
    void OnHelp() override;
    // Writes the active page to "Initialisierung" / "LastPage".
    void OnDestroy() override;

    // The help topic of a page index ("Ort", "Zeit", "Wetter", "Dateien"); "" for another.
    static const char* helpTopic(int pageIndex);

    COrtPage m_ortPage;
    CZeitPage m_zeitPage;
    CWetterPage m_wetterPage;
    CDateienPage m_dateienPage;
};

// The sheet that exists now (the one made last), or null.
CEinstellenSheet* currentSheet();

// Adds the templates of the four pages to the module's resources (once; true when they are
// there). runSettingsSheet does this itself; callers that show pages otherwise call it first.
bool addSettingsTemplates(ui::ResourceModule& resources);

// Runs the settings sheet "Heliaris: Einstellungen" modally over `parent` with the module's
// dialog resources current (the templates are added to them first) and the previously current
// resources back afterwards; remembers the last page in the user INI file.
void runSettingsSheet(CWnd* parent, ui::ResourceModule& moduleResources);
// The same with the module's own resources (heliaris::host::moduleState().resources), for callers
// that do not hold them.
void runSettingsSheet(CWnd* parent);

}  // namespace heliaris::dialogs
