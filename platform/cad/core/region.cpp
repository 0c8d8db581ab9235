#include "region.h"

#include "curves.h"
#include "platform/cad/region/arc_approx.h"
#include "platform/cad/region/loop_assembly.h"
#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_builder.h"
#include "polyline.h"

CAD_DEFINE_MEMBERS(AcDbRegion, AcDbModelerEntity, "REGION")

Acad::ErrorStatus toErrorStatus(cad::RegionStatus status) {
    switch (status) {
        case cad::RegionStatus::ok:
            return Acad::eOk;
        case cad::RegionStatus::notCoplanar:
        case cad::RegionStatus::notPlanar:
            return Acad::eNonCoplanarGeometry;
        case cad::RegionStatus::degenerate:
        case cad::RegionStatus::selfIntersecting:
        case cad::RegionStatus::openLoop:
        case cad::RegionStatus::branchingLoop:
            return Acad::eDegenerateGeometry;
        case cad::RegionStatus::invalidInput:
            return Acad::eInvalidInput;
        default:
            return Acad::eGeneralModelingFailure;
    }
}

namespace {

constexpr double kJoinTolerance = 1e-6;

// A curve as straight pieces: a closed curve gives a loop, an open one its segments.
Acad::ErrorStatus piecesOf(const AcDbEntity* e, std::vector<AcGePoint3dArray>& loops,
                           std::vector<cad::Segment3d>& segments,
                           std::optional<AcGeVector3d>& normal) {
    const double tol = AcDbRegion::kArcChordTolerance;
    // The points of a polyline in world coordinates, arcs replaced by chords.
    auto addPolyline = [&](const std::vector<AcGePoint3d>& pts, const std::vector<double>& bulges,
                           bool closed, const AcGeVector3d& n) {
        AcGePoint3dArray chain;
        const std::size_t count = pts.size();
        const std::size_t spans = closed ? count : (count > 0 ? count - 1 : 0);
        for (std::size_t i = 0; i < spans; ++i) {
            const AcGePoint3d& a = pts[i];
            const AcGePoint3d& b = pts[(i + 1) % count];
            const double bulge = i < bulges.size() ? bulges[i] : 0.0;
            AcGePoint3dArray piece =
                bulge == 0.0 ? AcGePoint3dArray{a, b} : cad::approximateBulge(a, b, bulge, n, tol);
            for (int k = chain.isEmpty() ? 0 : 1; k < piece.length(); ++k)
                chain.append(piece[k]);
        }
        if (closed) {
            if (chain.length() > 1 && chain.first().isEqualTo(chain.last()))
                chain.removeLast();
            loops.push_back(chain);
        } else {
            for (int k = 0; k + 1 < chain.length(); ++k)
                segments.push_back({chain[k], chain[k + 1]});
        }
    };
    if (auto* line = AcDbLine::cast(e)) {
        segments.push_back({line->startPoint(), line->endPoint()});
        return Acad::eOk;
    }
    if (auto* c = AcDbCircle::cast(e)) {
        if (!normal)
            normal = c->normal();
        const AcGePoint3d start = c->center() + c->normal().perpVector() * c->radius();
        AcGePoint3dArray arc =
            cad::approximateArc(c->center(), c->normal(), start, 2 * 3.14159265358979323846, tol);
        if (arc.length() > 1)
            arc.removeLast();  // the end repeats the start
        loops.push_back(arc);
        return Acad::eOk;
    }
    if (auto* pl = AcDbPolyline::cast(e)) {
        if (!normal)
            normal = pl->normal();
        std::vector<AcGePoint3d> pts;
        std::vector<double> bulges;
        for (unsigned i = 0; i < pl->numVerts(); ++i) {
            AcGePoint3d p;
            pl->getPointAt(i, p);
            pts.push_back(p);
            bulges.push_back(pl->vertices()[i].bulge);
        }
        addPolyline(pts, bulges, pl->isClosed(), pl->normal());
        return Acad::eOk;
    }
    if (auto* p2 = AcDb2dPolyline::cast(e)) {
        if (!normal)
            normal = p2->normal();
        std::vector<double> bulges;
        for (const auto& v : p2->vertexRecords())
            bulges.push_back(v.bulge);
        const AcGePoint3dArray w = p2->worldVertices();
        addPolyline(w.vector(), bulges, p2->isClosed(), p2->normal());
        return Acad::eOk;
    }
    if (auto* p3 = AcDb3dPolyline::cast(e)) {
        addPolyline(p3->worldVertices().vector(), {}, p3->isClosed(), AcGeVector3d::kZAxis);
        return Acad::eOk;
    }
    return Acad::eNotThatKindOfClass;
}

}  // namespace

Acad::ErrorStatus AcDbRegion::createFromCurves(const std::vector<const AcDbEntity*>& curves,
                                               std::vector<std::unique_ptr<AcDbRegion>>& regions) {
    std::vector<AcGePoint3dArray> loops;
    std::vector<cad::Segment3d> segments;
    std::optional<AcGeVector3d> normal;
    for (const AcDbEntity* e : curves) {
        if (!e)
            return Acad::eNullEntityPointer;
        if (const Acad::ErrorStatus es = piecesOf(e, loops, segments, normal); es != Acad::eOk)
            return es;
    }
    if (!segments.empty()) {
        cad::LoopAssembly joined = cad::assembleLoops(segments, kJoinTolerance);
        if (joined.status != cad::RegionStatus::ok)
            return toErrorStatus(joined.status);
        loops.insert(loops.end(), joined.loops.begin(), joined.loops.end());
    }
    if (loops.empty())
        return Acad::eInvalidInput;
    cad::RegionBuildResult built = cad::regionsFromLoops(loops, {}, normal ? &*normal : nullptr);
    if (built.status != cad::RegionStatus::ok)
        return toErrorStatus(built.status);
    for (cad::PlanarRegion& r : built.regions)
        regions.push_back(std::make_unique<AcDbRegion>(std::move(r)));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                               AcDbVoidPtrArray& regions) {
    std::vector<const AcDbEntity*> curves;
    for (void* p : curveSegments)
        curves.push_back(static_cast<const AcDbEntity*>(p));
    std::vector<std::unique_ptr<AcDbRegion>> made;
    const Acad::ErrorStatus es = createFromCurves(curves, made);
    if (es != Acad::eOk)
        return es;
    for (auto& r : made)
        regions.append(r.release());
    return Acad::eOk;
}

void AcDbRegion::setBody(cad::PlanarRegion body) {
    body_ = std::move(body);
    setAcisData({});
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
    if (!body_)
        return Acad::eNotApplicable;
    area = body_->area();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
    if (!body_)
        return Acad::eNotApplicable;
    normal = body_->normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane) const {
    if (!body_)
        return Acad::eNotApplicable;
    plane = body_->plane();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType operation, AcDbRegion* other) {
    if (!other)
        return Acad::eNullEntityPointer;
    if (!body_ || !other->body_)
        return Acad::eNotApplicable;
    const cad::BoolOp op = operation == AcDb::kBoolUnite       ? cad::BoolOp::unite
                           : operation == AcDb::kBoolIntersect ? cad::BoolOp::intersect
                                                               : cad::BoolOp::subtract;
    return toErrorStatus(cad::booleanOper(op, *body_, *other->body_));
}

Acad::ErrorStatus AcDbRegion::explode(std::vector<std::unique_ptr<AcDbEntity>>& entities) const {
    if (!body_)
        return Acad::eNotApplicable;
    for (const cad::BoundaryLoop& loop : body_->boundaryLoops()) {
        const int n = loop.points.length();
        for (int i = 0; i < n; ++i) {
            auto line = std::make_unique<AcDbLine>(loop.points[i], loop.points[(i + 1) % n]);
            line->setPropertiesFrom(*this);
            entities.push_back(std::move(line));
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::explode(AcDbVoidPtrArray& entitySet) const {
    std::vector<std::unique_ptr<AcDbEntity>> parts;
    const Acad::ErrorStatus es = explode(parts);
    for (auto& p : parts)
        entitySet.append(p.release());
    return es;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& m) {
    if (!body_)
        return Acad::eNotApplicable;
    return toErrorStatus(body_->transformBy(m));
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const {
    extents = {};
    if (!body_)
        return Acad::eNotApplicable;
    for (const cad::BoundaryLoop& loop : body_->boundaryLoops())
        for (const AcGePoint3d& p : loop.points)
            extents.addPoint(p);
    return extents.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}
