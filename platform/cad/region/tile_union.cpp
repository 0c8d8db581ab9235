#include "tile_union.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace cad {

namespace {

struct PointLess {
    bool operator()(const AcGePoint2d& a, const AcGePoint2d& b) const {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};

// The size of an open-addressing table for `count` entries, at most half full: its bits.
int tableBits(std::size_t count) {
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * count)
        ++bits;
    return bits;
}

// A hash table from 64-bit keys to 32-bit indices, each key added once: open addressing in two
// flat arrays, for the many small lookups of the mesh.
class KeyIndex {
  public:
    static constexpr std::uint32_t kNone = 0xffffffffU;

    explicit KeyIndex(std::size_t count) : shift_(64 - tableBits(count)) {
        const std::size_t capacity = std::size_t{1} << (64 - shift_);
        keys_.resize(capacity);
        values_.assign(capacity, kNone);
    }

    // Adds key -> value; false (keeping the first value) when the key is there already.
    bool add(std::uint64_t key, std::uint32_t value) {
        for (std::size_t i = slot(key);; i = (i + 1) & (keys_.size() - 1)) {
            if (values_[i] == kNone) {
                keys_[i] = key;
                values_[i] = value;
                return true;
            }
            if (keys_[i] == key)
                return false;
        }
    }
    // The value of `key`, or kNone.
    std::uint32_t find(std::uint64_t key) const {
        for (std::size_t i = slot(key);; i = (i + 1) & (keys_.size() - 1)) {
            if (values_[i] == kNone || keys_[i] == key)
                return values_[i];
        }
    }

  private:
    std::size_t slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    int shift_ = 60;
};

// The distinct points of a set, by their exact coordinates (0 and -0 alike), in the order they
// were first added: open addressing over their indices.
class PointIndex {
  public:
    explicit PointIndex(std::size_t count)
        : slots_(std::size_t{1} << tableBits(count), kNone), shift_(64 - tableBits(count)) {}

    // The index of the point p among the distinct points, added when new.
    std::uint32_t add(const AcGePoint2d& p) {
        const AcGePoint2d key{p.x + 0.0, p.y + 0.0};
        const auto x = std::bit_cast<std::uint64_t>(key.x), y = std::bit_cast<std::uint64_t>(key.y);
        const std::uint64_t mixed = (x ^ (y * 0x9E3779B97F4A7C15ULL)) * 0xC2B2AE3D27D4EB4FULL;
        for (std::size_t i = static_cast<std::size_t>(mixed >> shift_);;
             i = (i + 1) & (slots_.size() - 1)) {
            std::uint32_t& slot = slots_[i];
            if (slot == kNone) {
                slot = static_cast<std::uint32_t>(points_.size());
                points_.push_back(p);
                return slot;
            }
            const AcGePoint2d& q = points_[slot];
            if (q.x == key.x && q.y == key.y)
                return slot;
        }
    }
    const std::vector<AcGePoint2d>& points() const { return points_; }

  private:
    static constexpr std::uint32_t kNone = 0xffffffffU;
    std::vector<std::uint32_t> slots_;
    std::vector<AcGePoint2d> points_;
    int shift_ = 60;
};

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) {
    return (static_cast<std::uint64_t>(from) << 32) | to;
}

// The distinct corners of a set of tiles, corners closer than the tolerance taken as one (tiles
// cut at different times may carry the same corner with other rounding), and the tiles' edges
// as pieces between the corners lying on them.
class TileCorners {
  public:
    TileCorners(const std::vector<Loop2d>& tiles, double tol) : tol_(tol) {
        // The distinct points among the corners of all tiles (most corners are shared by
        // several tiles, with the very same coordinates), then those sorted by place; for each
        // tile corner the point it is.
        std::size_t count = 0;
        for (const Loop2d& t : tiles)
            count += t.size();
        PointIndex distinct(count);
        std::vector<std::uint32_t> foundOf;
        foundOf.reserve(count);
        for (const Loop2d& t : tiles)
            for (const AcGePoint2d& p : t)
                foundOf.push_back(distinct.add(p));
        const std::vector<AcGePoint2d>& found = distinct.points();
        std::vector<std::uint32_t> order(found.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return PointLess()(found[a], found[b]);
        });
        std::vector<std::uint32_t> rank(found.size());
        points_.reserve(found.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            rank[order[k]] = static_cast<std::uint32_t>(k);
            points_.push_back(found[order[k]]);
        }
        pointOf_.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            pointOf_[k] = rank[foundOf[k]];
        same_.resize(points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            same_[i] = static_cast<std::uint32_t>(i);
            for (std::size_t j = i; j-- > 0 && points_[i].x - points_[j].x <= tol;)
                if (std::fabs(points_[i].y - points_[j].y) <= tol) {
                    same_[i] = same_[j];
                    break;
                }
        }
        makeGrid(tiles);
    }

    const AcGePoint2d& operator[](std::uint32_t id) const { return points_[id]; }

    // The corner taken for the k-th corner of all tiles (counted through the tiles in order).
    std::uint32_t cornerOf(std::size_t k) const { return same_[pointOf_[k]]; }

    // Calls emit(from, to) for the pieces of the edge p -> q (corners pId and qId) between the
    // corners on it.
    template <class Emit>
    void walkEdge(const AcGePoint2d& p, const AcGePoint2d& q, std::uint32_t pId, std::uint32_t qId,
                  Emit&& emit) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double length2 = dx * dx + dy * dy;
        if (length2 == 0.0)
            return;
        inner_.clear();
        const double reach2 = tol_ * tol_ * length2;  // |cross|² for a distance of tol
        const auto visit = [&](std::int64_t cx, std::int64_t cy) {
            const std::uint32_t cell = cellIndex_.find(cellKey(cx, cy));
            if (cell == KeyIndex::kNone)
                return;
            for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                const std::uint32_t at = cellPoints_[k];
                const AcGePoint2d& c = points_[at];
                const double ux = c.x - p.x, uy = c.y - p.y;
                const double dot = ux * dx + uy * dy;
                if (dot <= 0.0 || dot >= length2)
                    continue;
                const double cross = ux * dy - uy * dx;
                if (cross * cross > reach2)
                    continue;
                const std::uint32_t id = same_[at];
                if (id == pId || id == qId)
                    continue;
                inner_.push_back({dot / length2, id});
            }
        };
        // The cells along the edge: column by column, the rows its stretch in the column meets.
        const double left = std::min(p.x, q.x), right = std::max(p.x, q.x);
        const std::int64_t x0 = column(left - tol_), x1 = column(right + tol_);
        for (std::int64_t cx = x0; cx <= x1; ++cx) {
            double ya = p.y, yb = q.y;
            if (dx != 0.0) {
                const double from = std::max(left, originX_ + static_cast<double>(cx) * cell_);
                const double to = std::min(right, originX_ + static_cast<double>(cx + 1) * cell_);
                ya = p.y + (std::clamp(from, left, right) - p.x) / dx * dy;
                yb = p.y + (std::clamp(to, left, right) - p.x) / dx * dy;
            }
            for (std::int64_t cy = row(std::min(ya, yb) - tol_), y1 = row(std::max(ya, yb) + tol_);
                 cy <= y1; ++cy)
                visit(cx, cy);
        }
        std::sort(inner_.begin(), inner_.end());
        std::uint32_t from = pId;
        inner_.push_back({1.0, qId});
        for (const auto& [along, to] : inner_) {
            if (to == from)
                continue;
            emit(from, to);
            from = to;
        }
    }

  private:
    // The points sorted into the cells of a grid as fine as the tiles' typical edge, for
    // finding those near an edge; only cells holding points are kept.
    void makeGrid(const std::vector<Loop2d>& tiles) {
        if (points_.empty())
            return;
        originX_ = points_.front().x;  // the smallest x: the points are sorted by it
        originY_ = points_.front().y;
        for (const AcGePoint2d& p : points_)
            originY_ = std::min(originY_, p.y);
        std::vector<double> lengths;
        for (const Loop2d& t : tiles)
            for (std::size_t i = 0; i < t.size(); ++i) {
                const AcGePoint2d& a = t[i];
                const AcGePoint2d& b = t[(i + 1) % t.size()];
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double l = std::sqrt(dx * dx + dy * dy);
                if (l > tol_)
                    lengths.push_back(l);
            }
        if (!lengths.empty()) {
            std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
            cell_ = lengths[lengths.size() / 2];
        }
        const double extent = std::max(points_.back().x - originX_, 0.0);
        cell_ = std::max({cell_, extent * 1e-6, 1e-300});
        std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed(points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i)
            keyed[i] = {cellKey(column(points_[i].x), row(points_[i].y)),
                        static_cast<std::uint32_t>(i)};
        std::sort(keyed.begin(), keyed.end());
        cellPoints_.resize(keyed.size());
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            cellPoints_[i] = keyed[i].second;
            if (i == 0 || keyed[i].first != keyed[i - 1].first)
                cellStart_.push_back(static_cast<std::uint32_t>(i));
        }
        cellStart_.push_back(static_cast<std::uint32_t>(keyed.size()));
        cellIndex_ = KeyIndex(cellStart_.size() - 1);
        for (std::size_t i = 0, cell = 0; i < keyed.size(); ++i)
            if (i == 0 || keyed[i].first != keyed[i - 1].first)
                cellIndex_.add(keyed[i].first, static_cast<std::uint32_t>(cell++));
    }

    std::int64_t column(double x) const {
        return static_cast<std::int64_t>(std::floor(std::min((x - originX_) / cell_, 1e15)));
    }
    std::int64_t row(double y) const {
        return static_cast<std::int64_t>(std::floor(std::min((y - originY_) / cell_, 1e15)));
    }
    static std::uint64_t cellKey(std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint64_t>(cy & 0xffffffff);
    }

    double tol_;
    std::vector<AcGePoint2d> points_;     // sorted by x
    std::vector<std::uint32_t> same_;     // the corner each point is taken as
    std::vector<std::uint32_t> pointOf_;  // the point of each tile corner
    std::vector<std::pair<double, std::uint32_t>> inner_;
    double originX_ = 0, originY_ = 0, cell_ = 0;
    KeyIndex cellIndex_{0};                 // the cells holding points, by key
    std::vector<std::uint32_t> cellStart_;  // each such cell's first point in cellPoints_
    std::vector<std::uint32_t> cellPoints_;
};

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

// Chains directed edges into loops and nests them into polygons. Where outlines touch at a
// single corner, the corner has several ways on: the chain takes the one turning furthest to the
// left, so that every loop stays simple (touching the next one at that corner, never crossing it).
bool chainEdges(const TileCorners& corners,
                const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, double tol,
                std::vector<Polygon2d>& polygons) {
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> next;
    next.reserve(edges.size());
    for (const auto& [from, to] : edges)
        next[from].push_back(to);
    const auto leftmost = [&](std::uint32_t from, std::uint32_t at,
                              std::vector<std::uint32_t>& ways) {
        std::size_t best = 0;
        if (ways.size() > 1) {
            const double ix = corners[at].x - corners[from].x, iy = corners[at].y - corners[from].y;
            double bestTurn = -HUGE_VAL;
            for (std::size_t k = 0; k < ways.size(); ++k) {
                const double ox = corners[ways[k]].x - corners[at].x,
                             oy = corners[ways[k]].y - corners[at].y;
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
                return false;  // an open chain
            loop.push_back(corners[at]);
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
    return nestLoops(std::move(loops), tol, polygons);
}

}  // namespace

struct TileMesh::Corners : TileCorners {
    using TileCorners::TileCorners;
};

TileMesh::TileMesh(const std::vector<Loop2d>& tiles, double tol)
    : corners_(std::make_unique<Corners>(tiles, tol)), tol_(tol) {
    // The directed edges of all tiles, cut at the corners of other tiles lying inside them. An
    // edge that a neighbour has whole, reversed, is shared from end to end: two tiles that do not
    // overlap leave no room for a corner inside it, so it needs no search.
    first_.reserve(tiles.size() + 1);
    areas_.reserve(tiles.size());
    std::size_t cornerCount = 0;
    for (const Loop2d& tile : tiles) {
        areas_.push_back(signedArea(tile));
        cornerCount += tile.size();
    }
    const auto hasArea = [&](std::size_t t) { return std::fabs(areas_[t]) > tol * tol; };
    {
        KeyIndex whole(cornerCount);
        for (std::size_t t = 0, corner = 0; t < tiles.size(); corner += tiles[t].size(), ++t) {
            const std::size_t n = tiles[t].size();
            if (hasArea(t))
                for (std::size_t i = 0; i < n; ++i)
                    whole.add(edgeKey(corners_->cornerOf(corner + i),
                                      corners_->cornerOf(corner + (i + 1) % n)),
                              0);
        }
        for (std::size_t t = 0, corner = 0; t < tiles.size(); corner += tiles[t].size(), ++t) {
            first_.push_back(pieces_.size());
            const Loop2d& tile = tiles[t];
            const std::size_t n = tile.size();
            if (!hasArea(t))  // no area: no edge of its own
                continue;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                const std::uint32_t from = corners_->cornerOf(corner + i),
                                    to = corners_->cornerOf(corner + j);
                if (from != to && whole.find(edgeKey(to, from)) != KeyIndex::kNone) {
                    pieces_.push_back({from, to, t, kNone});
                    continue;
                }
                corners_->walkEdge(tile[i], tile[j], from, to,
                                   [&](std::uint32_t a, std::uint32_t b) {
                                       pieces_.push_back({a, b, t, kNone});
                                   });
            }
        }
    }  // the whole edges' index is given back before the pieces' is made
    first_.push_back(pieces_.size());
    // A piece meeting its reverse is shared by two tiles; one met in its own direction twice
    // means overlapping tiles.
    KeyIndex at(pieces_.size());
    for (std::size_t k = 0; k < pieces_.size(); ++k)
        if (!at.add(edgeKey(pieces_[k].from, pieces_[k].to), static_cast<std::uint32_t>(k)))
            overlapping_ = true;
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
        const std::uint32_t reverse = at.find(edgeKey(pieces_[k].to, pieces_[k].from));
        if (reverse != KeyIndex::kNone) {
            pieces_[k].reverse = reverse;
            const std::size_t a = pieces_[k].tile, b = pieces_[reverse].tile;
            if (a < b)
                touching_.emplace_back(a, b);
        }
    }
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

TileMesh::~TileMesh() = default;

RegionStatus TileMesh::unite(const AcGePlane& plane, const std::vector<std::size_t>& members,
                             const std::vector<std::size_t>& groupOf, PlanarRegion& result) const {
    if (overlapping_ || members.empty())
        return RegionStatus::geosFailure;
    const std::size_t group = groupOf[members.front()];
    std::vector<std::pair<std::uint32_t, std::uint32_t>> outline;
    double area = 0.0;
    for (const std::size_t t : members) {
        area += areas_[t];
        for (std::size_t k = first_[t]; k < first_[t + 1]; ++k) {
            const Piece& p = pieces_[k];
            if (p.reverse == kNone || groupOf[pieces_[p.reverse].tile] != group)
                outline.emplace_back(p.from, p.to);
        }
    }
    std::vector<Polygon2d> polygons;
    if (!chainEdges(*corners_, outline, tol_, polygons))
        return RegionStatus::geosFailure;
    PlanarRegion united(plane, std::move(polygons));
    if (std::fabs(united.area() - area) > 1e-7 * std::fabs(area) + 1e-15)
        return RegionStatus::geosFailure;
    result = std::move(united);
    return RegionStatus::ok;
}

RegionStatus uniteTiles(const AcGePlane& plane, const std::vector<Loop2d>& tiles,
                        PlanarRegion& result, double tol) {
    const TileMesh mesh(tiles, tol);
    std::vector<std::size_t> all(tiles.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return mesh.unite(plane, all, std::vector<std::size_t>(tiles.size(), 0), result);
}

}  // namespace cad
