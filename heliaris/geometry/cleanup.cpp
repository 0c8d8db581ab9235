#include "cleanup.h"

#include <cstring>

#include "polyline_command.h"
#include "progress.h"

namespace heliaris::geometry {

namespace {

// Selection of the whole drawing with a filter; the length, 0 when nothing matched.
int selectAll(const resbuf* filter, ads_name ss) {
    if (acedSSGet("X", nullptr, nullptr, filter, ss) != RTNORM)
        return 0;
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    return static_cast<int>(n);
}

AcDbObjectId idAt(const ads_name ss, int i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

// A region with result data and an area above 0.
bool isKeptRegion(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
        return false;
    const AcDbRegion* region = AcDbRegion::cast(e);
    double area = 0.0;
    const bool keep =
        region && !e->xdata().empty() && region->getArea(area) == Acad::eOk && area > 0.0;
    e->close();
    return keep;
}

}  // namespace

void eraseListed(cShadowCasterList& list) {
    for (const cShadowCasterList::Record& r : list)
        if (!eraseEntity(r.id))
            acdbFail("Objekt konnte nicht gelöscht werden!");
    list.clear();
}

int cleanupBalanceLayer() {
    const AcResBufPtr filter(acutBuildList(RTDXF0, "REGION", 8, kBalanceLayer, 0));
    ads_name ss;
    const int n = selectAll(filter.get(), ss);
    if (n == 0)
        return 0;
    int deleted = 0;
    {
        ProgressMeter meter("Bereinige Zeichnung...", n);
        for (int i = 0; i < n; ++i) {
            const AcDbObjectId id = idAt(ss, i);
            if (!id.isNull() && !isKeptRegion(id) && eraseEntity(id))
                ++deleted;
            meter.done(i);
        }
    }
    acedSSFree(ss);
    return deleted;
}

int deleteBlockPolygons() {
    const AcResBufPtr filter(acutBuildList(8, kBalanceLayer, 0));
    ads_name ss;
    const int n = selectAll(filter.get(), ss);
    if (n == 0)
        return 0;
    {
        ProgressMeter meter("Lösche Blockpolygone...", n);
        for (int i = 0; i < n; ++i) {
            const AcDbObjectId id = idAt(ss, i);
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) == Acad::eOk) {
                if (!AcDbRegion::cast(e))
                    e->erase();
                e->close();
            }
            meter.done(i);
        }
    }
    acedSSFree(ss);
    return n;
}

void pruneBalanceRegions(AcDbObjectIdArray& regions) {
    for (int i = 0; i < regions.length();) {
        const AcDbObjectId id = regions[i];
        if (!id.isNull() && id.isValid() && !id.isErased() && !isKeptRegion(id)) {
            regions.removeAt(i);
            eraseEntity(id);
            continue;
        }
        ++i;
    }
}

bool deleteLegendInserts() {
    const AcResBufPtr filter(acutBuildList(RTDXF0, "INSERT", 2, kLegendBlock, 0));
    ads_name ss;
    const int n = selectAll(filter.get(), ss);
    bool any = false;
    for (int i = 0; i < n; ++i)
        any = eraseEntity(idAt(ss, i)) || any;
    if (n > 0)
        acedSSFree(ss);
    return any;
}

int countBalanceRegions(ads_name selection) {
    const AcResBufPtr filter(acutBuildList(RTDXF0, "REGION", -3, 1001, kResultApp, 0));
    return selectAll(filter.get(), selection);
}

}  // namespace heliaris::geometry
