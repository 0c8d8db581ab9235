#include "tile_union.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace cad {

namespace {

struct PointLess {
    bool operator()(const AcGePoint2d& a, const AcGePoint2d& b) const {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) {
    return (static_cast<std::uint64_t>(from) << 32) | to;
}

// Drops corners that lie on the straight line through their neighbours.
Loop2d withoutStraightCorners(const Loop2d& loop, double tol) {
    Loop2d out;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& p = loop[(i + n - 1) % n];
        const AcGePoint2d& q = loop[i];
        const AcGePoint2d& r = loop[(i + 1) % n];
        const double dx = r.x - p.x, dy = r.y - p.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double off = length > 0.0 ? ((q.x - p.x) * dy - (q.y - p.y) * dx) / length : 0.0;
        const double along = (q.x - p.x) * dx + (q.y - p.y) * dy;
        if (length > 0.0 && std::fabs(off) <= tol && along > 0.0 && along < length * length)
            continue;
        out.push_back(q);
    }
    return out;
}

}  // namespace

RegionStatus uniteTiles(const AcGePlane& plane, const std::vector<Loop2d>& tiles,
                        PlanarRegion& result, double tol) {
    // Every distinct corner once, sorted by x for finding corners inside edges.
    std::vector<AcGePoint2d> points;
    double tileArea = 0.0;
    for (const Loop2d& t : tiles) {
        points.insert(points.end(), t.begin(), t.end());
        tileArea += signedArea(t);
    }
    std::sort(points.begin(), points.end(), PointLess());
    points.erase(std::unique(points.begin(), points.end(),
                             [](const AcGePoint2d& a, const AcGePoint2d& b) {
                                 return a.x == b.x && a.y == b.y;
                             }),
                 points.end());
    // Corners closer than the tolerance are one corner: tiles cut at different times may carry
    // the same corner with other rounding.
    std::vector<std::uint32_t> same(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        same[i] = static_cast<std::uint32_t>(i);
        for (std::size_t j = i; j-- > 0 && points[i].x - points[j].x <= tol;)
            if (std::fabs(points[i].y - points[j].y) <= tol) {
                same[i] = same[j];
                break;
            }
    }
    auto idOf = [&](const AcGePoint2d& p) {
        return same[static_cast<std::size_t>(
            std::lower_bound(points.begin(), points.end(), p, PointLess()) - points.begin())];
    };

    // The directed edges of all tiles, split at corners of other tiles lying inside them; an
    // edge meeting its reverse is shared and cancels.
    std::unordered_map<std::uint64_t, int> edges;
    std::vector<std::pair<double, std::uint32_t>> inner;
    for (const Loop2d& t : tiles) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const AcGePoint2d& p = t[i];
            const AcGePoint2d& q = t[(i + 1) % t.size()];
            const double dx = q.x - p.x, dy = q.y - p.y;
            const double length2 = dx * dx + dy * dy;
            if (length2 == 0.0)
                continue;
            const double length = std::sqrt(length2);
            inner.clear();
            const std::uint32_t pId = idOf(p), qId = idOf(q);
            const auto lo =
                std::lower_bound(points.begin(), points.end(),
                                 AcGePoint2d{std::min(p.x, q.x) - tol, -HUGE_VAL}, PointLess());
            for (auto it = lo; it != points.end() && it->x <= std::max(p.x, q.x) + tol; ++it) {
                const double along = ((it->x - p.x) * dx + (it->y - p.y) * dy) / length2;
                if (along <= 0.0 || along >= 1.0)
                    continue;
                if (std::fabs((it->x - p.x) * dy - (it->y - p.y) * dx) / length > tol)
                    continue;
                const std::uint32_t id = same[static_cast<std::size_t>(it - points.begin())];
                if (id == pId || id == qId)
                    continue;
                inner.push_back({along, id});
            }
            std::sort(inner.begin(), inner.end());
            std::uint32_t from = pId;
            inner.push_back({1.0, qId});
            for (const auto& [along, to] : inner) {
                if (to == from)
                    continue;
                const auto reverse = edges.find(edgeKey(to, from));
                if (reverse != edges.end() && reverse->second > 0) {
                    if (--reverse->second == 0)
                        edges.erase(reverse);
                } else {
                    ++edges[edgeKey(from, to)];
                }
                from = to;
            }
        }
    }

    // Chain the remaining edges. Where tiles touch at a single corner, the corner has several
    // ways on: the chain takes the one turning furthest to the left, so that every loop stays
    // simple (touching the next one at that corner, never crossing it).
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> next;
    next.reserve(edges.size());
    for (const auto& [key, count] : edges) {
        if (count != 1)
            return RegionStatus::geosFailure;
        next[static_cast<std::uint32_t>(key >> 32)].push_back(static_cast<std::uint32_t>(key));
    }
    const auto leftmost = [&](std::uint32_t from, std::uint32_t at,
                              std::vector<std::uint32_t>& ways) {
        std::size_t best = 0;
        if (ways.size() > 1) {
            const double ix = points[at].x - points[from].x, iy = points[at].y - points[from].y;
            double bestTurn = -HUGE_VAL;
            for (std::size_t k = 0; k < ways.size(); ++k) {
                const double ox = points[ways[k]].x - points[at].x,
                             oy = points[ways[k]].y - points[at].y;
                const double turn = std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);
                if (turn > bestTurn) {
                    bestTurn = turn;
                    best = k;
                }
            }
        }
        const std::uint32_t to = ways[best];
        ways.erase(ways.begin() + static_cast<std::ptrdiff_t>(best));
        return to;
    };
    std::vector<Loop2d> loops;
    while (!next.empty()) {
        // Start where there is one way on, so that the first corner is no touching point.
        auto first = next.begin();
        for (auto it = next.begin(); it != next.end() && first->second.size() > 1; ++it)
            if (it->second.size() == 1)
                first = it;
        const std::uint32_t start = first->first;
        Loop2d loop;
        std::uint32_t from = start, at = start;
        do {
            const auto it = next.find(at);
            if (it == next.end())
                return RegionStatus::geosFailure;  // an open chain
            loop.push_back(points[at]);
            const std::uint32_t to = leftmost(from, at, it->second);
            if (it->second.empty())
                next.erase(it);
            from = at;
            at = to;
        } while (at != start);
        loop = withoutStraightCorners(loop, tol);
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    std::vector<Polygon2d> polygons;
    if (!nestLoops(std::move(loops), tol, polygons))
        return RegionStatus::geosFailure;
    PlanarRegion united(plane, std::move(polygons));
    if (std::fabs(united.area() - tileArea) > 1e-7 * tileArea + 1e-15)
        return RegionStatus::geosFailure;
    result = std::move(united);
    return RegionStatus::ok;
}

}  // namespace cad
