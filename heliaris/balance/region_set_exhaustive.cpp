// The reference way of updating the balance regions: the lit part made by the region engine
// (the surface minus every shadow) and every region split by it with an intersection and a
// difference. Slow; kept for checking the cells against it and for surfaces the cells cannot
// take.
#include "platform/cad/region/region_boolean.h"
#include "region_set.h"

namespace heliaris::balance {

StepEffect RegionSet::addStepExhaustive(const std::vector<Ring>& shadows, const StepValues& values,
                                        const BreakPoll& poll) {
    if (poll && poll())
        return StepEffect::broken;
    cad::PlanarRegion lit = surface_, next;
    for (const Ring& r : shadows) {
        if (r.size() < 3)
            continue;
        if (cad::combine(cad::BoolOp::subtract, lit,
                         cad::PlanarRegion(surface_.plane(), {cad::Polygon2d{r, {}}}),
                         next) != cad::RegionStatus::ok) {
            ++failures_;  // this shadow counts as not there
            continue;
        }
        lit.swap(next);
    }
    const double litArea = lit.area();
    if (litArea <= area_ * kLitAreaTolerance)
        return StepEffect::wholeShadow;
    const bool first = !started_;
    started_ = true;
    if (litArea >= area_ * (1.0 - kLitAreaTolerance)) {
        if (first)
            regions_.push_back({surface_, area_, {}, {}, {}});
        addToAll(values);
        return StepEffect::lit;
    }
    if (first)
        regions_.push_back({surface_, area_, {}, {}, {}});
    std::vector<BalancePiece> split;
    split.reserve(regions_.size() + 4);
    for (const BalancePiece& p : regions_) {
        if (poll && poll())
            return StepEffect::broken;
        cad::PlanarRegion in, out;
        if (cad::combine(cad::BoolOp::intersect, p.region, lit, in) != cad::RegionStatus::ok ||
            cad::combine(cad::BoolOp::subtract, p.region, lit, out) != cad::RegionStatus::ok) {
            ++failures_;
            split.push_back(p);
            add(split.back().sums, values);
            continue;
        }
        ++splits_;
        StepValues lsum = p.sums, dsum = p.sums;
        add(lsum, values);
        add(dsum, shaded(values));
        if (const double a = in.area(); a > 0.0)
            split.push_back({std::move(in), a, lsum, lsum, lsum});
        if (const double a = out.area(); a > 0.0)
            split.push_back({std::move(out), a, dsum, dsum, dsum});
    }
    if (!split.empty())
        regions_ = std::move(split);
    return StepEffect::split;
}

}  // namespace heliaris::balance
