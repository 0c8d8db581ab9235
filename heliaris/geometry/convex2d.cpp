#include "convex2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace heliaris::geometry::convex {

namespace {

double cross(const AcGePoint2d& o, const AcGePoint2d& a, const AcGePoint2d& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True when every point of `ring` lies on or to the right of the edge a -> b.
bool allRightOf(const Ring& ring, const AcGePoint2d& a, const AcGePoint2d& b) {
    const double scale = std::hypot(b.x - a.x, b.y - a.y);
    for (const AcGePoint2d& p : ring)
        if (cross(a, b, p) > 1e-12 * scale)
            return false;
    return true;
}

}  // namespace

double signedArea(const Ring& r) {
    double a = 0.0;
    const std::size_t n = r.size();
    if (n < 3)
        return 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& s = r[i];
        const AcGePoint2d& t = r[(i + 1) % n];
        a += (s.x - r[0].x) * (t.y - r[0].y) - (t.x - r[0].x) * (s.y - r[0].y);
    }
    return a / 2;
}

bool isConvex(const Ring& r) {
    const std::size_t n = r.size();
    if (n < 3)
        return false;
    const double area = signedArea(r);
    if (area == 0.0)
        return false;
    const double sign = area > 0 ? 1.0 : -1.0;
    double turn = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double c = cross(r[i], r[(i + 1) % n], r[(i + 2) % n]) * sign;
        if (c < -1e-12 * std::fabs(area))
            return false;
        const double a1 = std::atan2(r[(i + 1) % n].y - r[i].y, r[(i + 1) % n].x - r[i].x);
        const double a2 =
            std::atan2(r[(i + 2) % n].y - r[(i + 1) % n].y, r[(i + 2) % n].x - r[(i + 1) % n].x);
        double d = (a2 - a1) * sign;
        while (d < -std::numbers::pi)
            d += 2 * std::numbers::pi;
        while (d > std::numbers::pi)
            d -= 2 * std::numbers::pi;
        turn += d;
    }
    // A star-shaped ring turning twice is not convex.
    return std::fabs(turn - 2 * std::numbers::pi) < 1e-6;
}

Ring clipByLine(const Ring& ring, const AcGePoint2d& a, const AcGePoint2d& b) {
    Ring out;
    const std::size_t n = ring.size();
    out.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& p = ring[i];
        const AcGePoint2d& q = ring[(i + 1) % n];
        const double dp = cross(a, b, p), dq = cross(a, b, q);
        if (dp >= 0)
            out.push_back(p);
        if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
            const double t = dp / (dp - dq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

Line Line::through(const AcGePoint2d& a, const AcGePoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return {a, 0.0, 0.0};
    return {a, -dy / length, dx / length};
}

void splitByLine(const Ring& ring, const Line& line, double tol, Ring& left, Ring& right) {
    left.clear();
    right.clear();
    const std::size_t n = ring.size();
    if (n < 3 || (line.nx == 0.0 && line.ny == 0.0))
        return;
    // Signed distances, those within tol set to 0.
    double small[32];
    std::vector<double> large;
    double* dist = small;
    if (n > 32) {
        large.resize(n);
        dist = large.data();
    }
    bool anyLeft = false, anyRight = false;
    for (std::size_t i = 0; i < n; ++i) {
        double s = line.side(ring[i]);
        if (std::fabs(s) <= tol)
            s = 0.0;
        anyLeft = anyLeft || s > 0.0;
        anyRight = anyRight || s < 0.0;
        dist[i] = s;
    }
    if (!anyRight) {
        if (anyLeft)
            left = ring;
        return;
    }
    if (!anyLeft) {
        right = ring;
        return;
    }
    left.reserve(n + 1);
    right.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 == n ? 0 : i + 1;
        const AcGePoint2d& p = ring[i];
        const AcGePoint2d& q = ring[j];
        const double dp = dist[i], dq = dist[j];
        if (dp >= 0.0)
            left.push_back(p);
        if (dp <= 0.0)
            right.push_back(p);
        if ((dp > 0.0 && dq < 0.0) || (dp < 0.0 && dq > 0.0)) {
            const double t = dp / (dp - dq);
            const AcGePoint2d x{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            left.push_back(x);
            right.push_back(x);
        }
    }
    if (left.size() < 3)
        left.clear();
    if (right.size() < 3)
        right.clear();
}

Ring convexUnion(const Ring& a, double areaA, const Ring& b, double areaB, double areaTol) {
    // Andrew's monotone chain over the corners of both.
    Ring points;
    points.reserve(a.size() + b.size());
    points.insert(points.end(), a.begin(), a.end());
    points.insert(points.end(), b.begin(), b.end());
    std::sort(points.begin(), points.end(), [](const AcGePoint2d& p, const AcGePoint2d& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    Ring hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3 || std::fabs(signedArea(hull) - areaA - areaB) > areaTol)
        hull.clear();
    return hull;
}

Ring clip(const Ring& subject, const Ring& convexClip) {
    Ring out = subject;
    const std::size_t n = convexClip.size();
    for (std::size_t i = 0; i < n && out.size() >= 3; ++i)
        out = clipByLine(out, convexClip[i], convexClip[(i + 1) % n]);
    if (out.size() < 3)
        out.clear();
    return out;
}

bool disjoint(const Ring& a, const Ring& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (allRightOf(b, a[i], a[(i + 1) % a.size()]))
            return true;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (allRightOf(a, b[i], b[(i + 1) % b.size()]))
            return true;
    return false;
}

Ring withoutDuplicates(const Ring& ring, double tol) {
    Ring out;
    for (const AcGePoint2d& p : ring)
        if (out.empty() || std::hypot(p.x - out.back().x, p.y - out.back().y) > tol)
            out.push_back(p);
    while (out.size() > 1 &&
           std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) <= tol)
        out.pop_back();
    return out;
}

}  // namespace heliaris::geometry::convex
