// The entries of the parts that are not connected yet. Each part replaces its entry here with a
// call of its own operation.
#include "connections.h"

#include "heliaris/building/building_command.h"
#include "heliaris/presentation/delete_hide.h"
#include "heliaris/presentation/info_dlg.h"
#include "heliaris/presentation/legend.h"
#include "heliaris/presentation/show_command.h"
#include "module_state.h"

namespace heliaris::host::connections {

int runMainDialog(std::string&, const std::string&) {
    return -1;  // connected by the main dialog
}

bool deleteBalance(bool silent) {
    return presentation::deleteBalance(silent);
}

void hideBalance() {
    presentation::hideBalance();
}

void showBalance() {
    ModuleState& state = moduleState();
    presentation::showBalance(state.resources, state.resourceSwitch);
}

void insertLegend() {
    presentation::insertLegend();
}

void runBuildingDialog() {
    building::runBuildingDialog(moduleState().resources);
}

void showSurfaceInfo(bool fromDialog) {
    presentation::showSurfaceInfo(fromDialog, moduleState().resources);
}

}  // namespace heliaris::host::connections
