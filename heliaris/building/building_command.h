#pragma once

#include "platform/ui/resource.h"

// The building command's part: the dialog, one for the lifetime of the module.
namespace heliaris::building {

// Adds the building dialog's template to the module's resources (once).
bool addBuildingTemplates(ui::ResourceModule& resources);

// Runs the building dialog modally with the module's resources current; its values survive
// between uses.
void runBuildingDialog(ui::ResourceModule& moduleResources);

}  // namespace heliaris::building
