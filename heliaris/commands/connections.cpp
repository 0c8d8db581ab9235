// Each command's hand-over to the part that owns its work: one call of that part's operation.
#include "connections.h"

#include "heliaris/building/building_command.h"
#include "heliaris/dialogs/main_dialog.h"
#include "heliaris/host/module_state.h"
#include "heliaris/output/output_commands.h"
#include "heliaris/presentation/delete_hide.h"
#include "heliaris/presentation/info_dlg.h"
#include "heliaris/presentation/legend.h"
#include "heliaris/presentation/show_command.h"
#include "heliaris/verification/verification_command.h"
#include "main_command.h"

namespace heliaris::commands::connections {

using namespace heliaris::host;

int runMainDialog(const std::string& resultLayer) {
    dialogs::CHeliarisDlg dialog(moduleState().resources, resultLayer);
    return mainDialogLoop(dialog);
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

void exportBalance() {
    output::exportBalanceCommand();
}

void sunPathDiagram() {
    output::sunPathCommand();
}

void balanceReport() {
    output::reportCommand();
}

void sunlightProof() {
    verification::verificationCommand(moduleState().resources);
}

}  // namespace heliaris::commands::connections
