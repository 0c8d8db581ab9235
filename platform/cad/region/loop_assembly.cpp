/*
 * Turns unordered straight segments into closed loops in two stages: clusterPoints merges nearby
 * end points into shared nodes, then assembleLoops builds a node-to-edge incidence table, rejects
 * any node without exactly two edges, and walks each cycle once. Edge e is identified by positions
 * 2e and 2e+1 in the end-point list, and that pairing is kept from collection through clustering
 * to traversal.
 */
#include "loop_assembly.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cad {

namespace {

// Clusters points closer than tol; returns the cluster index of every point.
std::vector<int> clusterPoints(const std::vector<AcGePoint3d>& points, double tol,
                               std::vector<AcGePoint3d>& representatives) {
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting by x lets the inner scan stop at the first point more than tol to the right, since
    // every later point is at least as far in x.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
    std::vector<int> cluster(points.size(), -1);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        if (cluster[i] >= 0)
            continue;
        // Each point not yet claimed founds a cluster and is its representative; later points join
        // when within tol of that point, not of other members. Example with tol 1 on a line: x =
        // 0, 0.6, 1.2 gives clusters {0, 0.6} and {1.2}.
        cluster[i] = static_cast<int>(representatives.size());
        representatives.push_back(points[i]);
        for (std::size_t m = k + 1; m < order.size(); ++m) {
            const std::size_t j = order[m];
            if (points[j].x - points[i].x > tol)
                break;
            if (cluster[j] < 0 && points[j].distanceTo(points[i]) <= tol)
                cluster[j] = cluster[i];
        }
    }
    return cluster;
}

}  // namespace

LoopAssembly assembleLoops(const std::vector<Segment3d>& segments, double tol) {
    LoopAssembly result;
    std::vector<AcGePoint3d> ends;
    for (const Segment3d& s : segments) {
        for (const AcGePoint3d& p : {s.start, s.end}) {
            // A non-finite coordinate aborts the whole assembly, checked even on segments that
            // would be skipped as too short.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                result.status = RegionStatus::invalidInput;
                result.message = "segment with a non-finite coordinate";
                return result;
            }
        }
        if (s.start.distanceTo(s.end) <= tol)
            continue;
        ends.push_back(s.start);
        ends.push_back(s.end);
    }
    if (ends.empty()) {
        result.status = RegionStatus::degenerate;
        result.message = "no segments of non-zero length";
        return result;
    }
    std::vector<AcGePoint3d> nodes;
    const std::vector<int> node = clusterPoints(ends, tol, nodes);
    const std::size_t edgeCount = ends.size() / 2;
    // incident edges per node
    std::vector<std::vector<std::size_t>> incident(nodes.size());
    for (std::size_t e = 0; e < edgeCount; ++e) {
        const int a = node[2 * e], b = node[2 * e + 1];
        // Both ends in one cluster make a zero-length edge; it is left out of the incidence lists
        // and skipped in the walk.
        if (a == b)
            continue;  // collapsed by clustering
        incident[static_cast<std::size_t>(a)].push_back(e);
        incident[static_cast<std::size_t>(b)].push_back(e);
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (incident[n].empty())
            continue;
        // Nodes are checked in cluster order and the first bad one is reported; passing this check
        // guarantees inc has exactly two entries during the walk below.
        if (incident[n].size() != 2) {
            const AcGePoint3d& p = nodes[n];
            result.status =
                incident[n].size() == 1 ? RegionStatus::openLoop : RegionStatus::branchingLoop;
            result.message = (incident[n].size() == 1 ? "open end at (" : "branch at (") +
                             std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                             std::to_string(p.z) + ")";
            return result;
        }
    }
    std::vector<bool> used(edgeCount, false);
    for (std::size_t first = 0; first < edgeCount; ++first) {
        if (used[first] || node[2 * first] == node[2 * first + 1])
            continue;
        AcGePoint3dArray loop;
        const int startNode = node[2 * first];
        int current = startNode;
        std::size_t edge = first;
        while (!used[edge]) {
            used[edge] = true;
            // Each step records the node being left, so the start node appears once and the loop
            // has no closing repeat.
            loop.append(nodes[static_cast<std::size_t>(current)]);
            const int a = node[2 * edge], b = node[2 * edge + 1];
            current = current == a ? b : a;
            if (current == startNode)
                break;
            const auto& inc = incident[static_cast<std::size_t>(current)];
            // Takes the node's other edge; two segments joining the same two nodes give a
            // two-point loop.
            edge = inc[0] == edge ? inc[1] : inc[0];
        }
        result.loops.push_back(std::move(loop));
    }
    return result;
}

}  // namespace cad
