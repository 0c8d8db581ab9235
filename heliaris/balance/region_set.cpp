#include "region_set.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/region_pieces.h"
#include "platform/cad/region/tile_union.h"

namespace heliaris::balance {

namespace convex = geometry::convex;

namespace {

// The share of the tolerance a refined piece of a cell may keep as the range of its points.
constexpr double kPieceShare = 0.5;

cad::Box2d boxOf(const convex::Ring& ring) {
    return cad::boundsOf(ring);
}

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
            // Their hull is their union when its area is theirs less what they share; a hull
            // larger than both together is not, whatever they share.
            convex::Ring u = convex::convexUnion(rings[i], 0.0, rings[j], 0.0,
                                                 std::numeric_limits<double>::infinity());
            if (u.size() < 3)
                continue;
            const double hull = convex::signedArea(u);
            if (hull - areas[i] - areas[j] > areaTol)
                continue;
            const convex::Ring common = convex::clip(rings[j], rings[i]);
            const double shared = common.size() >= 3 ? convex::signedArea(common) : 0.0;
            if (std::fabs(hull - areas[i] - (areas[j] - shared)) > areaTol)
                continue;
            areas[i] = hull;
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
            cells_.push_back({std::move(r), a, b, 0, 0});
        }
    }
    makeBlocks();
    if (!tolerance_.exact())
        cellSteps_.resize(cells_.size());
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
    std::vector<ShadowOutline> casting;
    cad::Box2d all;
    for (Ring& r : shadows) {
        if (r.size() < 3)
            continue;
        casting.emplace_back(std::move(r));
        const cad::Box2d& b = casting.back().box;
        all = casting.size() == 1
                  ? b
                  : cad::Box2d{std::min(all.minX, b.minX), std::min(all.minY, b.minY),
                               std::max(all.maxX, b.maxX), std::max(all.maxY, b.maxY)};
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
    std::vector<const ShadowOutline*> near;  // the shadows reaching the block's box
    for (const Block& block : blocks_) {
        if (poll && poll())
            return StepEffect::broken;
        // A block wholly beside or inside the shadows decides all its cells at once.
        Contact whole = Contact::apart;
        near.clear();
        if (!apart(block.box, all))
            for (const ShadowOutline& shadow : casting)
                if (!apart(block.box, shadow.box))
                    near.push_back(&shadow);
        if (!near.empty()) {
            const Ring corners{{block.box.minX, block.box.minY},
                               {block.box.maxX, block.box.minY},
                               {block.box.maxX, block.box.maxY},
                               {block.box.minX, block.box.maxY}};
            whole = contact(corners, block.box, near, tol);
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
            const Contact c = contact(cell.ring, cell.box, near, tol);
            if (c != Contact::crossing) {
                ++shortcuts_;
                if (c == Contact::inside)
                    fate[i] = Fate::shaded;
                else
                    litArea += cell.area;
                continue;
            }
            CellSplit s;
            cutByShadows(cell.ring, cell.box, near, tol, sliver, s.lit, s.shaded);
            if (s.lit.empty() || s.shaded.empty()) {
                // Crossing only within the tolerance: the cell stays whole.
                ++shortcuts_;
                if (s.lit.empty())
                    fate[i] = Fate::shaded;
                else
                    litArea += cell.area;
                continue;
            }
            fate[i] = Fate::split;
            for (const Ring& r : s.lit)
                s.litArea += convex::signedArea(r);
            litArea += s.litArea;
            if (!tolerance_.exact())
                continue;  // a tolerant run keeps only the cell's fate, not its parts
            mergeConvex(s.lit, sliver);
            mergeConvex(s.shaded, sliver);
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
        keepStep(fate, values, std::move(casting));
        cut_ = true;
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
                cells.push_back({std::move(r), a, b, child(cell.group, lit == 1), cell.block});
            }
    }
    cells_ = std::move(cells);
    groups_ = std::move(groups);
    cut_ = true;
    refreshBlocks();
    return StepEffect::split;
}

void RegionSet::keepStep(const std::vector<Fate>& fate, const StepValues& values,
                         std::vector<ShadowOutline> shadows) {
    const StepValues dark = shaded(values);
    const auto index = static_cast<std::uint32_t>(keptSteps_.size());
    bool crossed = false;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        CellSteps& c = cellSteps_[i];
        switch (fate[i]) {
            case Fate::lit:
                add(c.base, values);
                break;
            case Fate::shaded:
                add(c.base, dark);
                break;
            case Fate::split:
                add(c.base, dark);
                c.crossing.push_back(index);
                crossed = true;
                break;
        }
    }
    if (!crossed)
        return;
    // Only the shadows that reach the surface are needed again.
    std::erase_if(shadows, [&](const ShadowOutline& s) { return apart(s.box, box_); });
    keptSteps_.push_back({gain(values), std::move(shadows)});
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
        makePieces({});
    return pieces_;
}

bool RegionSet::finish(const BreakPoll& poll) {
    if (!piecesMade_)
        makePieces(poll);
    return piecesMade_;
}

void RegionSet::makePieces(const BreakPoll& poll) const {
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
    if (!tolerance_.exact()) {
        if (!makeTolerantPieces(poll)) {
            pieces_.clear();
            piecesMade_ = false;
        }
        return;
    }
    std::vector<std::vector<std::size_t>> members(groups_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i)
        members[static_cast<std::size_t>(cells_[i].group)].push_back(i);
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
        const StepValues& sums = groups_[h].base;
        pieces_.push_back({std::move(region), a, sums, sums, sums});
    }
}

bool RegionSet::makeTolerantPieces(const BreakPoll& poll) const {
    // A cell's pieces may keep up to half the tolerance; joining them takes the rest.
    const RefineLimits limits{scaled(tolerance_.values, kPieceShare), 1e-10 * scale_,
                              1e-12 * scale_ * scale_};
    std::vector<RefinedCell> refined;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!refineCell(cells_[i].ring, cellSteps_[i].base, cellSteps_[i].crossing, keptSteps_,
                        limits, refined, poll))
            return false;
    if (poll && poll())
        return false;
    std::vector<cad::Loop2d> tiles;
    tiles.reserve(refined.size());
    for (RefinedCell& c : refined)
        tiles.push_back(std::move(c.ring));
    const double tol = 1e-10 * scale_;
    const cad::TileMesh mesh(tiles, tol);
    const std::vector<std::vector<std::size_t>> regions =
        joinCells(refined, mesh.touching(), tolerance_);
    if (poll && poll())
        return false;
    std::vector<std::size_t> regionOf(refined.size());
    for (std::size_t r = 0; r < regions.size(); ++r)
        for (const std::size_t i : regions[r])
            regionOf[i] = r;
    const StepValues& base = groups_.front().base;  // the steps that lit the whole surface
    for (const std::vector<std::size_t>& members : regions) {
        Spread spread;
        for (const std::size_t i : members)
            spread.join(refined[i].spread);
        cad::PlanarRegion region(surface_.plane());
        if (mesh.unite(surface_.plane(), members, regionOf, region) != cad::RegionStatus::ok) {
            std::vector<cad::Polygon2d> polygons;
            for (const std::size_t i : members)
                polygons.push_back({tiles[i], {}});
            region = uniteCells(surface_.plane(), std::move(polygons), tol);
        }
        const double a = region.area();
        if (a <= 0.0)
            continue;
        // The area-weighted mean of its points; a value that all of them share is taken as it is.
        const auto value = [](double low, double high, double mean) {
            return low == high ? low : std::clamp(mean, low, high);
        };
        const StepValues m = spread.mean();
        const StepValues sums{value(spread.low.sunshine, spread.high.sunshine, m.sunshine),
                              value(spread.low.direct, spread.high.direct, m.direct),
                              value(spread.low.diffuse, spread.high.diffuse, m.diffuse)};
        pieces_.push_back(
            {std::move(region), a, base + sums, base + spread.low, base + spread.high});
    }
    return true;
}

}  // namespace heliaris::balance
