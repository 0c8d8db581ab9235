#include "region_set.h"

#include <algorithm>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_split.h"

namespace heliaris::balance {

namespace {

void add(StepValues& sums, const StepValues& v) {
    sums.sunshine += v.sunshine;
    sums.direct += v.direct;
    sums.diffuse += v.diffuse;
}

StepValues shaded(const StepValues& v) {
    return {0.0, 0.0, v.diffuse};
}

// Both parts by the engine, whatever the position of the piece.
cad::SplitResult splitByBooleans(const cad::PlanarRegion& piece, const cad::PlanarRegion& lit) {
    cad::SplitResult r;
    r.kind = cad::SplitKind::split;
    r.inside = cad::PlanarRegion(piece.plane());
    r.outside = cad::PlanarRegion(piece.plane());
    r.status = cad::combine(cad::BoolOp::intersect, piece, lit, r.inside);
    if (r.status == cad::RegionStatus::ok)
        r.status = cad::combine(cad::BoolOp::subtract, piece, lit, r.outside);
    return r;
}

bool samePlane(const AcGePlane& a, const AcGePlane& b) {
    return a.pointOnPlane() == b.pointOnPlane() && a.uAxis() == b.uAxis() && a.vAxis() == b.vAxis();
}

bool boxesApart(const cad::Box2d& a, const cad::Box2d& b) {
    return a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY;
}

}  // namespace

cad::Box2d regionBox(const cad::PlanarRegion& region) {
    cad::Box2d box;
    bool first = true;
    for (const cad::Polygon2d& p : region.polygons()) {
        const cad::Box2d b = cad::boundsOf(p.outer);
        if (first) {
            box = b;
            first = false;
            continue;
        }
        box.minX = std::min(box.minX, b.minX);
        box.minY = std::min(box.minY, b.minY);
        box.maxX = std::max(box.maxX, b.maxX);
        box.maxY = std::max(box.maxY, b.maxY);
    }
    return box;
}

void RegionSet::push(std::vector<BalancePiece>& into, cad::PlanarRegion region, double area,
                     const StepValues& sums) {
    const cad::Box2d box = regionBox(region);
    into.push_back({std::move(region), area, sums, box});
}

RegionSet::RegionSet(const cad::PlanarRegion& surface, bool exhaustive)
    : surface_(surface), area_(surface.area()), exhaustive_(exhaustive) {}

void RegionSet::addToAll(const StepValues& v, const BreakPoll& poll, bool& broken) {
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        if (poll && poll()) {
            broken = true;
            return;
        }
    for (BalancePiece& p : pieces_)
        add(p.sums, v);
}

bool RegionSet::addStep(const LitStep& step, const StepValues& values, const BreakPoll& poll) {
    const bool whole = step.fullyLit || step.litArea >= area_;
    const bool dark = !whole && step.litArea <= 0.0;
    bool broken = false;
    if (!started_) {
        if (poll && poll())
            return false;
        started_ = true;
        if (whole) {
            push(pieces_, surface_, area_, values);
        } else if (dark) {
            push(pieces_, surface_, area_, shaded(values));
        } else {
            const cad::LitRegion lit(step.lit);
            cad::SplitResult r = lit.split(surface_);
            if (lit.status() != cad::RegionStatus::ok || r.status != cad::RegionStatus::ok) {
                ++failures_;
                push(pieces_, surface_, area_, values);
                return false;
            }
            const double in = r.inside.area(), out = r.outside.area();
            if (in > 0.0)
                push(pieces_, std::move(r.inside), in, values);
            if (out > 0.0)
                push(pieces_, std::move(r.outside), out, shaded(values));
            if (pieces_.empty())
                push(pieces_, surface_, area_, shaded(values));
        }
        return true;
    }
    if (whole || dark) {
        addToAll(whole ? values : shaded(values), poll, broken);
        return !broken;
    }
    const cad::LitRegion lit(step.lit);
    if (lit.status() != cad::RegionStatus::ok) {
        ++failures_;
        addToAll(values, poll, broken);
        return false;
    }
    std::vector<BalancePiece> next;
    next.reserve(pieces_.size() + 4);
    // Pieces whose box lies apart from the lit part's box are wholly shaded: no engine call.
    const bool boxTest = !exhaustive_ && samePlane(step.lit.plane(), surface_.plane());
    const cad::Box2d litBox = regionBox(step.lit);
    for (BalancePiece& p : pieces_) {
        if (poll && poll())
            return false;
        if (boxTest && boxesApart(p.box, litBox)) {
            ++shortcuts_;
            next.push_back(std::move(p));
            add(next.back().sums, shaded(values));
            continue;
        }
        cad::SplitResult r =
            exhaustive_ ? splitByBooleans(p.region, step.lit) : lit.split(p.region);
        if (r.status != cad::RegionStatus::ok) {
            ++failures_;
            next.push_back(std::move(p));
            add(next.back().sums, values);
            continue;
        }
        StepValues lsum = p.sums, dsum = p.sums;
        add(lsum, values);
        add(dsum, shaded(values));
        switch (r.kind) {
            case cad::SplitKind::inside:
                ++shortcuts_;
                next.push_back({std::move(p.region), p.area, lsum, p.box});
                break;
            case cad::SplitKind::outside:
                ++shortcuts_;
                next.push_back({std::move(p.region), p.area, dsum, p.box});
                break;
            case cad::SplitKind::split: {
                ++splits_;
                const double in = r.inside.area(), out = r.outside.area();
                if (in > 0.0)
                    push(next, std::move(r.inside), in, lsum);
                if (out > 0.0)
                    push(next, std::move(r.outside), out, dsum);
                break;
            }
        }
    }
    if (next.empty())
        return true;  // no piece survived: the old pieces stay (the lit area is above 0 here)
    pieces_ = std::move(next);
    return true;
}

}  // namespace heliaris::balance
