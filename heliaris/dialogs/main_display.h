#pragma once

#include "heliaris/presentation/darstellen_dlg.h"
#include "platform/ui/resource.h"

// The display dialog as the main dialog's "&Ansicht..." and a completed computation open it.
namespace heliaris::dialogs {

// Shows `dialog` over the view stored in the drawing (XREC_ANSICHT); nothing without one. The
// main command keeps undo recording, the user's UCS and the UCS icon for the whole command, so
// the dialog runs without an environment of its own (the display command's would drop the
// command's saved UCS). False when no dialog was shown.
bool runDisplayDialog(presentation::CBilanzDarstellenDlg& dialog,
                      ui::ResourceModule& moduleResources);

}  // namespace heliaris::dialogs
