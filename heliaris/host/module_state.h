#pragma once

#include "command_table.h"
#include "doc_command_map.h"
#include "platform/cad/api/acrx.h"
#include "platform/ui/afx.h"
#include "resource_switch.h"

namespace heliaris::host {

// What the module keeps for its lifetime: its dialog resources with the resource switch, and the
// per-drawing command records. Built when the module is loaded, torn down when it is unloaded.
struct ModuleState {
    ui::ResourceModule resources{"Heliaris15.arx"};
    ResourceSwitch resourceSwitch{&resources};
    DocCommandMap commands;
};

// The state of this module (made on first use; the module's entry makes it at load time).
ModuleState& moduleState();

// The host's messages, as the module's acrxEntryPoint receives them.
AcRx::AppRetCode handleMessage(CommandDispatch& dispatch, AcRx::AppMsgCode msg, void* appId);

}  // namespace heliaris::host
