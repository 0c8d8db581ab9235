#include "surface_shading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
    std::vector<BoxGrid::Box> boxes;
    boxes.reserve(pieces_.size());
    extents_.reserve(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const std::vector<AcGePoint3d>& points = pieces_[i].points;
        Extent e{{points[0].x, points[0].y, points[0].x, points[0].y}, points[0].z};
        for (const AcGePoint3d& p : points) {
            e.xy.lx = std::min(e.xy.lx, p.x);
            e.xy.ly = std::min(e.xy.ly, p.y);
            e.xy.hx = std::max(e.xy.hx, p.x);
            e.xy.hy = std::max(e.xy.hy, p.y);
            e.top = std::max(e.top, p.z);
        }
        top_ = i == 0 ? e.top : std::max(top_, e.top);
        extents_.push_back(e);
        boxes.push_back(e.xy);
    }
    grid_.build(boxes);
}

void ShadingPieces::near(double lx, double ly, double hx, double hy, double floor, double slope,
                         std::vector<std::size_t>& out) const {
    out.clear();
    if (pieces_.empty() || !(top_ > floor))
        return;
    const auto take = [&](std::size_t i) {
        const Extent& e = extents_[i];
        if (!(e.top > floor))
            return;
        const double reach = (e.top - floor) * slope;
        const double dx = std::max({e.xy.lx - hx, lx - e.xy.hx, 0.0});
        const double dy = std::max({e.xy.ly - hy, ly - e.xy.hy, 0.0});
        if (dx <= reach && dy <= reach && (reach == 0.0 || std::hypot(dx, dy) <= reach))
            out.push_back(i);
    };
    for (const std::size_t i : grid_.wide())
        take(i);
    const double reach = (top_ - floor) * slope;
    grid_.query(lx - reach, ly - reach, hx + reach, hy + reach, take);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

SurfaceShading::SurfaceShading(const cad::PlanarRegion& surface, const AcGeVector3d& upward,
                               const ShadingPieces& pieces, AcDbObjectId self, double lowestSun)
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
    // The (u, v) box in the world: its corners' extent in x and y, its lowest z.
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    for (int k = 0; k < 4; ++k) {
        const AcGePoint3d c =
            origin_ + u_ * (k == 1 || k == 2 ? maxU_ : minU_) + v_ * (k >= 2 ? maxV_ : minV_);
        bx0 = k == 0 ? c.x : std::min(bx0, c.x);
        by0 = k == 0 ? c.y : std::min(by0, c.y);
        bx1 = k == 0 ? c.x : std::max(bx1, c.x);
        by1 = k == 0 ? c.y : std::max(by1, c.y);
        floor_ = k == 0 ? c.z : std::min(floor_, c.z);
    }
    // A point shading a point of the box at sun altitude a lies above it, at most its height
    // difference times cot a away in x and y: with the piece's highest point and the lowest
    // sun that is the piece's reach. A piece that does not rise above the box's lowest point
    // shades nothing while the sun is up. (Margins keep pieces on the border.)
    std::vector<std::size_t> taken;
    if (lowestSun > 0.0 && lowestSun <= 1.0) {
        const double margin =
            1e-9 * (1.0 + std::fabs(pieces.top()) + std::fabs(floor_) + (bx1 - bx0) + (by1 - by0));
        const double slope = std::sqrt(1.0 - lowestSun * lowestSun) / lowestSun * (1.0 + 1e-9);
        pieces.near(bx0, by0, bx1, by1, floor_ - margin, slope, taken);
    } else {
        taken.resize(pieces.pieces().size());
        for (std::size_t i = 0; i < taken.size(); ++i)
            taken[i] = i;
    }
    std::vector<LocalPiece> front, back;
    bool anyTaken = false;
    for (const std::size_t index : taken) {
        const ShadingPieces::Piece& piece = pieces.pieces()[index];
        if (!piece.id.isNull() && piece.id == self)
            continue;
        for (const AcGePoint3d& p : piece.points) {
            top_ = anyTaken ? std::max(top_, p.z) : p.z;
            anyTaken = true;
        }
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
                front.push_back({std::move(part), hi});
        }
        if (lo < 0.0) {
            std::vector<AcGePoint3d> part = hi > 0.0 ? clipHeight(local, -1.0) : local;
            if (part.size() >= 3)
                back.push_back({std::move(part), -lo});
        }
    }
    front_.build(std::move(front));
    back_.build(std::move(back));
}

void SurfaceShading::Side::build(std::vector<LocalPiece> pieces) {
    pieces_ = std::move(pieces);
    seen_.assign(pieces_.size(), 0);
    lows_.clear();
    height_ = 0.0;
    span_ = 0.0;
    // The boxes of the pieces in (u, v) and their heights.
    std::vector<BoxGrid::Box> boxes;
    boxes.reserve(pieces_.size());
    for (const LocalPiece& piece : pieces_) {
        const AcGePoint3d& first = piece.points[0];
        BoxGrid::Box b{first.x, first.y, first.x, first.y};
        double low = piece.heightMax;
        for (const AcGePoint3d& p : piece.points) {
            b.lx = std::min(b.lx, p.x);
            b.ly = std::min(b.ly, p.y);
            b.hx = std::max(b.hx, p.x);
            b.hy = std::max(b.hy, p.y);
            low = std::min(low, std::fabs(p.z));
        }
        height_ = std::max(height_, piece.heightMax);
        lows_.push_back(low);
        boxes.push_back(b);
    }
    grid_.build(boxes, &lows_);
    std::vector<bool> wide(pieces_.size(), false);
    for (const std::size_t i : grid_.wide())
        wide[i] = true;
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        if (!wide[i])
            span_ = std::max(span_, pieces_[i].heightMax - lows_[i]);
}

void SurfaceShading::Side::candidates(double ku, double kv, const AcGePoint2d& lo,
                                      const AcGePoint2d& hi, double reach,
                                      std::vector<std::size_t>& out) const {
    out.clear();
    if (pieces_.empty())
        return;
    if (++query_ == 0) {  // the stamps wrapped around: start afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const double height = std::max(std::min(height_, reach), 0.0);
    // A point (u, v, h) of a piece reaches the box when (u, v) lies in it moved by h · (ku, kv):
    // a piece is taken where the way from t0 to t1 meets its heights.
    const auto take = [&](std::size_t i, double t0, double t1) {
        if (seen_[i] != query_ && lows_[i] <= t1 && t0 <= pieces_[i].heightMax) {
            seen_[i] = query_;
            out.push_back(i);
        }
    };
    for (const std::size_t i : grid_.wide())
        take(i, 0.0, height);
    if (!grid_.hasCells()) {
        std::sort(out.begin(), out.end());
        return;  // every piece is wide
    }
    // The box is moved along t · (ku, kv); beyond the grid it meets nothing.
    const double gridLu = grid_.lowX(), gridLv = grid_.lowY();
    const double gridHu = grid_.highX(), gridHv = grid_.highY();
    double tEnd = height;
    if (ku > 0)
        tEnd = std::min(tEnd, (gridHu - lo.x) / ku);
    if (ku < 0)
        tEnd = std::min(tEnd, (gridLu - hi.x) / ku);
    if (kv > 0)
        tEnd = std::min(tEnd, (gridHv - lo.y) / kv);
    if (kv < 0)
        tEnd = std::min(tEnd, (gridLv - hi.y) / kv);
    tEnd = std::max(tEnd, 0.0);
    const double speed = std::max(std::fabs(ku), std::fabs(kv));
    const double dt = speed > 0 ? grid_.cell() / speed : tEnd + 1.0;
    // The swept box as boxes around consecutive positions, each holding the way between them.
    for (double t0 = 0.0;; t0 += dt) {
        const double t1 = std::min(t0 + dt, tEnd);
        const double u0 = std::min(lo.x + t0 * ku, lo.x + t1 * ku);
        const double u1 = std::max(hi.x + t0 * ku, hi.x + t1 * ku);
        const double v0 = std::min(lo.y + t0 * kv, lo.y + t1 * kv);
        const double v1 = std::max(hi.y + t0 * kv, hi.y + t1 * kv);
        // A cell lists its pieces by their least height: only those from t0 less the greatest
        // range of a piece (and a margin) up to t1 can meet the way from t0 to t1.
        grid_.cells(u0, v0, u1, v1, [&](const std::size_t* begin, const std::size_t* end) {
            const double from = t0 - span_ - 1e-9 * (1.0 + span_ + std::fabs(t0));
            const std::size_t* e =
                std::partition_point(begin, end, [&](std::size_t i) { return lows_[i] < from; });
            for (; e != end && lows_[*e] <= t1; ++e)
                take(*e, t0, t1);
        });
        if (t1 >= tEnd)
            break;
    }
    std::sort(out.begin(), out.end());
}

void SurfaceShading::projected(const AcGeVector3d& sun, std::vector<convex::Ring>& rings,
                               bool clipToSurface) const {
    rings.clear();
    const double su = sun.dotProduct(u_), sv = sun.dotProduct(v_);
    const double sh = sun.dotProduct(n_) * sideSign_;
    const double length = sun.length();
    if (length == 0.0 || std::fabs(sh) < kGrazing * length)
        return;
    const Side& side = sh > 0.0 ? front_ : back_;
    const double ku = su / sh, kv = sv / sh;
    // Only the pieces the index names can reach the surface's box; they are worked on in the
    // order of the side, as if every piece were tried.
    // A point at height h lands h · (ku, kv) away; behind the surface (h < 0) that is the other
    // way.
    const double toward = sh > 0.0 ? 1.0 : -1.0;
    // A piece lands on the box only from above it: a point at height |h| lands |h| · s.z / |sh|
    // lower, so heights beyond what the highest piece can lose down to the box's lowest point
    // reach nothing (a margin keeps the border).
    double reach = std::numeric_limits<double>::infinity();
    if (sun.z > 0.0) {
        const double rise = std::max(top_ - floor_, 0.0);
        reach = rise * std::fabs(sh) / sun.z * (1.0 + 1e-9) +
                1e-9 * (1.0 + std::fabs(top_) + std::fabs(floor_));
    }
    side.candidates(toward * ku, toward * kv, {minU_, minV_}, {maxU_, maxV_}, reach, candidates_);
    const double scale = std::max({maxU_ - minU_, maxV_ - minV_, 1e-9});
    const convex::Ring box{{minU_, minV_}, {maxU_, minV_}, {maxU_, maxV_}, {minU_, maxV_}};
    convex::Ring ring;
    for (const std::size_t index : candidates_) {
        const LocalPiece& piece = side.pieces()[index];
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
