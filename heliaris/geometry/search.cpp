#include "search.h"

#include <memory>
#include <string>

#include "basics.h"
#include "plane_line.h"
#include "progress.h"
#include "shade.h"
#include "surfaces.h"
#include "vertices.h"

namespace heliaris::geometry {

namespace {

bool exists(AcDbObjectId id) {
    return !id.isNull() && id.isValid() && !id.isErased();
}

bool isInsert(const ads_name name) {
    const AcResBufPtr list(acdbEntGet(name));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 0 && rb->resval.rstring)
            return std::string(rb->resval.rstring) == "INSERT";
    return false;
}

// An invisible closed 3D polyline on layer "0" in model space.
AcDbObjectId appendPart(const AcGePoint3dArray& points) {
    std::unique_ptr<AcDbEntity> part = std::make_unique<AcDb3dPolyline>(points, true);
    AcDbObjectId id;
    cShade::appendToDb(id, part, "0", false);
    return id;
}

}  // namespace

AcDbObjectIdArray collectShadingCandidates() {
    AcDbObjectIdArray ids(8);
    ads_name ss;
    if (acedSSGet("X", nullptr, nullptr, nullptr, ss) != RTNORM)
        return ids;
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    {
        ProgressMeter meter("Suche alle möglichen Schattenbildenende Flächen...", n);
        for (std::int32_t i = 0; i < n; ++i) {
            ads_name name;
            AcDbObjectId id;
            if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) {
                if (isInsert(name)) {
                    AcDbObjectIdArray outlines(8);
                    surfacesFromBlock(outlines, id);
                    ids.append(outlines);
                } else {
                    AcDbEntity* e = nullptr;
                    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) == Acad::eOk) {
                        e->close();
                        ids.append(id);
                    }
                }
            }
            meter.done(static_cast<int>(i));
        }
    }
    acedSSFree(ss);
    return ids;
}

cShadowCasterList prepareSearch(const AcDbObjectIdArray& candidates) {
    cShadowCasterList list;
    ProgressMeter meter("Bereite Flächen für Suchfunktion vor...", candidates.length());
    for (int i = 0; i < candidates.length(); ++i) {
        AcGePoint3dArray points(8);
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, candidates[i], AcDb::kForRead) == Acad::eOk) {
            int color = 0;
            std::string layer;
            entityVertices(e, AcGeMatrix3d::kIdentity, false, true, points, color, layer);
            e->close();
        }
        list.append(candidates[i], points);
        meter.done(i);
    }
    return list;
}

void splitAtSurfacePlane(const cShadowCasterList& candidates, cShadowCasterList& front,
                         cShadowCasterList& back, const AcGePoint3d& planePoint,
                         const AcGeVector3d& normal) {
    const cPlane plane(planePoint, normal);
    for (const cShadowCasterList::Record& r : candidates) {
        const int n = r.vertices.length();
        if (n == 0 || !exists(r.id))
            continue;
        std::vector<double> z(static_cast<std::size_t>(n));
        double minZ = 0.0, maxZ = 0.0;
        int onPlane = 0;
        for (int i = 0; i < n; ++i) {
            AcGePoint3d local;
            transPoint(local, kUcs, r.vertices[i], kWorld);
            z[static_cast<std::size_t>(i)] = local.z;
            minZ = i == 0 ? local.z : std::min(minZ, local.z);
            maxZ = i == 0 ? local.z : std::max(maxZ, local.z);
            onPlane += local.z == 0.0 ? 1 : 0;
        }
        if (onPlane == n)
            continue;
        AcGePoint3dArray frontPoints(8), backPoints(8);
        bool crossed = false;
        for (int i = 0; i < n; ++i) {
            const int prev = (i + n - 1) % n;
            const double zp = z[static_cast<std::size_t>(prev)];
            const double zc = z[static_cast<std::size_t>(i)];
            if (zp * zc < 0.0) {
                cLine edge;
                edge.setFromPoints(r.vertices[prev], r.vertices[i]);
                const AcGePoint3d crossing = intersectLinePlane(plane, edge);
                frontPoints.append(crossing);
                backPoints.append(crossing);
                crossed = true;
            }
            if (zc >= 0.0)
                frontPoints.append(r.vertices[i]);
            if (zc <= 0.0)
                backPoints.append(r.vertices[i]);
        }
        const bool hasFront = crossed ? frontPoints.length() > 2 : minZ >= 0.0;
        const bool hasBack = crossed ? backPoints.length() > 2 : maxZ <= 0.0;
        if (hasFront) {
            const AcDbObjectId id = appendPart(frontPoints);
            if (!id.isNull())
                front.append(id, frontPoints);
        }
        if (hasBack) {
            const AcDbObjectId id = appendPart(backPoints);
            if (!id.isNull())
                back.append(id, backPoints);
        }
    }
    front.setSplit(true);
    back.setSplit(true);
}

void filterBySunView(cShadowCasterList& target, const cShadowCasterList& source,
                     const AcGePoint3d& minCorner, const AcGePoint3d& maxCorner) {
    ProgressMeter meter("Suche alle schattenbildenden Elemente...", source.count());
    int i = 0;
    for (const cShadowCasterList::Record& r : source) {
        if (!r.vertices.isEmpty() && exists(r.id)) {
            AcGePoint3dArray view(8);
            for (const AcGePoint3d& p : r.vertices) {
                AcGePoint3d q;
                transPoint(q, kUcs, p, kWorld);
                view.append(q);
            }
            AcGePoint3d lo, hi;
            boundingBox(view, lo, hi);
            if (boxesOverlap(minCorner, maxCorner, lo, hi))
                target.append(r.id, r.vertices);
        }
        meter.done(i++);
    }
}

void boundingBox(const AcGePoint3dArray& points, AcGePoint3d& minCorner, AcGePoint3d& maxCorner) {
    minCorner = maxCorner = points.isEmpty() ? AcGePoint3d::kOrigin : points.first();
    for (const AcGePoint3d& p : points) {
        for (int k = 0; k < 3; ++k) {
            minCorner[k] = std::min(minCorner[k], p[k]);
            maxCorner[k] = std::max(maxCorner[k], p[k]);
        }
    }
}

bool boxesOverlap(const AcGePoint3d& minA, const AcGePoint3d& maxA, const AcGePoint3d& minB,
                  const AcGePoint3d& maxB) {
    return !(maxB.x <= minA.x || maxA.x <= minB.x || maxB.y <= minA.y || maxA.y <= minB.y);
}

}  // namespace heliaris::geometry
