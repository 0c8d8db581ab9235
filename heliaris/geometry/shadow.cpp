#include "shadow.h"

#include "basics.h"
#include "polyline_command.h"
#include "region_ops.h"
#include "surfaces.h"

namespace heliaris::geometry {

AcGePoint3dArray projectShadow(const AcGePoint3dArray& vertices, const cPlane& surfacePlane,
                               const AcGeVector3d& sun) {
    AcGePoint3dArray out(8);
    for (const AcGePoint3d& p : vertices) {
        const AcGePoint3d hit = intersectLinePlane(surfacePlane, cLine(p, sun));
        AcGePoint3d local;
        transPoint(local, kUcs, hit, kWorld);
        out.append(AcGePoint3d(local.x, local.y, 0.0));
    }
    return out;
}

AcDbObjectId cloneEntity(AcDbObjectId id) {
    AcDbDatabase* db = id.database();
    if (!db || id.isNull())
        return AcDbObjectId();
    AcDbObjectIdArray ids;
    ids.append(id);
    AcDbIdMapping mapping;
    AcDbObjectId copy;
    if (db->deepCloneObjects(ids, db->modelSpaceId(), mapping) != Acad::eOk ||
        !mapping.compute(id, copy))
        return AcDbObjectId();
    return copy;
}

AcDbObjectId shadowOfCandidates(AcDbObjectId surfaceRegion, AcDbObjectId surfaceSource,
                                const cPlane& surfacePlane, const AcGeVector3d& sun,
                                const cShadowCasterList& candidates, const char* layer,
                                bool visible) {
    AcDbObjectId shadow;
    bool anyShadow = false;
    for (const cShadowCasterList::Record& r : candidates) {
        if (r.id == surfaceRegion || r.id == surfaceSource || r.vertices.length() < 3)
            continue;
        const AcDbObjectId outline =
            createPolylineByCommand(projectShadow(r.vertices, surfacePlane, sun), visible);
        if (outline.isNull())
            continue;
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, outline, AcDb::kForWrite) != Acad::eOk)
            continue;
        AcGeVector3d normal;
        AcDbObjectId region;
        const int made = regionFromSurface(e, layer, visible, normal, region);
        e->close();
        if (!made) {
            eraseEntity(outline);
            continue;
        }
        anyShadow = true;
        shadow = uniteRegions(shadow, region);
        if (region != shadow)
            eraseEntity(region);  // emptied by the union
    }
    if (!anyShadow)
        return cloneEntity(surfaceRegion);
    const AcDbObjectId shaded = intersectRegions(cloneEntity(surfaceRegion), shadow);
    if (shadow != shaded)
        eraseEntity(shadow);
    const AcDbObjectId lit = subtractRegions(cloneEntity(surfaceRegion), shaded);
    if (!shaded.isNull() && shaded != lit)
        eraseEntity(shaded);
    return lit;
}

}  // namespace heliaris::geometry
