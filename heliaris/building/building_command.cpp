#include "building_command.h"

#include <string>

#include "gebaeude_dlg.h"
#include "platform/ui/frontend.h"

namespace ui::embedded {
extern const char* const gebaeudeTemplates;
}

namespace heliaris::building {

bool addBuildingTemplates(ui::ResourceModule& resources) {
    if (resources.find(IDD_GEBAEUDE))
        return true;
    std::string error;
    if (!resources.addText(ui::embedded::gebaeudeTemplates, "gebaeude.dlg", error)) {
        ui::frontEnd().note(error);
        return false;
    }
    return true;
}

void runBuildingDialog(ui::ResourceModule& moduleResources) {
    static CGebaeudeDlg dialog;  // the module's one building dialog
    if (addBuildingTemplates(moduleResources))
        dialog.RunModal();
}

}  // namespace heliaris::building
