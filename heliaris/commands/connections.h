#pragma once

#include <string>

// Where the commands hand over to the parts that own their work: the handlers call these, and
// each calls the one operation of its part.
namespace heliaris::commands::connections {

// The main dialog with the settings sheet, one object for the whole command, shown until it is
// closed (mainDialogLoop). Gives the last code.
int runMainDialog(const std::string& resultLayer);

// Delete, hide and show a balance. `silent`: no message when the drawing has none. False when the
// user declined.
bool deleteBalance(bool silent);
void hideBalance();
// The balance display.
void showBalance();
// The legend.
void insertLegend();
// The simple building dialog, run modally.
void runBuildingDialog();
// The information on one surface.
void showSurfaceInfo(bool fromDialog);
// The balance as tables, the sun path diagram, the PDF report.
void exportBalance();
void sunPathDiagram();
void balanceReport();
// The sunlight-exposure proof of windows with its dialog.
void sunlightProof();

}  // namespace heliaris::commands::connections
