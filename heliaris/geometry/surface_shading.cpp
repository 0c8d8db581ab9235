#include "surface_shading.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/region/region_boolean.h"
#include "triangulate.h"

namespace heliaris::geometry {

namespace {

// Heights this close to the surface plane are in it.
constexpr double kOnPlane = 1e-9;
// The sun within this (sine of its angle) of the surface plane casts no shadow on it.
constexpr double kGrazing = 1e-9;
// Relative area below which a lit or shaded remainder counts as nothing.
constexpr double kAreaTol = 1e-9;

std::vector<AcGePoint3d> distinctRing(const AcGePoint3dArray& points) {
    std::vector<AcGePoint3d> out;
    for (const AcGePoint3d& p : points)
        if (out.empty() || !p.isEqualTo(out.back()))
            out.push_back(p);
    while (out.size() > 1 && out.front().isEqualTo(out.back()))
        out.pop_back();
    return out;
}

// Newell normal (not unit) of a ring.
AcGeVector3d newell(const std::vector<AcGePoint3d>& r) {
    AcGeVector3d n;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const AcGePoint3d& a = r[i];
        const AcGePoint3d& b = r[(i + 1) % r.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// A planar convex ring stays whole; everything else is triangulated.
bool isPlanarConvex(const std::vector<AcGePoint3d>& r, const AcGeVector3d& normal) {
    const AcGeVector3d n = normal.normal();
    const AcGeVector3d x = n.perpVector().normal();
    const AcGeVector3d y = n.crossProduct(x);
    convex::Ring flat;
    double size = 0.0;
    for (const AcGePoint3d& p : r) {
        const AcGeVector3d d = p - r[0];
        if (std::fabs(d.dotProduct(n)) > 1e-9 * (1.0 + d.length()))
            return false;
        size = std::max(size, d.length());
        flat.push_back({d.dotProduct(x), d.dotProduct(y)});
    }
    return size > 0.0 && convex::isConvex(flat);
}

// The part of a convex 3D ring (u, v, h) with sign * h ≥ 0.
std::vector<AcGePoint3d> clipHeight(const std::vector<AcGePoint3d>& ring, double sign) {
    std::vector<AcGePoint3d> out;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint3d& p = ring[i];
        const AcGePoint3d& q = ring[(i + 1) % n];
        const double hp = p.z * sign, hq = q.z * sign;
        if (hp >= 0)
            out.push_back(p);
        if ((hp > 0 && hq < 0) || (hp < 0 && hq > 0)) {
            const double t = hp / (hp - hq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, 0.0});
        }
    }
    return out;
}

cad::PlanarRegion ringRegion(const AcGePlane& plane, const convex::Ring& ring) {
    cad::Polygon2d polygon;
    polygon.outer = ring;
    return cad::PlanarRegion(plane, {std::move(polygon)});
}

}  // namespace

ShadingPieces::ShadingPieces(const cShadowCasterList& candidates) {
    for (const cShadowCasterList::Record& r : candidates) {
        const std::vector<AcGePoint3d> ring = distinctRing(r.vertices);
        if (ring.size() < 3)
            continue;
        const AcGeVector3d normal = newell(ring);
        if (normal.length() > 1e-12 && isPlanarConvex(ring, normal)) {
            pieces_.push_back({r.id, ring});
            continue;
        }
        AcGePoint3dArray points;
        for (const AcGePoint3d& p : ring)
            points.append(p);
        std::vector<Triangle> triangles;
        if (!triangulateOutlineInMemory(points, triangles)) {
            // A ring the ear cutting cannot take (crossing itself): a fan from its first vertex.
            triangles.clear();
            for (int i = 2; i < points.length(); ++i)
                triangles.push_back({1, i, i + 1});
        }
        for (const Triangle& t : triangles) {
            const AcGePoint3d &a = points[t[0] - 1], &b = points[t[1] - 1], &c = points[t[2] - 1];
            if ((b - a).crossProduct(c - a).length() > 1e-12)
                pieces_.push_back({r.id, {a, b, c}});
        }
    }
}

SurfaceShading::SurfaceShading(const cad::PlanarRegion& surface, const AcGeVector3d& upward,
                               const ShadingPieces& pieces, AcDbObjectId surfaceRegion,
                               AcDbObjectId surfaceSource)
    : surface_(surface), area_(surface.area()) {
    const AcGePlane& plane = surface_.plane();
    origin_ = plane.pointOnPlane();
    u_ = plane.uAxis();
    v_ = plane.vAxis();
    n_ = u_.crossProduct(v_);
    sideSign_ = n_.dotProduct(upward) < 0.0 ? -1.0 : 1.0;
    bool first = true;
    for (const cad::Polygon2d& polygon : surface_.polygons()) {
        for (const AcGePoint2d& p : polygon.outer) {
            minU_ = first ? p.x : std::min(minU_, p.x);
            maxU_ = first ? p.x : std::max(maxU_, p.x);
            minV_ = first ? p.y : std::min(minV_, p.y);
            maxV_ = first ? p.y : std::max(maxV_, p.y);
            first = false;
        }
    }
    if (surface_.polygons().size() == 1 && surface_.polygons()[0].holes.empty() &&
        convex::isConvex(surface_.polygons()[0].outer))
        outline_ = surface_.polygons()[0].outer;
    for (const ShadingPieces::Piece& piece : pieces.pieces()) {
        if (!piece.id.isNull() && (piece.id == surfaceRegion || piece.id == surfaceSource))
            continue;
        std::vector<AcGePoint3d> local;
        double lo = 0.0, hi = 0.0;
        for (const AcGePoint3d& p : piece.points) {
            const AcGeVector3d d = p - origin_;
            double h = d.dotProduct(n_) * sideSign_;
            if (std::fabs(h) <= kOnPlane)
                h = 0.0;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
            local.push_back({d.dotProduct(u_), d.dotProduct(v_), h});
        }
        if (hi > 0.0) {
            std::vector<AcGePoint3d> part = lo < 0.0 ? clipHeight(local, 1.0) : local;
            if (part.size() >= 3)
                front_.push_back({std::move(part), hi});
        }
        if (lo < 0.0) {
            std::vector<AcGePoint3d> part = hi > 0.0 ? clipHeight(local, -1.0) : local;
            if (part.size() >= 3)
                back_.push_back({std::move(part), -lo});
        }
    }
}

void SurfaceShading::projected(const AcGeVector3d& sun, std::vector<convex::Ring>& rings,
                               bool clipToSurface) const {
    rings.clear();
    const double su = sun.dotProduct(u_), sv = sun.dotProduct(v_);
    const double sh = sun.dotProduct(n_) * sideSign_;
    const double length = sun.length();
    if (length == 0.0 || std::fabs(sh) < kGrazing * length)
        return;
    const std::vector<LocalPiece>& side = sh > 0.0 ? front_ : back_;
    const double ku = su / sh, kv = sv / sh;
    const double scale = std::max({maxU_ - minU_, maxV_ - minV_, 1e-9});
    const convex::Ring box{{minU_, minV_}, {maxU_, minV_}, {maxU_, maxV_}, {minU_, maxV_}};
    convex::Ring ring;
    for (const LocalPiece& piece : side) {
        ring.clear();
        double lo_u = 0, hi_u = 0, lo_v = 0, hi_v = 0;
        for (std::size_t i = 0; i < piece.points.size(); ++i) {
            const AcGePoint3d& p = piece.points[i];
            const AcGePoint2d q{p.x - ku * p.z, p.y - kv * p.z};
            lo_u = i == 0 ? q.x : std::min(lo_u, q.x);
            hi_u = i == 0 ? q.x : std::max(hi_u, q.x);
            lo_v = i == 0 ? q.y : std::min(lo_v, q.y);
            hi_v = i == 0 ? q.y : std::max(hi_v, q.y);
            ring.push_back(q);
        }
        // The box filter before any region work: boxes that only touch do not overlap.
        if (hi_u <= minU_ || maxU_ <= lo_u || hi_v <= minV_ || maxV_ <= lo_v)
            continue;
        ring = convex::withoutDuplicates(ring, 1e-12 * scale);
        const double signedArea = convex::signedArea(ring);
        if (std::fabs(signedArea) <= 1e-14 * scale * scale)
            continue;  // seen edge-on: a line casts no shadow
        if (signedArea < 0.0)
            std::reverse(ring.begin(), ring.end());
        if (clipToSurface && !outline_.empty()) {
            if (convex::disjoint(ring, outline_))
                continue;
            ring = convex::clip(ring, outline_);
        } else {
            ring = convex::clip(ring, box);
        }
        ring = convex::withoutDuplicates(ring, 1e-12 * scale);
        if (ring.size() < 3 || convex::signedArea(ring) <= kAreaTol * area_)
            continue;
        rings.push_back(ring);
    }
}

ShadowStep SurfaceShading::litPart(const AcGeVector3d& sun) const {
    ShadowStep step;
    std::vector<convex::Ring> rings;
    projected(sun, rings, true);
    step.casters = static_cast<int>(rings.size());
    if (rings.empty()) {
        step.lit = surface_;
        step.litArea = area_;
        return step;
    }
    if (!outline_.empty()) {
        for (const convex::Ring& r : rings) {
            if (convex::signedArea(r) >= area_ * (1.0 - kAreaTol)) {
                step.kind = Sunlight::fullyShaded;
                step.lit = cad::PlanarRegion(surface_.plane());
                return step;
            }
        }
    }
    cad::PlanarRegion lit = surface_;
    cad::PlanarRegion next;
    for (const convex::Ring& r : rings) {
        const cad::RegionStatus status =
            cad::combine(cad::BoolOp::subtract, lit, ringRegion(surface_.plane(), r), next);
        if (status != cad::RegionStatus::ok) {
            step.status = status;
            continue;
        }
        lit.swap(next);
        if (lit.isEmpty())
            break;
    }
    step.litArea = lit.area();
    if (step.litArea >= area_ * (1.0 - kAreaTol)) {
        step.lit = surface_;
        step.litArea = area_;
    } else if (step.litArea <= area_ * kAreaTol) {
        step.kind = Sunlight::fullyShaded;
        step.lit = cad::PlanarRegion(surface_.plane());
        step.litArea = 0.0;
    } else {
        step.kind = Sunlight::partlyShaded;
        step.lit = std::move(lit);
    }
    return step;
}

std::vector<cad::PlanarRegion> SurfaceShading::shadowRegions(const AcGeVector3d& sun) const {
    std::vector<convex::Ring> rings;
    projected(sun, rings, false);
    std::vector<cad::PlanarRegion> out;
    for (const convex::Ring& r : rings)
        out.push_back(ringRegion(surface_.plane(), r));
    return out;
}

}  // namespace heliaris::geometry
