#include "balance_regions.h"

#include "heliaris/geometry/cleanup.h"
#include "heliaris/settings/drawing_names.h"

namespace heliaris::presentation {

int selectBalanceRegions(ads_name selection) {
    return geometry::countBalanceRegions(selection);
}

bool readSurfaceResult(SurfaceResult& result, const AcDbEntity& entity) {
    result = SurfaceResult{};
    const cad::TypedValueList* items = entity.xdataFor(kAppSonneUndEnergie);
    if (!items)
        return false;
    for (const cad::TypedValue& item : *items) {
        double value = 0.0;
        if (const AcGePoint3d* p = item.asPoint())
            value = p->x;
        else if (const double* d = item.asReal())
            value = *d;
        else
            continue;
        switch (item.code) {
            case 1010:
                result.referenz.x = value;
                break;
            case 1011:
                result.referenz.y = value;
                break;
            case 1012:
                result.referenz.z = value;
                break;
            case 1040:
                result.sonne = value;
                break;
            case 1041:
                result.direkt = value;
                break;
            case 1042:
                result.diffus = value;
                break;
            default:
                break;
        }
    }
    return true;
}

bool readSurfaceResult(double& direkt, double& diffus, double& sonne, AcGePoint3d& referenz,
                       const AcDbEntity& entity) {
    SurfaceResult r;
    const bool found = readSurfaceResult(r, entity);
    direkt = r.direkt;
    diffus = r.diffus;
    sonne = r.sonne;
    referenz = r.referenz;
    return found;
}

bool copyXdata(AcDbObjectId target, AcDbObjectId source, const char* app) {
    cad::TypedValueList items;
    {
        AcDbEntityPointer from(source, AcDb::kForRead);
        if (!from)
            return false;
        const cad::TypedValueList* found = from->xdataFor(app);
        if (!found)
            return false;
        items = *found;
    }
    AcDbEntityPointer to(target, AcDb::kForWrite);
    if (!to)
        return false;
    to->setXdata(app, std::move(items));
    return true;
}

void eraseLegend() {
    geometry::deleteLegendInserts();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    AcDbObjectId blockId;
    {
        AcDbObjectPointer<AcDbBlockTable> table(db->blockTableId(), AcDb::kForRead);
        if (!table || table->getAt(kLegendenBlock, blockId) != Acad::eOk)
            return;
    }
    AcDbObject* block = nullptr;
    if (acdbOpenAcDbObject(block, blockId, AcDb::kForWrite) == Acad::eOk) {
        block->erase();
        block->close();
    }
}

AcDbObjectId selectedId(const ads_name selection, int i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(selection, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

StatusProgress::StatusProgress(const char* label) {
    acedSetStatusBarProgressMeter(label, 0, 100);
}

StatusProgress::~StatusProgress() {
    acedRestoreStatusBar();
}

void StatusProgress::position(int part, int whole) {
    if (whole > 0)
        acedSetStatusBarProgressMeterPos(static_cast<int>(100.0 * part / whole));
}

}  // namespace heliaris::presentation
