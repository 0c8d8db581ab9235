#include "tolerant_cells.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <type_traits>
#include <utility>

namespace heliaris::balance {

namespace convex = geometry::convex;

namespace {

// A shadow whose outline crosses a piece, with the edges whose lines cross the piece: the
// other edges have the whole piece on their inner side, and so have all its parts.
struct Crossing {
    std::uint32_t step = 0;
    std::uint32_t shadow = 0;
    std::uint64_t edges = 0;  // bit i: edge i; 0 for a shadow of too many edges to mark
};

// A piece of a cell on its way to being refined.
struct Node {
    convex::Ring ring;
    double area = 0.0;
    cad::Box2d box;
    StepValues base;                 // what every point of it got
    std::vector<Crossing> crossing;  // the shadows crossing it, by step
};

// The crossing shadows sampled when looking for the line to cut along; all when none of them
// has one.
constexpr std::size_t kSampled = 16;

// Sorts the steps of `from` (grouped by step) against the piece `node`: a step whose shadows
// all lie apart from it adds its gain to the piece's base, one with a shadow over all of it
// adds nothing, the others are kept in the piece's list with the shadows that cross it.
void sortSteps(Node& node, const std::vector<Crossing>& from, const std::vector<KeptStep>& steps,
               double tol) {
    for (std::size_t k = 0; k < from.size();) {
        const std::uint32_t s = from[k].step;
        const KeptStep& step = steps[s];
        const std::size_t kept = node.crossing.size();
        bool inside = false;
        for (; k < from.size() && from[k].step == s; ++k) {
            if (inside)
                continue;
            const ShadowOutline& shadow = step.shadows[from[k].shadow];
            if (apart(node.box, shadow.box))
                continue;
            std::uint64_t crossed = 0;
            switch (contactAcross(node.ring, shadow, from[k].edges, tol, crossed)) {
                case Contact::apart:
                    break;
                case Contact::inside:
                    inside = true;
                    break;
                case Contact::crossing:
                    node.crossing.push_back({s, from[k].shadow, crossed});
                    break;
            }
        }
        if (inside)
            node.crossing.resize(kept);
        else if (node.crossing.size() == kept)
            add(node.base, step.gain);
    }
}

AcGePoint2d centreOf(const convex::Ring& ring) {
    AcGePoint2d c{0.0, 0.0};
    for (const AcGePoint2d& p : ring) {
        c.x += p.x;
        c.y += p.y;
    }
    const double n = static_cast<double>(ring.size());
    return {c.x / n, c.y / n};
}

// Among the edges of the crossing shadows, the line that cuts the piece into two parts wider
// than `tol` and passes nearest to its centre; false when no edge cuts it.
bool cuttingLine(const Node& node, const std::vector<KeptStep>& steps, double tol,
                 convex::Line& best) {
    const AcGePoint2d centre = centreOf(node.ring);
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto consider = [&](const convex::Line& line) {
        const double distance = std::fabs(line.side(centre));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = line;
        }
    };
    const auto shadowLines = [&](const Crossing& c) {
        const ShadowOutline& shadow = steps[c.step].shadows[c.shadow];
        if (shadow.edges.size() <= kMarkableEdges) {
            for (std::uint64_t rest = c.edges; rest != 0; rest &= rest - 1)
                consider(shadow.edges[static_cast<std::size_t>(std::countr_zero(rest))]);
            return;
        }
        for (const convex::Line& line : shadow.edges) {
            if ((line.nx == 0.0 && line.ny == 0.0) || std::fabs(line.side(centre)) >= bestDistance)
                continue;
            double lo = 0.0, hi = 0.0;
            for (const AcGePoint2d& p : node.ring) {
                const double d = line.side(p);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            if (lo < -tol && hi > tol)
                consider(line);
        }
    };
    const std::size_t n = node.crossing.size();
    const std::size_t stride = std::max<std::size_t>(1, n / kSampled);
    for (std::size_t k = stride / 2; k < n; k += stride)
        shadowLines(node.crossing[k]);
    if (bestDistance == std::numeric_limits<double>::infinity())
        for (const Crossing& c : node.crossing)
            shadowLines(c);
    return bestDistance != std::numeric_limits<double>::infinity();
}

// Room for the cuts that measure a piece's lit parts.
struct Scratch {
    convex::Ring rest, left, right;
};

RefinedCell leafOf(Node& node, const std::vector<KeptStep>& steps, const RefineLimits& limits,
                   Scratch& scratch) {
    RefinedCell cell;
    cell.spread.area = node.area;
    cell.spread.integral = scaled(node.base, node.area);
    cell.spread.low = cell.spread.high = node.base;
    const std::vector<Crossing>& crossing = node.crossing;
    for (std::size_t k = 0, end = 0; k < crossing.size(); k = end) {
        const std::uint32_t s = crossing[k].step;
        for (end = k + 1; end < crossing.size() && crossing[end].step == s;)
            ++end;
        const KeptStep& step = steps[s];
        add(cell.spread.high, step.gain);
        // One shadow crossing the piece: cut along the edges that cross it alone.
        const ShadowOutline& shadow = step.shadows[crossing[k].shadow];
        const double lit =
            end == k + 1 && shadow.edges.size() <= kMarkableEdges
                ? litAreaAcross(node.ring, shadow, crossing[k].edges, limits.tol, limits.sliver,
                                scratch.rest, scratch.left, scratch.right)
                : litArea(node.ring, node.box, step.shadows, limits.tol, limits.sliver);
        add(cell.spread.integral, scaled(step.gain, lit));
    }
    cell.ring = std::move(node.ring);
    return cell;
}

std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

}  // namespace

bool refineCell(const convex::Ring& cell, const StepValues& base,
                const std::vector<std::uint32_t>& crossing, const std::vector<KeptStep>& steps,
                const RefineLimits& limits, std::vector<RefinedCell>& out,
                const std::function<bool()>& stop) {
    const std::size_t first = out.size();
    std::vector<Node> open;
    {
        Node root{cell, convex::signedArea(cell), cad::boundsOf(cell), base, {}};
        std::vector<Crossing> all;
        for (const std::uint32_t s : crossing) {
            const std::vector<ShadowOutline>& shadows = steps[s].shadows;
            if (shadows.empty())
                add(root.base, steps[s].gain);  // nothing of it reaches the cell: all lit
            for (std::size_t k = 0; k < shadows.size(); ++k) {
                const std::size_t n = shadows[k].edges.size();
                all.push_back(
                    {s, static_cast<std::uint32_t>(k),
                     n >= kMarkableEdges ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1});
            }
        }
        sortSteps(root, all, steps, limits.tol);
        open.push_back(std::move(root));
    }
    convex::Ring left, right;
    Scratch scratch;
    // The rings and step lists of pieces that were cut, for their parts to use again.
    std::vector<convex::Ring> spareRings;
    std::vector<std::vector<Crossing>> spareLists;
    const auto spare = [](auto& pool) {
        typename std::remove_reference_t<decltype(pool)>::value_type taken;
        if (!pool.empty()) {
            taken = std::move(pool.back());
            pool.pop_back();
            taken.clear();
        }
        return taken;
    };
    for (std::size_t visited = 0; !open.empty(); ++visited) {
        if (stop && visited % 64 == 0 && stop()) {
            out.resize(first);
            return false;
        }
        Node node = std::move(open.back());
        open.pop_back();
        StepValues width;
        for (std::size_t k = 0; k < node.crossing.size(); ++k)
            if (k == 0 || node.crossing[k - 1].step != node.crossing[k].step)
                add(width, steps[node.crossing[k].step].gain);
        convex::Line line;
        if (withinTolerance({}, width, limits.budget) ||
            !cuttingLine(node, steps, limits.tol, line)) {
            out.push_back(leafOf(node, steps, limits, scratch));
            continue;
        }
        convex::splitByLine(node.ring, line, limits.tol, left, right);
        for (convex::Ring* part : {&left, &right}) {
            const double area = part->size() < 3 ? 0.0 : convex::signedArea(*part);
            if (area <= limits.sliver)
                continue;
            Node child{std::move(*part), area, {}, node.base, spare(spareLists)};
            *part = spare(spareRings);
            child.box = cad::boundsOf(child.ring);
            child.crossing.reserve(node.crossing.size());
            sortSteps(child, node.crossing, steps, limits.tol);
            open.push_back(std::move(child));
        }
        spareRings.push_back(std::move(node.ring));
        spareLists.push_back(std::move(node.crossing));
    }
    return true;
}

std::vector<std::vector<std::size_t>> joinCells(
    const std::vector<RefinedCell>& cells,
    const std::vector<std::pair<std::size_t, std::size_t>>& touching,
    const BalanceTolerance& tolerance) {
    // Each piece's neighbours, in the order of the pairs, in one list.
    std::vector<std::size_t> firstNeighbour(cells.size() + 1, 0),
        neighbourList(2 * touching.size());
    for (const auto& [a, b] : touching) {
        ++firstNeighbour[a + 1];
        ++firstNeighbour[b + 1];
    }
    for (std::size_t i = 1; i < firstNeighbour.size(); ++i)
        firstNeighbour[i] += firstNeighbour[i - 1];
    {
        std::vector<std::size_t> at(firstNeighbour.begin(), firstNeighbour.end() - 1);
        for (const auto& [a, b] : touching) {
            neighbourList[at[a]++] = b;
            neighbourList[at[b]++] = a;
        }
    }

    // How far a point of a part may lie from the part's mean, in shares of the tolerance: the
    // largest over the values.
    const auto width = [&](const Spread& s) {
        const StepValues m = s.mean();
        double w = 0.0;
        const auto part = [&](double lo, double mid, double hi, double t) {
            if (t > 0.0)
                w = std::max({w, (mid - lo) / t, (hi - mid) / t});
            else if (hi > lo)
                w = std::numeric_limits<double>::infinity();
        };
        part(s.low.sunshine, m.sunshine, s.high.sunshine, tolerance.values.sunshine);
        part(s.low.direct, m.direct, s.high.direct, tolerance.values.direct);
        part(s.low.diffuse, m.diffuse, s.high.diffuse, tolerance.values.diffuse);
        return w;
    };
    const auto level = [&](const Spread& s) {
        double l = 0.0;
        if (tolerance.values.sunshine > 0.0)
            l += s.low.sunshine / tolerance.values.sunshine;
        if (tolerance.values.direct > 0.0)
            l += s.low.direct / tolerance.values.direct;
        return l;
    };

    // Regions grow one after the other from the lowest piece not yet taken, each taking first the
    // neighbours closest to its own lowest sums, as long as all its points stay within the
    // tolerance of its mean: bands along the lines of equal sums.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> seeds(cells.size());
    std::iota(seeds.begin(), seeds.end(), 0);
    std::vector<double> levels(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        levels[i] = level(cells[i].spread);
    std::stable_sort(seeds.begin(), seeds.end(),
                     [&](std::size_t a, std::size_t b) { return levels[a] < levels[b]; });
    std::vector<std::size_t> regionOf(cells.size(), kNone);
    std::vector<Spread> spreads;
    std::vector<std::vector<std::size_t>> regions;
    using Candidate = std::pair<double, std::size_t>;
    std::vector<Candidate> heap;
    const auto later = std::greater<Candidate>();
    for (const std::size_t seed : seeds) {
        if (regionOf[seed] != kNone)
            continue;
        const std::size_t r = regions.size();
        regions.push_back({seed});
        spreads.push_back(cells[seed].spread);
        regionOf[seed] = r;
        heap.clear();
        const auto offer = [&](std::size_t i) {
            for (std::size_t k = firstNeighbour[i]; k < firstNeighbour[i + 1]; ++k)
                if (const std::size_t n = neighbourList[k]; regionOf[n] == kNone) {
                    heap.emplace_back(std::fabs(levels[n] - level(spreads[r])), n);
                    std::push_heap(heap.begin(), heap.end(), later);
                }
        };
        offer(seed);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const std::size_t n = heap.back().second;
            heap.pop_back();
            if (regionOf[n] != kNone)
                continue;
            Spread joined = Spread::joined(spreads[r], cells[n].spread);
            if (!joined.within(tolerance.values))
                continue;
            spreads[r] = joined;
            regionOf[n] = r;
            regions[r].push_back(n);
            offer(n);
        }
    }

    // Neighbouring regions that fit together join, those that widen each other least first;
    // regions below the least area before all others.
    std::vector<std::pair<std::size_t, std::size_t>> across;
    for (const auto& [a, b] : touching)
        if (regionOf[a] != regionOf[b])
            across.emplace_back(std::min(regionOf[a], regionOf[b]),
                                std::max(regionOf[a], regionOf[b]));
    std::sort(across.begin(), across.end());
    across.erase(std::unique(across.begin(), across.end()), across.end());
    std::vector<double> widths(across.size());
    for (std::size_t k = 0; k < across.size(); ++k)
        widths[k] = width(Spread::joined(spreads[across[k].first], spreads[across[k].second]));
    std::vector<std::size_t> byWidth(across.size());
    std::iota(byWidth.begin(), byWidth.end(), 0);
    std::stable_sort(byWidth.begin(), byWidth.end(),
                     [&](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
    std::vector<std::size_t> parent(regions.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto merge = [&](bool smallOnly) {
        for (const std::size_t k : byWidth) {
            const std::size_t a = findRoot(parent, across[k].first),
                              b = findRoot(parent, across[k].second);
            if (a == b)
                continue;
            if (smallOnly && spreads[a].area >= tolerance.minArea &&
                spreads[b].area >= tolerance.minArea)
                continue;
            const Spread joined = Spread::joined(spreads[a], spreads[b]);
            if (!joined.within(tolerance.values))
                continue;
            const std::size_t into = std::min(a, b);
            parent[a] = parent[b] = into;
            spreads[into] = joined;
        }
    };
    if (tolerance.minArea > 0.0)
        merge(true);
    merge(false);
    std::vector<std::vector<std::size_t>> merged(regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r) {
        std::vector<std::size_t>& into = merged[findRoot(parent, r)];
        into.insert(into.end(), regions[r].begin(), regions[r].end());
    }
    std::erase_if(merged, [](const std::vector<std::size_t>& m) { return m.empty(); });
    regions = std::move(merged);
    for (std::vector<std::size_t>& m : regions)
        std::sort(m.begin(), m.end());
    std::sort(regions.begin(), regions.end());
    return regions;
}

}  // namespace heliaris::balance
