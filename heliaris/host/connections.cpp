// The entries of the parts that are not connected yet. Each part replaces its entry here with a
// call of its own operation.
#include "connections.h"

namespace heliaris::host::connections {

int runMainDialog(std::string&, const std::string&) {
    return -1;  // connected by the main dialog
}

bool deleteBalance(bool) {
    return true;  // connected by delete, hide and show
}

void hideBalance() {}  // connected by delete, hide and show

void showBalance() {}  // connected by the balance display

void insertLegend() {}  // connected by the legend

void runBuildingDialog() {}  // connected by the building generator

void showSurfaceInfo(bool) {}  // connected by the surface information

}  // namespace heliaris::host::connections
