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
    auto idOf = [&](const AcGePoint2d& p) {
        return static_cast<std::uint32_t>(
            std::lower_bound(points.begin(), points.end(), p, PointLess()) - points.begin());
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
            const auto lo =
                std::lower_bound(points.begin(), points.end(),
                                 AcGePoint2d{std::min(p.x, q.x) - tol, -HUGE_VAL}, PointLess());
            for (auto it = lo; it != points.end() && it->x <= std::max(p.x, q.x) + tol; ++it) {
                const double along = ((it->x - p.x) * dx + (it->y - p.y) * dy) / length2;
                if (along <= 0.0 || along >= 1.0)
                    continue;
                if (std::fabs((it->x - p.x) * dy - (it->y - p.y) * dx) / length > tol)
                    continue;
                if ((it->x == p.x && it->y == p.y) || (it->x == q.x && it->y == q.y))
                    continue;
                inner.push_back({along, static_cast<std::uint32_t>(it - points.begin())});
            }
            std::sort(inner.begin(), inner.end());
            std::uint32_t from = idOf(p);
            inner.push_back({1.0, idOf(q)});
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

    // Chain the remaining edges; a corner with two ways on makes the loops ambiguous.
    std::unordered_map<std::uint32_t, std::uint32_t> next;
    next.reserve(edges.size());
    for (const auto& [key, count] : edges) {
        const auto from = static_cast<std::uint32_t>(key >> 32);
        if (count != 1 || !next.emplace(from, static_cast<std::uint32_t>(key)).second)
            return RegionStatus::geosFailure;
    }
    std::vector<Loop2d> loops;
    while (!next.empty()) {
        const std::uint32_t start = next.begin()->first;
        Loop2d loop;
        std::uint32_t at = start;
        do {
            const auto it = next.find(at);
            if (it == next.end())
                return RegionStatus::geosFailure;  // an open chain
            loop.push_back(points[at]);
            at = it->second;
            next.erase(it);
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
