#include "delete_hide.h"

#include "balance_regions.h"
#include "display.h"
#include "heliaris/settings/drawing_store.h"
#include "platform/ui/afx.h"

namespace heliaris::presentation {

bool deleteBalance(bool silent) {
    ads_name regions;
    const int n = selectBalanceRegions(regions);
    if (n == 0) {
        if (silent)
            return true;
        AfxMessageBox("Zeichnung ist nicht bilanziert!", MB_ICONEXCLAMATION);
        return false;
    }
    if (AfxMessageBox("Soll die vorhandene Bilanz wirklich gelöscht werden?",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        acedSSFree(regions);
        return false;
    }
    {
        StatusProgress progress("Lösche vorhandene Bilanz...");
        for (int i = 0; i < n; ++i) {
            progress.position(i, n);
            ads_name region;
            if (acedSSName(regions, i, region) == RTNORM)
                acdbEntDel(region);
        }
    }
    acedSSFree(regions);
    eraseLegend();
    removeXrecord("MAXWERTE");
    hideBalance();
    return true;
}

bool hideBalance() {
    acutPrintf("\nHeliaris: blende bilanzierte Flächen aus\n");
    clearBalanceDisplay();
    ads_name regions;
    const int n = selectBalanceRegions(regions);
    if (n > 0) {
        StatusProgress progress("Blende bilanzierte Flächen aus...");
        for (int i = 0; i < n; ++i) {
            progress.position(i, n);
            AcDbEntityPointer region(selectedId(regions, i), AcDb::kForWrite);
            if (region)
                region->setVisibility(AcDb::kInvisible);
        }
        acedSSFree(regions);
    }
    return true;
}

}  // namespace heliaris::presentation
