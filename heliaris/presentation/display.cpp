#include "display.h"

#include "balance_regions.h"
#include "hatch.h"
#include "heliaris/host/command_env.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/settings/drawing_names.h"

namespace heliaris::presentation {

namespace {

struct RegionState {
    bool opened = false;
    AcGePoint3d planePoint;
    AcGeVector3d normal;
};

// Reads the region's results and plane, and sets its colour and visibility, in one opening.
RegionState colourRegion(AcDbObjectId id, const Ansicht& view, const BalanceMaxima& maxima,
                         const ColourScale& scale, RegionLook& look) {
    RegionState state;
    AcDbEntityPointer entity(id, AcDb::kForWrite);
    if (!entity)
        return state;
    state.opened = true;
    SurfaceResult result;
    readSurfaceResult(result, *entity.object());
    if (const AcDbRegion* region = AcDbRegion::cast(entity.object())) {
        AcGePlane plane;
        if (region->getPlane(plane) == Acad::eOk) {
            state.planePoint = plane.pointOnPlane();
            state.normal = plane.normal();
        }
    }
    look = regionLook(view, regionValue(view.bilanzart, result, maxima), scale);
    entity->setColorIndex(look.colour);
    entity->setVisibility(look.visible ? AcDb::kVisible : AcDb::kInvisible);
    return state;
}

// The UCS in the region's plane, so that a hatch lies in the region.
void ucsInPlane(const RegionState& state) {
    if (state.normal.isZeroLength())
        return;
    const AcGePoint3d onZ = state.planePoint + state.normal;
    const ads_point origin = {state.planePoint.x, state.planePoint.y, state.planePoint.z};
    const ads_point z = {onZ.x, onZ.y, onZ.z};
    host::ucsByZAxis(origin, z);
}

}  // namespace

void clearBalanceDisplay() {
    const AcResBufPtr filter(acutBuildList(RTDXF0, "HATCH", 8, kBilanzLayer, 0));
    services::deleteSelected(filter.get());
    eraseLegend();
    host::regen();
}

RegionLook regionLook(const Ansicht& view, const ValueAndMaximum& value, const ColourScale& scale) {
    switch (view.anzeigebereich) {
        case AbWert:
            if (value.v < view.Grenzwert)
                return {false, scale.colourOfClass(ColourScale::kClassCount)};
            return {true, scale.colourOfClass(ColourScale::kClassCount)};
        case BisWert:
            if (value.v > view.Grenzwert)
                return {false, scale.colourOfClass(1)};
            return {true, scale.colourOfClass(1)};
        case ZeigeAlles:
        default:
            return {true, scale.colourOf(value.v, value.m)};
    }
}

int applyDisplay(const Ansicht& view, const BalanceMaxima& maxima) {
    clearBalanceDisplay();
    ads_name regions;
    const int n = selectBalanceRegions(regions);
    if (n == 0)
        return 0;
    const ColourScale scale;
    bool ucsMoved = false;
    {
        StatusProgress progress("Bereite Bilanz zur Anzeige vor...");
        for (int i = 0; i < n; ++i) {
            const AcDbObjectId id = selectedId(regions, i);
            RegionLook look;
            const RegionState state = colourRegion(id, view, maxima, scale, look);
            if (state.opened && look.visible && view.darstellungsart == Schraffiert) {
                ucsInPlane(state);
                ucsMoved = true;
                AcDbObjectId hatch;
                if (hatchSolid(hatch, id, look.colour, 0.0, 0.0, "SOLID", kBilanzLayer) &&
                    view.anzeigebereich == ZeigeAlles)
                    copyXdata(hatch, id, kAppReferenz);
            }
            progress.position(i + 1, n);
        }
    }
    acedSSFree(regions);
    if (ucsMoved)
        host::ucsToWorld();
    return n;
}

}  // namespace heliaris::presentation
