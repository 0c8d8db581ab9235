// Intersection points of the straight edges of two bounded entities.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "curves.h"
#include "polyline.h"

namespace {

struct Segment {
    AcGePoint3d a, b;
};

// Two points closer than this are one point; a segment within it of another meets it.
constexpr double kTol = 1e-9;

void addRing(const AcGePoint3dArray& points, bool closed, std::vector<Segment>& out) {
    const int n = points.length();
    for (int i = 0; i + 1 < n; ++i)
        out.push_back({points[i], points[i + 1]});
    if (closed && n > 2)
        out.push_back({points[n - 1], points[0]});
}

// The straight edges of an entity; nullopt when it has none this host can intersect.
std::optional<std::vector<Segment>> edgesOf(const AcDbEntity* e) {
    std::vector<Segment> out;
    if (const auto* line = AcDbLine::cast(e)) {
        out.push_back({line->startPoint(), line->endPoint()});
        return out;
    }
    if (const auto* pl = AcDbPolyline::cast(e)) {
        AcGePoint3dArray points;
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            double bulge = 0.0;
            pl->getBulgeAt(i, bulge);
            const bool lastOpen = !pl->isClosed() && i + 1 == pl->numVerts();
            if (bulge != 0.0 && !lastOpen)
                return std::nullopt;
            AcGePoint3d p;
            pl->getPointAt(i, p);
            points.append(p);
        }
        addRing(points, pl->isClosed(), out);
        return out;
    }
    if (const auto* pl = AcDb2dPolyline::cast(e)) {
        for (const auto& v : pl->vertexRecords())
            if (v.bulge != 0.0)
                return std::nullopt;
        addRing(pl->worldVertices(), pl->isClosed(), out);
        return out;
    }
    if (const auto* pl = AcDb3dPolyline::cast(e)) {
        addRing(pl->worldVertices(), pl->isClosed(), out);
        return out;
    }
    if (const auto* face = AcDbFace::cast(e)) {
        AcGePoint3dArray corners;
        for (int i = 0; i < 4; ++i) {
            AcGePoint3d p;
            face->getVertexAt(i, p);
            if (corners.isEmpty() || !p.isEqualTo(corners.last(), AcGeTol(kTol, kTol)))
                corners.append(p);
        }
        addRing(corners, true, out);
        return out;
    }
    return std::nullopt;
}

void addPoint(AcGePoint3dArray& points, const AcGePoint3d& p) {
    for (const AcGePoint3d& q : points)
        if (q.distanceTo(p) <= kTol)
            return;
    points.append(p);
}

// The common points of two segments: none, one, or the two ends of a collinear overlap.
void meet(const Segment& s, const Segment& t, AcGePoint3dArray& points) {
    const AcGeVector3d u = s.b - s.a, v = t.b - t.a, w = s.a - t.a;
    const double uu = u.dotProduct(u), vv = v.dotProduct(v);
    if (uu <= kTol * kTol || vv <= kTol * kTol) {
        // A degenerate edge is a point: it meets the other edge when it lies on it.
        const Segment& point = uu <= kTol * kTol ? s : t;
        const Segment& edge = uu <= kTol * kTol ? t : s;
        const AcGeVector3d e = edge.b - edge.a;
        const double ee = e.dotProduct(e);
        const double k = ee > 0 ? std::clamp((point.a - edge.a).dotProduct(e) / ee, 0.0, 1.0) : 0;
        if ((edge.a + e * k).distanceTo(point.a) <= kTol)
            addPoint(points, point.a);
        return;
    }
    const AcGeVector3d cross = u.crossProduct(v);
    if (cross.lengthSqrd() <= 1e-24 * uu * vv) {
        // Parallel: collinear when t's start lies on the line of s; then the overlap's ends.
        const double along = -w.dotProduct(u) / uu;
        if ((s.a + u * along).distanceTo(t.a) > kTol)
            return;
        double t0 = (t.a - s.a).dotProduct(u) / uu, t1 = (t.b - s.a).dotProduct(u) / uu;
        if (t0 > t1)
            std::swap(t0, t1);
        const double lo = std::max(0.0, t0), hi = std::min(1.0, t1);
        const double slack = kTol / std::sqrt(uu);
        if (lo > hi + slack)
            return;
        addPoint(points, s.a + u * lo);
        addPoint(points, s.a + u * std::max(lo, hi));
        return;
    }
    // Closest points of the two lines.
    const double uv = u.dotProduct(v), uw = u.dotProduct(w), vw = v.dotProduct(w);
    const double den = uu * vv - uv * uv;
    double sp = (uv * vw - vv * uw) / den;
    double tp = (uu * vw - uv * uw) / den;
    const double ss = kTol / std::sqrt(uu), ts = kTol / std::sqrt(vv);
    if (sp < -ss || sp > 1 + ss || tp < -ts || tp > 1 + ts)
        return;
    sp = std::clamp(sp, 0.0, 1.0);
    tp = std::clamp(tp, 0.0, 1.0);
    const AcGePoint3d p = s.a + u * sp, q = t.a + v * tp;
    if (p.distanceTo(q) <= kTol)
        addPoint(points, p);
}

}  // namespace

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                            AcGePoint3dArray& points) const {
    if (!other)
        return Acad::eNullEntityPointer;
    if (type != AcDb::kOnBothOperands)
        return Acad::eNotApplicable;
    const auto mine = edgesOf(this), theirs = edgesOf(other);
    if (!mine || !theirs)
        return Acad::eNotApplicable;
    for (const Segment& s : *mine)
        for (const Segment& t : *theirs)
            meet(s, t, points);
    return Acad::eOk;
}
