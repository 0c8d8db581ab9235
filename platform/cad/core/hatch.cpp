#include "hatch.h"

CAD_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, "HATCH")

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const std::string& name) {
    if (name.empty())
        return Acad::eInvalidInput;
    patternType_ = type;
    pattern_ = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double s) {
    if (!(s > 0.0))
        return Acad::eInvalidInput;
    scale_ = s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n) {
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    normal_ = n.normal();
    return Acad::eOk;
}

AcGeMatrix3d AcDbHatch::ocsToWorld() const {
    return AcGeMatrix3d::planeToWorld(normal_) *
           AcGeMatrix3d::translation(AcGeVector3d(0, 0, elevation_));
}

Acad::ErrorStatus AcDbHatch::appendLoop(int type, const AcGePoint3dArray& worldPoints) {
    if (worldPoints.length() < 3)
        return Acad::eInvalidInput;
    const AcGeMatrix3d toOcs = ocsToWorld().inverse();
    Loop loop;
    loop.type = type | kPolyline;
    for (const auto& p : worldPoints) {
        const AcGePoint3d q = toOcs * p;
        if (std::abs(q.z) > 1e-6 * (1.0 + p.asVector().length()))
            return Acad::eNonCoplanarGeometry;
        loop.vertices.push_back({q.x, q.y});
    }
    loops_.push_back(std::move(loop));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& m) {
    const AcGeMatrix3d oldOcs = ocsToWorld();
    const AcGeVector3d u = m * oldOcs * AcGeVector3d::kXAxis;
    const AcGeVector3d v = m * oldOcs * AcGeVector3d::kYAxis;
    const AcGeVector3d n = u.crossProduct(v).normal();
    if (n.isZeroLength())
        return Acad::eNotApplicable;
    normal_ = n;
    elevation_ = n.dotProduct((m * oldOcs * AcGePoint3d::kOrigin).asVector());
    const AcGeMatrix3d map = ocsToWorld().inverse() * m * oldOcs;
    for (auto& loop : loops_) {
        for (auto& p : loop.vertices) {
            const AcGePoint3d q = map * AcGePoint3d(p.x, p.y, 0);
            p = {q.x, q.y};
        }
        if (m.det() < 0.0)
            for (double& b : loop.bulges)
                b = -b;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    const AcGeMatrix3d ocs = ocsToWorld();
    for (const auto& loop : loops_)
        for (const auto& p : loop.vertices)
            ext.addPoint(ocs * AcGePoint3d(p.x, p.y, 0));
    return ext.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}

namespace {

// The hatch's plane from a boundary's normal and a point on it, taken while it has no loops.
void adoptPlane(AcDbHatch& h, const AcGeVector3d& normal, const AcGePoint3d& point) {
    if (h.numLoops() > 0)
        return;
    h.setNormal(normal);
    h.setElevation(normal.normal().dotProduct(point.asVector()));
}

}  // namespace

Acad::ErrorStatus AcDbHatch::appendLoopsFrom(const AcDbRegion& region) {
    const cad::PlanarRegion* body = region.body();
    if (!body)
        return Acad::eNotApplicable;
    if (body->isEmpty())
        return Acad::eDegenerateGeometry;
    adoptPlane(*this, body->normal(), body->plane().pointOnPlane());
    for (const cad::BoundaryLoop& loop : body->boundaryLoops()) {
        const Acad::ErrorStatus es = appendLoop(loop.isHole ? kDefault : kExternal, loop.points);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoopFrom(const AcDbPolyline& pl) {
    if (!pl.isClosed() || pl.numVerts() < 3)
        return Acad::eInvalidInput;
    AcGePoint3d first;
    pl.getPointAt(0, first);
    adoptPlane(*this, pl.normal(), first);
    AcGePoint3dArray points;
    Loop loop;
    bool arcs = false;
    for (unsigned i = 0; i < pl.numVerts(); ++i) {
        AcGePoint3d p;
        pl.getPointAt(i, p);
        points.append(p);
        arcs = arcs || pl.vertices()[i].bulge != 0.0;
    }
    if (const Acad::ErrorStatus es = appendLoop(kExternal, points); es != Acad::eOk)
        return es;
    if (arcs) {
        // The polyline's arcs turn the same way in a plane of the same normal.
        const double sign = pl.normal().dotProduct(normal()) < 0 ? -1.0 : 1.0;
        for (const auto& v : pl.vertices())
            loops_.back().bulges.push_back(sign * v.bulge);
    }
    return Acad::eOk;
}
