/*
 * Implements PlanarRegion, whose polygons are kept in the plane's (u, v) coordinates in normal
 * orientation, and the frame maps that move polygons between planes. transformBy and mapPolygons
 * rewrite coordinates through a FrameMap, while mapInto and validate only test them. validate
 * hands the polygons to GEOS through the calling thread's context. frameMap returns an exact
 * identity for equal frames, letting mapPolygons and mapInto skip work.
 */
#include "planar_region.h"

#include <cmath>
#include <utility>

#include "geos_handle.h"

namespace cad {

PlanarRegion::PlanarRegion(const AcGePlane& plane, std::vector<Polygon2d> polygons)
    : plane_(plane), polygons_(std::move(polygons)) {
    // Orientation is normalised once here, so area and GEOS checks see outer loops
    // counter-clockwise and holes clockwise.
    for (Polygon2d& polygon : polygons_)
        normalizeOrientation(polygon);
}

int PlanarRegion::loopCount() const {
    int count = 0;
    for (const Polygon2d& polygon : polygons_) {
        count += 1 + static_cast<int>(polygon.holes.size());
    }
    return count;
}

double PlanarRegion::area() const {
    double sum = 0.0;
    for (const Polygon2d& polygon : polygons_)
        sum += polygonArea(polygon);
    return sum;
}

void PlanarRegion::swap(PlanarRegion& other) noexcept {
    std::swap(plane_, other.plane_);
    polygons_.swap(other.polygons_);
}

std::vector<BoundaryLoop> PlanarRegion::boundaryLoops() const {
    std::vector<BoundaryLoop> loops;
    auto add = [&](const Loop2d& loop, bool hole, int index) {
        BoundaryLoop out;
        out.isHole = hole;
        out.polygon = index;
        // Reserves room for the loop's points before appending them.
        out.points.setPhysicalLength(static_cast<int>(loop.size()));
        for (const AcGePoint2d& p : loop)
            out.points.append(plane_.evalPoint(p));
        loops.push_back(std::move(out));
    };
    for (std::size_t i = 0; i < polygons_.size(); ++i) {
        // Loops come out polygon by polygon, outer loop first, and BoundaryLoop::polygon indexes
        // into polygons().
        add(polygons_[i].outer, false, static_cast<int>(i));
        for (const Loop2d& hole : polygons_[i].holes)
            add(hole, true, static_cast<int>(i));
    }
    return loops;
}

RegionStatus PlanarRegion::transformBy(const AcGeMatrix3d& m) {
    const AcGePoint3d origin = m.apply(plane_.pointOnPlane());
    const AcGeVector3d u = m.apply(plane_.uAxis());
    const AcGeVector3d v = m.apply(plane_.vAxis());
    // The cross product of the transformed axes shows whether the plane stays two-dimensional; the
    // threshold is relative to the squared axis lengths, so uniform scaling does not change the
    // verdict, and a NaN or infinite length also counts as degenerate.
    const AcGeVector3d n = u.crossProduct(v);
    if (!std::isfinite(n.length()) || n.length() <= 1e-12 * (u.lengthSqrd() + v.lengthSqrd()) ||
        u.isZeroLength()) {
        // Returning before any assignment leaves plane_ and polygons_ unchanged.
        return RegionStatus::degenerate;
    }
    const AcGePlane plane(origin, u, v);
    // (x, y) -> origin + x u + y v, expressed in the new frame.
    FrameMap map;
    map.identity = false;
    // Each transformed axis is expressed in the new plane's axes; the offsets are zero because the
    // new plane is built on the transformed origin.
    map.a = u.dotProduct(plane.uAxis());
    map.b = v.dotProduct(plane.uAxis());
    map.d = u.dotProduct(plane.vAxis());
    map.e = v.dotProduct(plane.vAxis());
    map.c = map.f = 0.0;
    // Polygons are mapped before plane_ is replaced; mapPolygons also restores orientation when
    // the transform mirrors the plane.
    polygons_ = mapPolygons(polygons_, map);
    plane_ = plane;
    return RegionStatus::ok;
}

RegionStatus PlanarRegion::validate(std::string* reason) const {
    for (const Polygon2d& polygon : polygons_) {
        // Checked before GEOS, so NaN coordinates and loops under three points never reach it.
        auto finite = [](const Loop2d& loop) {
            for (const AcGePoint2d& p : loop) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    return false;
            }
            return loop.size() >= 3;
        };
        bool ok = finite(polygon.outer);
        for (const Loop2d& hole : polygon.holes)
            ok = ok && finite(hole);
        if (!ok) {
            if (reason)
                *reason = "loop with fewer than three points or non-finite coordinates";
            return RegionStatus::invalidInput;
        }
    }
    if (polygons_.empty())
        return RegionStatus::ok;
    geos::Context& ctx = geos::threadContext();
    // Clearing first makes lastError refer only to this build.
    ctx.clearError();
    const geos::Geometry g = geos::makeGeometry(ctx, polygons_);
    if (!g) {
        if (reason)
            *reason = ctx.lastError();
        return RegionStatus::geosFailure;
    }
    std::string why = geos::invalidityReason(ctx, g.get());
    // Every reason GEOS gives is reported as selfIntersecting, including a hole outside its
    // outline.
    if (why.empty())
        return RegionStatus::ok;
    if (reason)
        *reason = std::move(why);
    return RegionStatus::selfIntersecting;
}

FrameMap frameMap(const AcGePlane& from, const AcGePlane& to) {
    FrameMap map;
    // Exact comparison only; frames equal within rounding still get a full, near-identity map.
    if (from.pointOnPlane() == to.pointOnPlane() && from.uAxis() == to.uAxis() &&
        from.vAxis() == to.vAxis()) {
        return map;
    }
    // A point (x, y) of from is from.origin + x fu + y fv in world space; its to coordinates are
    // that point minus to.origin, dotted with tu and tv. Example: equal axes, from.origin 5 units
    // along tu: a = e = 1, c = 5, and (1, 2) maps to (6, 2).
    const AcGeVector3d d = from.pointOnPlane() - to.pointOnPlane();
    map.identity = false;
    map.a = from.uAxis().dotProduct(to.uAxis());
    map.b = from.vAxis().dotProduct(to.uAxis());
    map.c = d.dotProduct(to.uAxis());
    map.d = from.uAxis().dotProduct(to.vAxis());
    map.e = from.vAxis().dotProduct(to.vAxis());
    map.f = d.dotProduct(to.vAxis());
    return map;
}

std::vector<Polygon2d> mapPolygons(const std::vector<Polygon2d>& polygons, const FrameMap& map) {
    // The identity map returns a copy of the input.
    if (map.identity)
        return polygons;
    std::vector<Polygon2d> out;
    out.reserve(polygons.size());
    auto mapLoop = [&](const Loop2d& loop) {
        Loop2d mapped;
        mapped.reserve(loop.size());
        for (const AcGePoint2d& p : loop)
            mapped.push_back(map.apply(p));
        return mapped;
    };
    for (const Polygon2d& polygon : polygons) {
        Polygon2d mapped{mapLoop(polygon.outer), {}};
        for (const Loop2d& hole : polygon.holes)
            mapped.holes.push_back(mapLoop(hole));
        normalizeOrientation(mapped);
        out.push_back(std::move(mapped));
    }
    return out;
}

RegionStatus PlanarRegion::mapInto(const AcGePlane& target, double planarity, FrameMap& map) const {
    map = frameMap(plane_, target);
    if (map.identity)
        return RegionStatus::ok;
    // Height above the target plane of a point (x, y) of this region: h0 + hx x + hy y.
    const AcGeVector3d n = target.normal();
    // h0 is the height of this plane's origin over the target and hx, hy the rise per unit of u
    // and v, so each vertex costs one expression.
    const double h0 = (plane_.pointOnPlane() - target.pointOnPlane()).dotProduct(n);
    const double hx = plane_.uAxis().dotProduct(n);
    const double hy = plane_.vAxis().dotProduct(n);
    auto check = [&](const Loop2d& loop) {
        for (const AcGePoint2d& p : loop) {
            // Written as a negated <= so a NaN height fails; only vertices of outer loops are
            // tested.
            if (!(std::fabs(h0 + hx * p.x + hy * p.y) <= planarity))
                return false;
        }
        return true;
    };
    for (const Polygon2d& polygon : polygons_) {
        if (!check(polygon.outer))
            return RegionStatus::notCoplanar;
    }
    return RegionStatus::ok;
}

}  // namespace cad
