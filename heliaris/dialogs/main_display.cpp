#include "main_display.h"

#include "heliaris/presentation/show_command.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/record_lists.h"

namespace heliaris::dialogs {

bool runDisplayDialog(presentation::CBilanzDarstellenDlg& dialog,
                      ui::ResourceModule& moduleResources) {
    resbuf* list = nullptr;
    if (!readXrecord(list, kRecAnsicht))
        return false;
    const AcResBufPtr owned(list);
    dialog.setAnsicht(ansichtFromList(list));
    if (!presentation::addDisplayTemplates(moduleResources))
        return false;
    dialog.DoModal();
    return true;
}

}  // namespace heliaris::dialogs
