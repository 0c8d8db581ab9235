#include "surfaces.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// The plane of an outline as "UCS by three points" spans it: origin at the first point, x axis
// towards the second, the third on the positive y side.
struct OutlinePlane {
    AcGePoint3d origin, onX, onXY;
    AcGeVector3d normal;
};

bool planeThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                  OutlinePlane& plane) {
    const AcGeVector3d x = b - a;
    const AcGeVector3d z = x.crossProduct(c - a);
    if (x.isZeroLength() || z.length() <= 1e-12 * (1.0 + x.lengthSqrd()))
        return false;
    const AcGeVector3d xAxis = x.normal();
    const AcGeVector3d yAxis = z.normal().crossProduct(xAxis).normal();
    plane = {a, b, c, xAxis.crossProduct(yAxis).normal()};
    return true;
}

// Where a planar outline goes: drawn by the host's polyline command or kept in memory; and how
// an outline off its plane is cut into triangles on the way (through the drawing or not).
struct OutlineSink {
    std::function<void(const AcGePoint3dArray& world, const OutlinePlane& plane)> take;
    bool (*triangulate)(const AcGePoint3dArray& points, std::vector<Triangle>& triangles);
};

// The planar outlines of a closed polyline or a 3D face, handed to `sink`: the outline itself
// when its vertices lie in a plane, else the triangles of its triangulation.
void planarOutlines(AcDbObjectId entity, const AcGeMatrix3d& m, bool applyTranslation,
                    const OutlineSink& sink) {
    AcGePoint3dArray pts(8);
    bool isFace = false;
    {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, entity, AcDb::kForRead) != Acad::eOk)
            return;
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
        return;
    // The plane is spanned by the first vertex, the next one apart from it and the first after
    // that which is not on their line.
    int i1 = 1;
    while (i1 < pts.length() && pts[i1].isEqualTo(pts[0]))
        ++i1;
    int k = -1;
    for (int i = i1 + 1; i < pts.length() && k < 0; ++i)
        if (!isCollinear(pts[0], pts[i1], pts[i]))
            k = i;
    OutlinePlane plane;
    if (i1 >= pts.length() || k < 0 || !planeThrough(pts[0], pts[i1], pts[k], plane))
        return;
    bool planar = true;
    for (const AcGePoint3d& p : pts)
        planar = planar && std::fabs((p - plane.origin).dotProduct(plane.normal)) <= kPlanarity;
    if (pts.length() == 3 || planar) {
        sink.take(pts, plane);
        return;
    }
    std::vector<Triangle> triangles;
    if (!sink.triangulate(pts, triangles))
        return;
    for (const Triangle& t : triangles) {
        const AcGePoint3d &a = pts[t[0] - 1], &b = pts[t[1] - 1], &c = pts[t[2] - 1];
        if (!isCollinear(a, b, c) && planeThrough(a, b, c, plane))
            sink.take(AcGePoint3dArray{a, b, c}, plane);
    }
}

// Draws an outline with the host's polyline command in the UCS of its plane.
OutlineSink drawnOutlines(AcDbObjectIdArray& surfaces) {
    const auto draw = [&surfaces](const AcGePoint3dArray& world, const OutlinePlane& plane) {
        if (!setUcs(plane.origin, plane.onX, plane.onXY))
            return;
        const AcDbObjectId id = createPolylineByCommand(toUcs(world), false);
        if (!id.isNull())
            surfaces.append(id);
    };
    return {draw, triangulateOutline};
}

// Keeps an outline as the polyline the command would draw: in the plane's own coordinates,
// every vertex brought onto the plane through the first.
OutlineSink keptOutlines(std::vector<std::unique_ptr<AcDbPolyline>>& outlines) {
    const auto keep = [&outlines](const AcGePoint3dArray& world, const OutlinePlane& plane) {
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(plane.normal);
        auto pl = std::make_unique<AcDbPolyline>();
        for (int i = 0; i < world.length(); ++i) {
            const AcGePoint3d q = toPlane * world[i];
            pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(q.x, q.y));
        }
        pl->setNormal(plane.normal);
        pl->setElevation((toPlane * world[0]).z);
        pl->setClosed(true);
        outlines.push_back(std::move(pl));
    };
    return {keep, triangulateOutlineInMemory};
}

}  // namespace

int surfacesFromEntity(AcDbObjectIdArray& surfaces, AcDbObjectId entity, const AcGeMatrix3d& m,
                       bool applyTranslation) {
    planarOutlines(entity, m, applyTranslation, drawnOutlines(surfaces));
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

bool expandBlock(const OutlineSink& sink, AcDbObjectId reference, const AcGeMatrix3d& enclosing,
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
            planarOutlines(id, transform, true, sink);
        else if (nested)
            expandBlock(sink, id, transform, chain);
    }
    chain.pop_back();
    return true;
}

}  // namespace

int surfacesFromBlock(AcDbObjectIdArray& surfaces, AcDbObjectId reference,
                      const AcGeMatrix3d& enclosing) {
    std::vector<AcDbObjectId> chain;
    return expandBlock(drawnOutlines(surfaces), reference, enclosing, chain) ? surfaces.length()
                                                                             : 0;
}

std::vector<std::unique_ptr<AcDbPolyline>> outlinesOfEntity(AcDbObjectId entity,
                                                            const AcGeMatrix3d& m,
                                                            bool applyTranslation) {
    std::vector<std::unique_ptr<AcDbPolyline>> outlines;
    planarOutlines(entity, m, applyTranslation, keptOutlines(outlines));
    return outlines;
}

std::vector<std::unique_ptr<AcDbPolyline>> outlinesOfBlock(AcDbObjectId reference) {
    std::vector<std::unique_ptr<AcDbPolyline>> outlines;
    std::vector<AcDbObjectId> chain;
    expandBlock(keptOutlines(outlines), reference, AcGeMatrix3d::kIdentity, chain);
    return outlines;
}

std::optional<SurfaceRegion> regionOfOutline(const AcDbEntity& outline) {
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    const std::vector<const AcDbEntity*> curves{&outline};
    AcDbRegion::createFromCurves(curves, regions);
    if (regions.empty() || !regions.front()->body()) {
        acutPrintf("    pRegion    = 0\n");
        return std::nullopt;
    }
    AcGeVector3d n;
    regions.front()->getNormal(n);
    return SurfaceRegion{*regions.front()->body(), cleanNormal(n)};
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
