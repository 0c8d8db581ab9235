#include "triangulate.h"

#include <cmath>
#include <numbers>

#include "basics.h"
#include "shade.h"

namespace heliaris::geometry {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAngleTol = 1e-8;

using Counter = std::function<int(const AcGePoint3d&, const AcGePoint3d&)>;
// Makes a counter for one projected outline; `made` is false when it cannot be made.
using CounterFactory = std::function<Counter(const AcGePoint3dArray& outline, bool& made)>;

double clean(double v) {
    return std::fabs(v) < 1e-8 ? 0.0 : v;
}

double shoelaceArea(const AcGePoint3dArray& p) {
    double a = 0.0;
    const int n = p.length();
    for (int i = 0; i < n; ++i) {
        const AcGePoint3d& s = p[i];
        const AcGePoint3d& t = p[(i + 1) % n];
        a += (s.x - p[0].x) * (t.y - p[0].y) - (t.x - p[0].x) * (s.y - p[0].y);
    }
    return std::fabs(a) / 2;
}

// Projection into the plane of the first three non-collinear vertices; false when there are none.
bool ownPlaneProjection(const AcGePoint3dArray& pts, AcGePoint3dArray& out) {
    const int n = pts.length();
    int k = -1;
    for (int i = 2; i < n && k < 0; ++i)
        if (!isCollinear(pts[0], pts[1], pts[i]))
            k = i;
    if (k < 0)
        return false;
    const AcGeVector3d x = (pts[1] - pts[0]).normal();
    const AcGeVector3d z = x.crossProduct(pts[k] - pts[0]).normal();
    const AcGeVector3d y = z.crossProduct(x);
    out.removeAll();
    for (const AcGePoint3d& p : pts) {
        const AcGeVector3d d = p - pts[0];
        out.append(AcGePoint3d(clean(d.dotProduct(x)), clean(d.dotProduct(y)), 0.0));
    }
    return true;
}

bool crossesItself(const AcGePoint3dArray& outline, const Counter& count) {
    const int n = outline.length();
    for (int i = 0; i < n; ++i)
        if (count(outline[i], outline[(i + 1) % n]) > 2)
            return true;
    return false;
}

// Strictly inside the triangle (a, b, c), counter-clockwise.
bool strictlyInside(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b,
                    const AcGePoint3d& c) {
    auto side = [](const AcGePoint3d& s, const AcGePoint3d& t, const AcGePoint3d& q) {
        return (t.x - s.x) * (q.y - s.y) - (t.y - s.y) * (q.x - s.x);
    };
    const double eps = 1e-12;
    return side(a, b, p) > eps && side(b, c, p) > eps && side(c, a, p) > eps;
}

struct Corner {
    int index;     // into the projected outline (0-based)
    double angle;  // remaining interior angle; 0 once cut away
};

bool earCut(const AcGePoint3dArray& outline, const Counter& count, bool report,
            std::vector<Triangle>& triangles) {
    triangles.clear();
    std::vector<Corner> ring;
    for (int i = 0; i < outline.length(); ++i)
        ring.push_back({i, 0.0});
    auto at = [&](const Corner& c) -> const AcGePoint3d& { return outline[c.index]; };
    // Vertices collinear with their neighbours go.
    for (bool changed = true; changed && ring.size() >= 3;) {
        changed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const Corner& prev = ring[(i + ring.size() - 1) % ring.size()];
            const Corner& next = ring[(i + 1) % ring.size()];
            if (isCollinear(at(prev), at(next), at(ring[i]))) {
                ring.erase(ring.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    const std::size_t n = ring.size();
    if (n < 3) {
        if (report)
            acutPrintf("\nObjekt war Gerade!\n");
        return false;
    }
    bool anyTurn = false;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double a = bearingDifference(at(ring[(i + n - 1) % n]), at(ring[i]), at(ring[(i + 1) % n]));
        if (std::fabs(a - kPi) < kAngleTol)
            a = kPi;
        else if (a < kAngleTol || a > 2 * kPi - kAngleTol)
            a = 0.0;
        else
            anyTurn = true;
        ring[i].angle = a;
        sum += a;
    }
    if (!anyTurn) {
        if (report)
            acutPrintf("\nObjekt war Gerade!\n");
        return false;
    }
    if (sum > (static_cast<double>(n) - 2) * kPi + kAngleTol) {
        for (Corner& c : ring)
            c.angle = 2 * kPi - c.angle;
        std::reverse(ring.begin(), ring.end());
    }
    // Cut ears until three corners remain.
    std::size_t pos = ring.size() - 1;
    std::size_t searches = 0;
    while (true) {
        const std::size_t m = ring.size();
        if (m == 3) {
            if (!isCollinear(at(ring[0]), at(ring[1]), at(ring[2])))
                triangles.push_back({ring[0].index + 1, ring[1].index + 1, ring[2].index + 1});
            return !triangles.empty();
        }
        if (m < 3 || ++searches > 2 * n)
            return false;
        bool cut = false;
        for (std::size_t step = 0; step < 2 * m && !cut; ++step) {
            pos = (pos + 1) % m;
            const Corner& v = ring[pos];
            if (!(v.angle > 0.0 && v.angle < kPi))
                continue;
            const std::size_t ip = (pos + m - 1) % m, iq = (pos + 1) % m;
            const AcGePoint3d& p = at(ring[ip]);
            const AcGePoint3d& q = at(ring[iq]);
            const AcGePoint3d& c = at(v);
            if (isCollinear(p, q, c))
                continue;
            const double ap = bearingDifference(q, p, c), av = bearingDifference(p, c, q);
            const double aq = bearingDifference(c, q, p);
            if (ap > ring[ip].angle + kAngleTol || av > v.angle + kAngleTol ||
                aq > ring[iq].angle + kAngleTol)
                continue;
            bool blocked = false;
            const double minX = std::min({p.x, q.x, c.x}), maxX = std::max({p.x, q.x, c.x});
            const double minY = std::min({p.y, q.y, c.y}), maxY = std::max({p.y, q.y, c.y});
            for (std::size_t j = 0; j < m && !blocked; ++j) {
                if (j == ip || j == pos || j == iq)
                    continue;
                const AcGePoint3d& o = at(ring[j]);
                if (o.x > minX && o.x < maxX && o.y > minY && o.y < maxY)
                    blocked = strictlyInside(o, p, c, q);
            }
            if (blocked || count(p, q) >= 3)
                continue;
            triangles.push_back({ring[ip].index + 1, v.index + 1, ring[iq].index + 1});
            ring[ip].angle -= ap;
            ring[iq].angle -= aq;
            ring.erase(ring.begin() + static_cast<long>(pos));
            // Corners whose remaining angle is used up are cut away too.
            for (std::size_t j = 0; j < ring.size() && ring.size() > 3;) {
                if (ring[j].angle < kAngleTol) {
                    ring.erase(ring.begin() + static_cast<long>(j));
                } else {
                    ++j;
                }
            }
            pos = pos == 0 ? ring.size() - 1 : pos - 1;
            cut = true;
        }
        if (!cut)
            return false;
    }
}

bool triangulate(const AcGePoint3dArray& points, const CounterFactory& makeCounter, bool report,
                 std::vector<Triangle>& triangles) {
    triangles.clear();
    if (points.length() < 3) {
        if (report)
            acutPrintf("\nObjekt war Gerade!\n");
        return false;
    }
    AcGePoint3dArray own;
    const bool hasOwn = ownPlaneProjection(points, own);
    AcGePoint3dArray flat;
    for (const AcGePoint3d& p : points)
        flat.append(AcGePoint3d(p.x - points[0].x, p.y - points[0].y, 0.0));
    bool ownMade = false, flatMade = false;
    const Counter ownCount = hasOwn ? makeCounter(own, ownMade) : Counter();
    const Counter flatCount = makeCounter(flat, flatMade);
    const bool ownCrosses = !ownMade || crossesItself(own, ownCount);
    const bool flatCrosses = !flatMade || crossesItself(flat, flatCount);
    bool useOwn;
    if (ownCrosses != flatCrosses)
        useOwn = !ownCrosses;
    else
        useOwn = ownMade && shoelaceArea(own) > shoelaceArea(flat);
    if (useOwn)
        return earCut(own, ownCount, report, triangles);
    if (!flatMade)
        return false;
    return earCut(flat, flatCount, report, triangles);
}

AcDbPolyline ringPolyline(const AcGePoint3dArray& outline) {
    AcDbPolyline pl;
    for (int i = 0; i < outline.length(); ++i)
        pl.addVertexAt(static_cast<unsigned int>(i), AcGePoint2d(outline[i].x, outline[i].y));
    pl.setClosed(true);
    return pl;
}

// Temporary polylines in the drawing, erased when the triangulation ends.
class TemporaryOutlines {
  public:
    TemporaryOutlines() = default;
    ~TemporaryOutlines() {
        for (const AcDbObjectId& id : ids_) {
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) == Acad::eOk) {
                e->erase();
                e->close();
            }
        }
    }
    TemporaryOutlines(const TemporaryOutlines&) = delete;
    TemporaryOutlines& operator=(const TemporaryOutlines&) = delete;

    Counter make(const AcGePoint3dArray& outline, bool& made) {
        std::unique_ptr<AcDbEntity> pl = std::make_unique<AcDbPolyline>(ringPolyline(outline));
        AcDbObjectId id;
        made = cShade::appendToDb(id, pl, "0", false) == 1;
        if (!made)
            return Counter();
        ids_.push_back(id);
        return [id](const AcGePoint3d& a, const AcGePoint3d& b) {
            return countIntersections(a, b, id);
        };
    }

  private:
    std::vector<AcDbObjectId> ids_;
};

}  // namespace

int countDistinctCrossings(const AcGePoint3dArray& points, const AcGePoint3d& p1,
                           const AcGePoint3d& p2) {
    if (points.length() <= 2)
        return points.length();
    int count = 0;
    bool seenFirst = false, seenSecond = false;
    for (AcGePoint3d p : points) {
        p.x = clean(p.x);
        p.y = clean(p.y);
        if (p.isEqualTo(p1)) {
            if (!seenFirst)
                ++count;
            seenFirst = true;
        } else if (p.isEqualTo(p2)) {
            if (!seenSecond)
                ++count;
            seenSecond = true;
        } else {
            ++count;
        }
    }
    return count;
}

int countIntersections(const AcGePoint3d& p1, const AcGePoint3d& p2, AcDbObjectId polyline) {
    std::unique_ptr<AcDbEntity> line = std::make_unique<AcDbLine>(p1, p2);
    AcDbObjectId lineId;
    if (cShade::appendToDb(lineId, line, "0", false) != 1)
        return 0;
    AcGePoint3dArray points;
    Acad::ErrorStatus es = Acad::eOk;
    {
        AcDbEntity* pl = nullptr;
        AcDbEntity* ln = nullptr;
        es = acdbOpenAcDbEntity(pl, polyline, AcDb::kForRead);
        if (es == Acad::eOk) {
            es = acdbOpenAcDbEntity(ln, lineId, AcDb::kForRead);
            if (es == Acad::eOk) {
                es = pl->intersectWith(ln, AcDb::kOnBothOperands, points);
                ln->close();
            }
            pl->close();
        }
    }
    if (es != Acad::eOk)
        acutPrintf("\nKeine Schnittpunkte erzeugt!");
    AcDbEntity* ln = nullptr;
    if (acdbOpenAcDbEntity(ln, lineId, AcDb::kForWrite) == Acad::eOk) {
        ln->erase();
        ln->close();
    }
    return countDistinctCrossings(points, p1, p2);
}

bool triangulateOutline(const AcGePoint3dArray& points, std::vector<Triangle>& triangles) {
    TemporaryOutlines temporary;
    return triangulate(
        points,
        [&temporary](const AcGePoint3dArray& outline, bool& made) {
            return temporary.make(outline, made);
        },
        true, triangles);
}

bool triangulateOutlineInMemory(const AcGePoint3dArray& points, std::vector<Triangle>& triangles) {
    return triangulate(
        points,
        [](const AcGePoint3dArray& outline, bool& made) -> Counter {
            made = true;
            auto pl = std::make_shared<AcDbPolyline>(ringPolyline(outline));
            return [pl](const AcGePoint3d& a, const AcGePoint3d& b) {
                const AcDbLine line(a, b);
                AcGePoint3dArray hits;
                pl->intersectWith(&line, AcDb::kOnBothOperands, hits);
                return countDistinctCrossings(hits, a, b);
            };
        },
        false, triangles);
}

}  // namespace heliaris::geometry
