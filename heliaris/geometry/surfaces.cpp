#include "surfaces.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "basics.h"
#include "heliaris/host/command_env.h"
#include "polyline_command.h"
#include "shade.h"
#include "triangulate.h"
#include "vertices.h"

namespace heliaris::geometry {

namespace {

bool setUcs(const AcGePoint3d& origin, const AcGePoint3d& onX, const AcGePoint3d& onXY) {
    const ads_point o = {origin.x, origin.y, origin.z};
    const ads_point x = {onX.x, onX.y, onX.z};
    const ads_point y = {onXY.x, onXY.y, onXY.z};
    return host::ucsByThreePoints(o, x, y) == 1;
}

AcGePoint3dArray toUcs(const AcGePoint3dArray& world) {
    AcGePoint3dArray out(8);
    for (const AcGePoint3d& p : world) {
        AcGePoint3d q;
        transPoint(q, kUcs, p, kWorld);
        out.append(q);
    }
    return out;
}

void appendOutline(AcDbObjectIdArray& surfaces, const AcGePoint3dArray& ucsPoints) {
    const AcDbObjectId id = createPolylineByCommand(ucsPoints, false);
    if (!id.isNull())
        surfaces.append(id);
}

}  // namespace

int surfacesFromEntity(AcDbObjectIdArray& surfaces, AcDbObjectId entity, const AcGeMatrix3d& m,
                       bool applyTranslation) {
    AcGePoint3dArray pts(8);
    bool isFace = false;
    {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, entity, AcDb::kForRead) != Acad::eOk)
            return surfaces.length();
        int color = 0;
        std::string layer;
        entityVertices(e, m, applyTranslation, true, pts, color, layer);
        isFace = AcDbFace::cast(e) != nullptr;
        e->close();
    }
    if (pts.length() >= 2 && pts.last().isEqualTo(pts.first())) {
        pts.removeLast();
        if (isFace && pts.length() >= 2 && pts[0].isEqualTo(pts[1]))
            pts.removeLast();
    }
    if (pts.length() < 3)
        return surfaces.length();
    // The plane is spanned by the first vertex, the next one apart from it and the first after
    // that which is not on their line.
    int i1 = 1;
    while (i1 < pts.length() && pts[i1].isEqualTo(pts[0]))
        ++i1;
    int k = -1;
    for (int i = i1 + 1; i < pts.length() && k < 0; ++i)
        if (!isCollinear(pts[0], pts[i1], pts[i]))
            k = i;
    if (i1 >= pts.length() || k < 0)
        return surfaces.length();
    if (!setUcs(pts[0], pts[i1], pts[k]))
        return surfaces.length();
    const AcGePoint3dArray local = toUcs(pts);
    bool planar = true;
    for (const AcGePoint3d& p : local)
        planar = planar && std::fabs(p.z) <= kPlanarity;
    if (local.length() == 3 || planar) {
        appendOutline(surfaces, local);
        return surfaces.length();
    }
    host::ucsToWorld();
    std::vector<Triangle> triangles;
    if (!triangulateOutline(pts, triangles))
        return surfaces.length();
    for (const Triangle& t : triangles) {
        const AcGePoint3d &a = pts[t[0] - 1], &b = pts[t[1] - 1], &c = pts[t[2] - 1];
        if (isCollinear(a, b, c) || !setUcs(a, b, c))
            continue;
        appendOutline(surfaces, toUcs(AcGePoint3dArray{a, b, c}));
    }
    return surfaces.length();
}

int surfacesFromBlock(AcDbObjectIdArray& surfaces, AcDbObjectId reference) {
    return surfacesFromBlock(surfaces, reference, AcGeMatrix3d::kIdentity);
}

namespace {

bool blockName(AcDbObjectId blockId, std::string& name) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return false;
    name = block->getName();
    block->close();
    return true;
}

bool expandBlock(AcDbObjectIdArray& surfaces, AcDbObjectId reference, const AcGeMatrix3d& enclosing,
                 std::vector<AcDbObjectId>& chain) {
    // `chain` holds the blocks being expanded, outermost first: a reference to one of them
    // would repeat the walk for ever.
    AcGeMatrix3d transform;
    AcDbObjectId blockId;
    {
        AcDbBlockReference* ref = nullptr;
        const Acad::ErrorStatus es = acdbOpenObject(ref, reference, AcDb::kForRead);
        if (es != Acad::eOk) {
            acutPrintf("\nEs OpenObject Block %d", static_cast<int>(es));
            return false;
        }
        transform = enclosing * ref->blockTransform();
        blockId = ref->blockTableRecord();
        ref->close();
    }
    if (std::find(chain.begin(), chain.end(), blockId) != chain.end() ||
        chain.size() >= kMaxBlockNesting) {
        std::string name;
        blockName(blockId, name);
        const bool cycle = chain.size() < kMaxBlockNesting;
        acutPrintf(cycle ? "\nBlock \"%s\" fügt sich selbst ein; die Einfügung wird übergangen."
                         : "\nBlock \"%s\" ist zu tief verschachtelt; die Einfügung wird "
                           "übergangen.",
                   name.c_str());
        return true;
    }
    AcDbBlockTableRecord* block = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(block, blockId, AcDb::kForRead);
    if (es != Acad::eOk) {
        acutPrintf("\nEs OpenObject Block %d", static_cast<int>(es));
        return false;
    }
    const std::vector<AcDbObjectId> contents = block->entityIds();
    if (block->close() != Acad::eOk)
        acutPrintf("\nEs CloseObject Block");
    chain.push_back(blockId);
    for (const AcDbObjectId& id : contents) {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const bool outline = AcDb2dPolyline::cast(e) || AcDb3dPolyline::cast(e) ||
                             AcDbFace::cast(e) || AcDbPolyline::cast(e);
        const bool nested = AcDbBlockReference::cast(e) != nullptr;
        e->close();
        if (outline)
            surfacesFromEntity(surfaces, id, transform, true);
        else if (nested)
            expandBlock(surfaces, id, transform, chain);
    }
    chain.pop_back();
    return true;
}

}  // namespace

int surfacesFromBlock(AcDbObjectIdArray& surfaces, AcDbObjectId reference,
                      const AcGeMatrix3d& enclosing) {
    std::vector<AcDbObjectId> chain;
    return expandBlock(surfaces, reference, enclosing, chain) ? surfaces.length() : 0;
}

int regionFromSurface(AcDbEntity* outline, const char* layer, bool visible, AcGeVector3d& normal,
                      AcDbObjectId& regionId) {
    regionId.setNull();
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    if (outline) {
        const std::vector<const AcDbEntity*> curves{outline};
        AcDbRegion::createFromCurves(curves, regions);
    }
    if (regions.empty()) {
        acutPrintf("    pRegion    = 0\n");
        return 0;
    }
    std::unique_ptr<AcDbEntity> first = std::move(regions.front());
    AcGeVector3d n;
    static_cast<const AcDbRegion*>(first.get())->getNormal(n);
    if (cShade::appendToDb(regionId, first, layer, visible) != 1) {
        acutPrintf("    pRegion    = 0\n");
        return 0;
    }
    normal = cleanNormal(n);
    outline->erase();
    return 1;
}

}  // namespace heliaris::geometry
