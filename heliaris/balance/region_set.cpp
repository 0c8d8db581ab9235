#include "region_set.h"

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

}  // namespace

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
            pieces_.push_back({surface_, area_, values});
        } else if (dark) {
            pieces_.push_back({surface_, area_, shaded(values)});
        } else {
            const cad::LitRegion lit(step.lit);
            cad::SplitResult r = lit.split(surface_);
            if (lit.status() != cad::RegionStatus::ok || r.status != cad::RegionStatus::ok) {
                ++failures_;
                pieces_.push_back({surface_, area_, values});
                return false;
            }
            const double in = r.inside.area(), out = r.outside.area();
            if (in > 0.0)
                pieces_.push_back({std::move(r.inside), in, values});
            if (out > 0.0)
                pieces_.push_back({std::move(r.outside), out, shaded(values)});
            if (pieces_.empty())
                pieces_.push_back({surface_, area_, shaded(values)});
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
    for (const BalancePiece& p : pieces_) {
        if (poll && poll())
            return false;
        cad::SplitResult r =
            exhaustive_ ? splitByBooleans(p.region, step.lit) : lit.split(p.region);
        if (r.status != cad::RegionStatus::ok) {
            ++failures_;
            next.push_back(p);
            add(next.back().sums, values);
            continue;
        }
        StepValues lsum = p.sums, dsum = p.sums;
        add(lsum, values);
        add(dsum, shaded(values));
        switch (r.kind) {
            case cad::SplitKind::inside:
                ++shortcuts_;
                next.push_back({p.region, p.area, lsum});
                break;
            case cad::SplitKind::outside:
                ++shortcuts_;
                next.push_back({p.region, p.area, dsum});
                break;
            case cad::SplitKind::split: {
                ++splits_;
                const double in = r.inside.area(), out = r.outside.area();
                if (in > 0.0)
                    next.push_back({std::move(r.inside), in, lsum});
                if (out > 0.0)
                    next.push_back({std::move(r.outside), out, dsum});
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
