#pragma once

#include "heliaris/host/resource_switch.h"
#include "platform/ui/resource.h"

// The display command's part: the display dialog, one for the lifetime of the module.
namespace heliaris::presentation {

// Adds the display dialog's template to the module's resources (once).
bool addDisplayTemplates(ui::ResourceModule& resources);

// Shows the display dialog for the current drawing: "Keine Bilanz in dieser Zeichnung!" without
// balance regions, no dialog without a stored view (XREC_ANSICHT). Undo recording, the user's UCS
// and the UCS icon are put back afterwards.
void showBalance(ui::ResourceModule& moduleResources, const host::ResourceSwitch& resources);

}  // namespace heliaris::presentation
