#include "region_set.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_pieces.h"
#include "platform/cad/region/tile_union.h"

namespace heliaris::balance {

namespace convex = geometry::convex;

namespace {

cad::Box2d boxOf(const convex::Ring& ring) {
    return cad::boundsOf(ring);
}

bool apart(const cad::Box2d& a, const cad::Box2d& b) {
    return a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
}

// A step's shadow with its box and the lines of its edges.
struct Shadow {
    const convex::Ring* ring;
    cad::Box2d box;
    std::vector<convex::Line> edges;
};

enum class Contact { apart, inside, crossing };

// The share of the tolerance a single cell may take up with the steps whose shadow outline
// crossed it without a cut; the rest is left for joining cells into regions.
constexpr double kCellShare = 0.25;

// How a convex part lies against a shadow (both counter-clockwise): apart (at most touching),
// inside it, or crossing its outline. Separating axes: the shadow's edges, then the part's.
Contact contact(const convex::Ring& part, const Shadow& shadow, double tol) {
    bool inside = true;
    for (const convex::Line& e : shadow.edges) {
        // Apart when every corner is on the right of (or on) the edge; not inside once one is
        // clearly on the right.
        bool left = false;
        for (const AcGePoint2d& p : part) {
            const double d = e.side(p);
            if (d > tol) {
                left = true;
                if (!inside)
                    break;
            } else if (d < -tol) {
                inside = false;
                if (left)
                    break;
            }
        }
        if (!left)
            return Contact::apart;
    }
    if (inside)
        return Contact::inside;
    const convex::Ring& ring = *shadow.ring;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const convex::Line l =
            convex::Line::through(part[i], part[i + 1 == part.size() ? 0 : i + 1]);
        if (l.nx == 0.0 && l.ny == 0.0)
            continue;
        bool allRight = true;
        for (const AcGePoint2d& q : ring)
            if (l.side(q) > tol) {
                allRight = false;
                break;
            }
        if (allRight)
            return Contact::apart;
    }
    return Contact::crossing;
}

// Where the parts of one cell went in a step.

// Puts fragments of one cell back together where two of them form a convex polygon.
void mergeConvex(std::vector<convex::Ring>& rings, double areaTol) {
    if (rings.size() < 2)
        return;
    std::vector<double> areas;
    areas.reserve(rings.size());
    for (const convex::Ring& r : rings)
        areas.push_back(convex::signedArea(r));
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rings.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rings.size() && !merged; ++j) {
                convex::Ring u =
                    convex::convexUnion(rings[i], areas[i], rings[j], areas[j], areaTol);
                if (u.empty())
                    continue;
                areas[i] += areas[j];
                rings[i] = std::move(u);
                rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(j));
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
}

// Joins overlapping or touching shadows whose union is convex (the faces of one convex body
// make one shadow), so that cells are tested and cut against fewer outlines.
void mergeShadows(std::vector<convex::Ring>& rings, double areaTol) {
    std::vector<double> areas;
    std::vector<cad::Box2d> boxes;
    for (const convex::Ring& r : rings) {
        areas.push_back(convex::signedArea(r));
        boxes.push_back(boxOf(r));
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        for (std::size_t j = i + 1; j < rings.size(); ++j) {
            const cad::Box2d &a = boxes[i], &b = boxes[j];
            if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY)
                continue;
            const convex::Ring common = convex::clip(rings[j], rings[i]);
            const double shared = common.size() >= 3 ? convex::signedArea(common) : 0.0;
            convex::Ring u =
                convex::convexUnion(rings[i], areas[i], rings[j], areas[j] - shared, areaTol);
            if (u.empty())
                continue;
            areas[i] = convex::signedArea(u);
            boxes[i] = boxOf(u);
            rings[i] = std::move(u);
            rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(j));
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
            j = i;  // the grown shadow may now join earlier ones
        }
    }
}

bool sameArea(double a, double b) {
    return std::fabs(a - b) <= 1e-7 * std::max(a, b) + 1e-12;
}

// The cells of one history as one region. The union must keep their area (they do not
// overlap); where the engine's union loses a part, the cells are joined one by one and a cell
// that still cannot be joined stays a polygon of its own, touching the others.
cad::PlanarRegion uniteCells(const AcGePlane& plane, std::vector<cad::Polygon2d> cells,
                             double tol) {
    std::vector<cad::Loop2d> tiles;
    tiles.reserve(cells.size());
    for (const cad::Polygon2d& c : cells)
        tiles.push_back(c.outer);
    if (cad::PlanarRegion joined(plane);
        cad::uniteTiles(plane, tiles, joined, tol) == cad::RegionStatus::ok)
        return joined;
    double total = 0.0;
    for (const cad::Polygon2d& c : cells)
        total += cad::polygonArea(c);
    cad::PlanarRegion united(plane);
    if (cad::uniteAll(plane, cells, united) == cad::RegionStatus::ok &&
        sameArea(united.area(), total))
        return united;
    cad::PlanarRegion joined(plane), next;
    std::vector<cad::Polygon2d> loose;
    double joinedArea = 0.0;
    for (cad::Polygon2d& c : cells) {
        const double a = cad::polygonArea(c);
        const cad::PlanarRegion cell(plane, {c});
        if (cad::combine(cad::BoolOp::unite, joined, cell, next) == cad::RegionStatus::ok &&
            sameArea(next.area(), joinedArea + a)) {
            joined.swap(next);
            joinedArea += a;
        } else {
            loose.push_back(std::move(c));
        }
    }
    std::vector<cad::Polygon2d> polygons = joined.polygons();
    polygons.insert(polygons.end(), std::make_move_iterator(loose.begin()),
                    std::make_move_iterator(loose.end()));
    return cad::PlanarRegion(plane, std::move(polygons));
}

StepValues lowest(const StepValues& a, const StepValues& b) {
    return {std::min(a.sunshine, b.sunshine), std::min(a.direct, b.direct),
            std::min(a.diffuse, b.diffuse)};
}

StepValues highest(const StepValues& a, const StepValues& b) {
    return {std::max(a.sunshine, b.sunshine), std::max(a.direct, b.direct),
            std::max(a.diffuse, b.diffuse)};
}

StepValues scaled(const StepValues& v, double f) {
    return {v.sunshine * f, v.direct * f, v.diffuse * f};
}

// True when the range from `low` to `high` is no wider than `tol` per value: then every point's
// sums lie within `tol` of the mean of any part of it, also after the part is split again.
bool withinTolerance(const StepValues& low, const StepValues& high, const StepValues& tol) {
    const auto fits = [](double lo, double hi, double t) {
        return hi - lo <= t + 1e-12 * (std::fabs(hi) + t);
    };
    return fits(low.sunshine, high.sunshine, tol.sunshine) &&
           fits(low.direct, high.direct, tol.direct) &&
           fits(low.diffuse, high.diffuse, tol.diffuse);
}

// The points of a part of the surface: their area, the integral of their sums over it, and the
// range of their sums.
struct Spread {
    double area = 0.0;
    StepValues integral, low, high;

    StepValues mean() const { return scaled(integral, 1.0 / area); }
    void join(const Spread& o) {
        if (area <= 0.0) {
            *this = o;
            return;
        }
        area += o.area;
        add(integral, o.integral);
        low = lowest(low, o.low);
        high = highest(high, o.high);
    }
    static Spread joined(Spread a, const Spread& b) {
        a.join(b);
        return a;
    }
    bool within(const StepValues& tol) const { return withinTolerance(low, high, tol); }
};

}  // namespace

RegionSet::RegionSet(const cad::PlanarRegion& surface, bool exhaustive, BalanceTolerance tolerance)
    : surface_(surface), area_(surface.area()), exhaustive_(exhaustive), tolerance_(tolerance) {
    const std::vector<cad::Polygon2d>& polygons = surface_.polygons();
    cad::Box2d box;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const cad::Box2d b = cad::boundsOf(polygons[i].outer);
        box = i == 0 ? b
                     : cad::Box2d{std::min(box.minX, b.minX), std::min(box.minY, b.minY),
                                  std::max(box.maxX, b.maxX), std::max(box.maxY, b.maxY)};
    }
    scale_ = std::max({box.maxX - box.minX, box.maxY - box.minY, 1e-6});
    box_ = box;
    groups_.push_back({});
    if (exhaustive_)
        return;
    std::vector<convex::Ring> rings;
    if (polygons.size() == 1 && polygons[0].holes.empty() && convex::isConvex(polygons[0].outer)) {
        rings.push_back(polygons[0].outer);
    } else if (cad::triangulate(surface_, rings) != cad::RegionStatus::ok) {
        ++failures_;
        exhaustive_ = true;  // the engine takes the whole surface
        return;
    }
    for (convex::Ring& r : rings) {
        if (convex::signedArea(r) < 0.0)
            std::reverse(r.begin(), r.end());
        const double a = convex::signedArea(r);
        if (a > 0.0) {
            const cad::Box2d b = boxOf(r);
            cells_.push_back({std::move(r), a, b, 0, 0, {}, {}, {}});
        }
    }
    makeBlocks();
}

void RegionSet::addToAll(const StepValues& v) {
    for (Group& g : groups_)
        add(g.base, v);
    for (BalancePiece& r : regions_)
        add(r.sums, v);
}

StepEffect RegionSet::addStep(std::vector<Ring> shadows, const StepValues& values,
                              const BreakPoll& poll) {
    piecesMade_ = false;
    if (exhaustive_)
        return addStepExhaustive(shadows, values, poll);
    if (poll && poll())
        return StepEffect::broken;
    mergeShadows(shadows, 1e-12 * scale_ * scale_);
    std::vector<Shadow> casting;
    cad::Box2d all;
    for (const Ring& r : shadows) {
        if (r.size() < 3)
            continue;
        const cad::Box2d b = boxOf(r);
        all = casting.empty() ? b
                              : cad::Box2d{std::min(all.minX, b.minX), std::min(all.minY, b.minY),
                                           std::max(all.maxX, b.maxX), std::max(all.maxY, b.maxY)};
        Shadow shadow{&r, b, {}};
        shadow.edges.reserve(r.size());
        for (std::size_t e = 0; e < r.size(); ++e)
            shadow.edges.push_back(convex::Line::through(r[e], r[e + 1 == r.size() ? 0 : e + 1]));
        casting.push_back(std::move(shadow));
    }
    if (casting.empty()) {
        started_ = true;
        addToAll(values);
        return StepEffect::lit;
    }

    const double tol = 1e-10 * scale_;
    const double sliver = 1e-12 * scale_ * scale_;
    std::vector<Fate> fate(cells_.size(), Fate::lit);
    std::vector<CellSplit> splits;  // of the cells with Fate::split, in cell order
    double litArea = 0.0;
    std::vector<Ring> outside, next;
    Ring rest, left, right;
    for (const Block& block : blocks_) {
        if (poll && poll())
            return StepEffect::broken;
        // A block wholly beside or inside the shadows decides all its cells at once.
        Contact whole = Contact::apart;
        if (!apart(block.box, all)) {
            const Ring corners{{block.box.minX, block.box.minY},
                               {block.box.maxX, block.box.minY},
                               {block.box.maxX, block.box.maxY},
                               {block.box.minX, block.box.maxY}};
            for (const Shadow& shadow : casting) {
                if (apart(block.box, shadow.box))
                    continue;
                const Contact c = contact(corners, shadow, tol);
                if (c == Contact::inside) {
                    whole = c;
                    break;
                }
                if (c == Contact::crossing)
                    whole = c;
            }
        }
        if (whole == Contact::apart) {
            litArea += block.area;
            continue;
        }
        if (whole == Contact::inside) {
            for (std::size_t i = block.begin; i < block.end; ++i)
                fate[i] = Fate::shaded;
            shortcuts_ += static_cast<long>(block.end - block.begin);
            continue;
        }
        for (std::size_t i = block.begin; i < block.end; ++i) {
            if (poll && poll())
                return StepEffect::broken;
            const Cell& cell = cells_[i];
            if (apart(cell.box, all)) {
                litArea += cell.area;
                continue;
            }
            // Most cells lie wholly beside or wholly inside the shadows: no cutting.
            Contact whole = Contact::apart;
            for (const Shadow& shadow : casting) {
                if (apart(cell.box, shadow.box))
                    continue;
                const Contact c = contact(cell.ring, shadow, tol);
                if (c == Contact::inside) {
                    whole = c;
                    break;
                }
                if (c == Contact::crossing)
                    whole = c;
            }
            if (whole != Contact::crossing) {
                ++shortcuts_;
                if (whole == Contact::inside)
                    fate[i] = Fate::shaded;
                else
                    litArea += cell.area;
                continue;
            }
            CellSplit s;
            outside.assign(1, cell.ring);
            for (const Shadow& shadow : casting) {
                if (apart(cell.box, shadow.box))
                    continue;
                next.clear();
                for (Ring& part : outside) {
                    const Contact c = contact(part, shadow, tol);
                    if (c == Contact::apart) {
                        next.push_back(std::move(part));
                        continue;
                    }
                    if (c == Contact::inside) {
                        s.shaded.push_back(std::move(part));
                        continue;
                    }
                    rest = std::move(part);
                    for (const convex::Line& edge : shadow.edges) {
                        if (rest.empty())
                            break;
                        convex::splitByLine(rest, edge, tol, left, right);
                        if (!right.empty() && convex::signedArea(right) > sliver)
                            next.push_back(right);
                        rest.swap(left);
                    }
                    if (!rest.empty() && convex::signedArea(rest) > sliver)
                        s.shaded.push_back(std::move(rest));
                }
                outside.swap(next);
                if (outside.empty())
                    break;
            }
            if (outside.empty() || s.shaded.empty()) {
                // Crossing only within the tolerance: the cell stays whole.
                ++shortcuts_;
                if (outside.empty())
                    fate[i] = Fate::shaded;
                else
                    litArea += cell.area;
                continue;
            }
            fate[i] = Fate::split;
            mergeConvex(outside, sliver);
            mergeConvex(s.shaded, sliver);
            for (const Ring& r : outside)
                s.litArea += convex::signedArea(r);
            litArea += s.litArea;
            s.lit = std::move(outside);
            outside.clear();
            splits.push_back(std::move(s));
        }
    }

    if (litArea <= area_ * kLitAreaTolerance)
        return StepEffect::wholeShadow;
    started_ = true;
    if (litArea >= area_ * (1.0 - kLitAreaTolerance)) {
        addToAll(values);
        return StepEffect::lit;
    }

    if (!tolerance_.exact()) {
        applyTolerant(fate, splits, values);
        cut_ = true;
        refreshBlocks();
        return StepEffect::split;
    }

    // Every history splits into the part lit in this step and the part in shadow.
    std::vector<Group> groups;
    std::vector<int> litChild(groups_.size(), -1), shadedChild(groups_.size(), -1);
    auto child = [&](int g, bool lit) {
        const auto k = static_cast<std::size_t>(g);
        int& id = lit ? litChild[k] : shadedChild[k];
        if (id < 0) {
            id = static_cast<int>(groups.size());
            groups.push_back(groups_[k]);
            add(groups.back().base, lit ? values : shaded(values));
        }
        return id;
    };
    std::vector<Cell> cells;
    cells.reserve(cells_.size() + 4 * splits.size());
    std::size_t next_split = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Cell& cell = cells_[i];
        if (fate[i] != Fate::split) {
            cell.group = child(cell.group, fate[i] == Fate::lit);
            cells.push_back(std::move(cell));
            continue;
        }
        ++splits_;
        CellSplit& s = splits[next_split++];
        for (int lit = 1; lit >= 0; --lit)
            for (Ring& r : lit ? s.lit : s.shaded) {
                const double a = convex::signedArea(r);
                const cad::Box2d b = boxOf(r);
                cells.push_back(
                    {std::move(r), a, b, child(cell.group, lit == 1), cell.block, {}, {}, {}});
            }
    }
    cells_ = std::move(cells);
    groups_ = std::move(groups);
    cut_ = true;
    refreshBlocks();
    return StepEffect::split;
}

void RegionSet::applyTolerant(const std::vector<Fate>& fate, std::vector<CellSplit>& splits,
                              const StepValues& values) {
    // The lit points of a cell get the step's values, the shaded ones the diffuse part. A cell
    // that a shadow outline crosses stays whole while the range of its points' sums stays within
    // its share of the tolerance; otherwise it is cut, and its parts keep its range.
    const StepValues dark = shaded(values);
    const StepValues budget = scaled(tolerance_.values, kCellShare);
    std::vector<Cell> cells;
    cells.reserve(cells_.size() + 4 * splits.size());
    std::size_t next_split = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Cell& cell = cells_[i];
        if (fate[i] != Fate::split) {
            const StepValues& v = fate[i] == Fate::lit ? values : dark;
            add(cell.mean, v);
            add(cell.low, v);
            add(cell.high, v);
            cells.push_back(std::move(cell));
            continue;
        }
        CellSplit& s = splits[next_split++];
        if (withinTolerance(cell.low + dark, cell.high + values, budget)) {
            const double share = s.litArea / cell.area;
            add(cell.mean, {share * values.sunshine, share * values.direct, values.diffuse});
            add(cell.low, dark);
            add(cell.high, values);
            cells.push_back(std::move(cell));
            continue;
        }
        ++splits_;
        for (int lit = 1; lit >= 0; --lit) {
            const StepValues& v = lit ? values : dark;
            for (Ring& r : lit ? s.lit : s.shaded) {
                const double a = convex::signedArea(r);
                const cad::Box2d b = boxOf(r);
                cells.push_back({std::move(r), a, b, 0, cell.block, cell.mean + v, cell.low + v,
                                 cell.high + v});
            }
        }
    }
    cells_ = std::move(cells);
}

std::vector<std::vector<std::size_t>> RegionSet::clusters() const {
    // Cells whose means fall into one bin of a grid over the sunshine and the direct sums make
    // a cluster: a bin is as wide as the tolerance less what a cell's own range may take on
    // either side of its mean, so a cluster's range stays within the tolerance.
    const double binShare = 1.0 - 2.0 * kCellShare;
    const auto bin = [&](double v, double tol) {
        return tol > 0.0 ? std::floor(v / (binShare * tol)) : v;
    };
    std::vector<std::size_t> order(cells_.size());
    std::vector<std::pair<double, double>> keys(cells_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        const StepValues& m = cells_[i].mean;
        keys[i] = {bin(m.sunshine, tolerance_.values.sunshine),
                   bin(m.direct, tolerance_.values.direct)};
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(keys[a], cells_[a].mean.diffuse) <
               std::tie(keys[b], cells_[b].mean.diffuse);
    });
    // One cluster a bin; then neighbours in this order join while the tolerance allows.
    std::vector<Spread> spreads;
    std::vector<std::vector<std::size_t>> members;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        const Cell& c = cells_[i];
        const Spread cell{c.area, scaled(c.mean, c.area), c.low, c.high};
        if (!spreads.empty()) {
            Spread j = Spread::joined(spreads.back(), cell);
            if (j.within(tolerance_.values)) {
                spreads.back() = j;
                members.back().push_back(i);
                continue;
            }
        }
        spreads.push_back(cell);
        members.push_back({i});
    }
    // A cluster below the least area joins a neighbour in value that can take it.
    for (std::size_t c = 0; c < spreads.size(); ++c) {
        if (members[c].empty() || spreads[c].area >= tolerance_.minArea)
            continue;
        std::size_t before = c;
        while (before > 0 && members[before - 1].empty())
            --before;
        for (const std::size_t n :
             {before > 0 ? before - 1 : c, c + 1 < spreads.size() ? c + 1 : c}) {
            if (n == c)
                continue;
            if (Spread j = Spread::joined(spreads[n], spreads[c]); j.within(tolerance_.values)) {
                spreads[n] = j;
                members[n].insert(members[n].end(), members[c].begin(), members[c].end());
                members[c].clear();
                break;
            }
        }
    }
    std::erase_if(members, [](const std::vector<std::size_t>& m) { return m.empty(); });
    return members;
}

void RegionSet::makeBlocks() {
    blocks_.clear();
    sortedCount_ = cells_.size();
    if (cells_.empty())
        return;
    // About sixteen cells to a block, on a square grid over the surface's box.
    const std::size_t side = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::sqrt(static_cast<double>(cells_.size()) / 16.0)), 1, 64);
    const double w = std::max(box_.maxX - box_.minX, 1e-12),
                 h = std::max(box_.maxY - box_.minY, 1e-12);
    std::vector<std::size_t> blockOf(cells_.size()), count(side * side + 1, 0);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const cad::Box2d& b = cells_[i].box;
        const auto index = [&](double v, double lo, double size) {
            const double t = (v - lo) / size * static_cast<double>(side);
            return std::min(side - 1, static_cast<std::size_t>(std::max(t, 0.0)));
        };
        blockOf[i] = index((b.minY + b.maxY) / 2, box_.minY, h) * side +
                     index((b.minX + b.maxX) / 2, box_.minX, w);
        ++count[blockOf[i] + 1];
    }
    for (std::size_t k = 1; k < count.size(); ++k)
        count[k] += count[k - 1];
    std::vector<Cell> sorted(cells_.size());
    std::vector<std::size_t> at(count.begin(), count.end() - 1);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].block = blockOf[i];
        sorted[at[blockOf[i]]++] = std::move(cells_[i]);
    }
    cells_ = std::move(sorted);
    sortedCount_ = cells_.size();
    refreshBlocks();
}

void RegionSet::refreshBlocks() {
    if (2 * cells_.size() > 3 * sortedCount_ || 2 * cells_.size() < sortedCount_) {
        makeBlocks();
        return;
    }
    blocks_.clear();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        if (blocks_.empty() || cells_[blocks_.back().begin].block != c.block)
            blocks_.push_back({i, i, c.box, 0.0});
        Block& block = blocks_.back();
        block.end = i + 1;
        block.box = {std::min(block.box.minX, c.box.minX), std::min(block.box.minY, c.box.minY),
                     std::max(block.box.maxX, c.box.maxX), std::max(block.box.maxY, c.box.maxY)};
        block.area += c.area;
    }
}

const std::vector<BalancePiece>& RegionSet::pieces() const {
    if (!piecesMade_)
        makePieces();
    return pieces_;
}

void RegionSet::makePieces() const {
    piecesMade_ = true;
    pieces_.clear();
    if (!started_)
        return;
    if (exhaustive_) {
        pieces_ = regions_;
        for (BalancePiece& p : pieces_)
            p.low = p.high = p.sums;
        return;
    }
    if (!cut_) {
        const StepValues& sums = groups_.front().base;
        pieces_.push_back({surface_, area_, sums, sums, sums});
        return;
    }
    std::vector<std::vector<std::size_t>> members;
    if (tolerance_.exact()) {
        members.resize(groups_.size());
        for (std::size_t i = 0; i < cells_.size(); ++i)
            members[static_cast<std::size_t>(cells_[i].group)].push_back(i);
    } else {
        members = clusters();
    }
    for (std::size_t h = 0; h < members.size(); ++h) {
        if (members[h].empty())
            continue;
        std::vector<cad::Polygon2d> polygons;
        polygons.reserve(members[h].size());
        for (std::size_t i : members[h])
            polygons.push_back({cells_[i].ring, {}});
        cad::PlanarRegion region(surface_.plane());
        if (polygons.size() == 1)
            region = cad::PlanarRegion(surface_.plane(), std::move(polygons));
        else
            region = uniteCells(surface_.plane(), std::move(polygons), 1e-10 * scale_);
        const double a = region.area();
        if (a <= 0.0)
            continue;
        // The group's values: its base plus the area-weighted mean of its cells; a value that
        // all its points share is taken as it is.
        Spread spread;
        for (std::size_t i : members[h]) {
            const Cell& c = cells_[i];
            spread.join({c.area, scaled(c.mean, c.area), c.low, c.high});
        }
        const auto value = [](double low, double high, double mean) {
            return low == high ? low : std::clamp(mean, low, high);
        };
        const StepValues m = spread.mean();
        const StepValues offset{value(spread.low.sunshine, spread.high.sunshine, m.sunshine),
                                value(spread.low.direct, spread.high.direct, m.direct),
                                value(spread.low.diffuse, spread.high.diffuse, m.diffuse)};
        const StepValues& base = groups_[tolerance_.exact() ? h : 0].base;
        pieces_.push_back(
            {std::move(region), a, base + offset, base + spread.low, base + spread.high});
    }
}

}  // namespace heliaris::balance
