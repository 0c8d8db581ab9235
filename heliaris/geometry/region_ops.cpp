#include "region_ops.h"

#include "polyline_command.h"

namespace heliaris::geometry {

namespace {

bool isRegion(AcDbObjectId id) {
    AcDbRegion* r = nullptr;
    if (id.isNull() || acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk)
        return false;
    r->close();
    return true;
}

// Runs the host's boolean on two existing regions; true when it succeeded.
bool combine(AcDbObjectId a, AcDbObjectId b, AcDb::BoolOperType op) {
    AcDbRegion* ra = nullptr;
    AcDbRegion* rb = nullptr;
    if (acdbOpenObject(ra, a, AcDb::kForWrite) != Acad::eOk)
        return false;
    if (a == b || acdbOpenObject(rb, b, AcDb::kForWrite) != Acad::eOk) {
        ra->close();
        return false;
    }
    const Acad::ErrorStatus es = ra->booleanOper(op, rb);
    rb->close();
    ra->close();
    return es == Acad::eOk;
}

}  // namespace

AcDbObjectId uniteRegions(AcDbObjectId a, AcDbObjectId b) {
    const bool hasA = isRegion(a), hasB = isRegion(b);
    if (!hasA)
        return hasB ? b : AcDbObjectId();
    if (hasB)
        combine(a, b, AcDb::kBoolUnite);
    return a;
}

AcDbObjectId intersectRegions(AcDbObjectId a, AcDbObjectId b) {
    const bool hasA = isRegion(a), hasB = isRegion(b);
    if (!hasA) {
        if (hasB)
            eraseEntity(b);
        return AcDbObjectId();
    }
    if (!hasB) {
        eraseEntity(a);
        return AcDbObjectId();
    }
    combine(a, b, AcDb::kBoolIntersect);
    return a;
}

AcDbObjectId subtractRegions(AcDbObjectId a, AcDbObjectId b) {
    if (!isRegion(a))
        return AcDbObjectId();
    if (isRegion(b))
        combine(a, b, AcDb::kBoolSubtract);
    return a;
}

}  // namespace heliaris::geometry
