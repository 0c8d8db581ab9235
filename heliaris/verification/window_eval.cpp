#include "window_eval.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "heliaris/balance/region_set.h"
#include "heliaris/geometry/basics.h"
#include "heliaris/solar/calendar.h"
#include "heliaris/solar/sun.h"
#include "heliaris/solar/sun_position.h"
#include "platform/cad/region/region_builder.h"

namespace heliaris::verification {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr double kStepHours = 1.0 / 60.0;

// The sun of one minute as a window sees it: its vector when it counts, else nothing.
struct MinuteSun {
    AcGeVector3d vector;
    bool counts = false;
};

MinuteSun minuteSun(cSun& sun, std::int16_t day, std::int16_t month, int minute, const Place& place,
                    double minAltitude, const AcGeVector3d& outward) {
    const auto hour = static_cast<std::int16_t>(minute / 60);
    const auto min = static_cast<std::int16_t>(minute % 60);
    const auto zone = static_cast<std::int16_t>(place.zoneHours);
    MinuteSun m;
    const double altitude =
        sunAltitude(day, month, hour, min, zone, place.longitude, place.latitude);
    if (!(altitude > minAltitude))
        return m;
    m.vector = sun.sunVector(day, month, hour, min, zone, place.longitude, place.latitude);
    m.counts = !m.vector.isZeroLength() && m.vector.dotProduct(outward) > 1e-12;
    return m;
}

// Strictly inside a counter-clockwise convex ring (a point on its edge is lit).
bool inside(const geometry::convex::Ring& ring, const AcGePoint2d& p, double tol) {
    if (ring.size() < 3)
        return false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const AcGePoint2d& a = ring[i];
        const AcGePoint2d& b = ring[(i + 1) % ring.size()];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double cross = ex * (p.y - a.y) - ey * (p.x - a.x);
        if (cross <= tol * std::hypot(ex, ey))
            return false;
    }
    return true;
}

// Area-weighted centroid of a region's polygons, in plane coordinates.
AcGePoint2d centroid(const cad::PlanarRegion& region) {
    double area = 0.0, cx = 0.0, cy = 0.0;
    auto addLoop = [&](const cad::Loop2d& loop) {
        if (loop.empty())
            return;
        const AcGePoint2d o = loop.front();
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const AcGePoint2d a{loop[i].x - o.x, loop[i].y - o.y};
            const AcGePoint2d b{loop[(i + 1) % loop.size()].x - o.x,
                                loop[(i + 1) % loop.size()].y - o.y};
            const double c = a.x * b.y - b.x * a.y;
            area += c;
            cx += (a.x + b.x) * c + 3.0 * o.x * c;
            cy += (a.y + b.y) * c + 3.0 * o.y * c;
        }
    };
    for (const cad::Polygon2d& p : region.polygons()) {
        addLoop(p.outer);
        for (const cad::Loop2d& h : p.holes)
            addLoop(h);
    }
    if (std::fabs(area) < 1e-300)
        return {0.0, 0.0};
    return {cx / (3.0 * area), cy / (3.0 * area)};
}

// Where the line from `from` along `d` passes through the convex planar piece: its parameter,
// or nothing when it misses it or runs in its plane.
std::optional<double> hitParameter(const std::vector<AcGePoint3d>& piece, const AcGePoint3d& from,
                                   const AcGeVector3d& d) {
    if (piece.size() < 3)
        return std::nullopt;
    AcGeVector3d n;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const AcGePoint3d& a = piece[i];
        const AcGePoint3d& b = piece[(i + 1) % piece.size()];
        n += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                          (a.x - b.x) * (a.y + b.y));
    }
    const double length = n.length();
    if (length < 1e-12)
        return std::nullopt;
    n = n / length;
    const double along = n.dotProduct(d);
    if (std::fabs(along) < 1e-9)
        return std::nullopt;
    const double t = n.dotProduct(piece[0] - from) / along;
    const AcGePoint3d p = from + d * t;
    // Inside when p lies on the same side of every edge (the piece is convex).
    int sign = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const AcGePoint3d& a = piece[i];
        const AcGePoint3d& b = piece[(i + 1) % piece.size()];
        const double side = n.dotProduct((b - a).crossProduct(p - a));
        const int s = side > 1e-12 ? 1 : side < -1e-12 ? -1 : 0;
        if (s == 0)
            continue;  // on the edge's line: counts as inside
        if (sign != 0 && s != sign)
            return std::nullopt;
        sign = s;
    }
    return t;
}

}  // namespace

int crossings(const geometry::ShadingPieces& pieces, const AcGePoint3d& from,
              const AcGeVector3d& direction) {
    const AcGeVector3d d = direction.normal();
    // Hits of one object at one distance are one crossing (a face cut into triangles).
    std::vector<std::pair<AcDbObjectId, double>> hits;
    for (const geometry::ShadingPieces::Piece& piece : pieces.pieces()) {
        const std::optional<double> t = hitParameter(piece.points, from, d);
        if (!t || *t <= 1e-6)
            continue;
        bool seen = false;
        for (const auto& [id, at] : hits)
            seen = seen || (id == piece.id && std::fabs(at - *t) < 1e-6);
        if (!seen)
            hits.emplace_back(piece.id, *t);
    }
    return static_cast<int>(hits.size());
}

AcGeVector3d outwardSide(const geometry::ShadingPieces& pieces, const AcGePoint3d& reference,
                         const AcGeVector3d& normal) {
    const bool intoBody = crossings(pieces, reference, normal) % 2 == 1;
    const bool otherIntoBody = crossings(pieces, reference, -normal) % 2 == 1;
    return intoBody && !otherIntoBody ? -normal : normal;
}

bool windowRegion(const AcGePoint3dArray& outline, cad::PlanarRegion& region,
                  std::string& problem) {
    if (outline.length() < 3) {
        problem = "kein geschlossener Umriss";
        return false;
    }
    const cad::RegionBuildResult r = cad::regionsFromLoops({outline});
    if (r.status != cad::RegionStatus::ok || r.regions.size() != 1 ||
        !(r.regions.front().area() > 1e-9)) {
        problem = r.message.empty() ? "keine ebene Fläche" : r.message;
        return false;
    }
    region = r.regions.front();
    return true;
}

AcGePoint3d referencePoint(const cad::PlanarRegion& region, const RuleSet& rules) {
    const AcGePlane& plane = region.plane();
    const AcGePoint3d centre = plane.evalPoint(centroid(region));
    if (rules.placement != ReferencePlacement::sill)
        return centre;
    const AcGeVector3d n = plane.normal().normal();
    AcGeVector3d across = AcGeVector3d(0, 0, 1).crossProduct(n);
    if (across.length() < 1e-9)
        return centre;  // a horizontal window has no sill
    across = across.normal();
    const AcGeVector3d up = n.crossProduct(across).normal();
    const AcGePoint3d origin = plane.pointOnPlane();
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool first = true;
    for (const cad::BoundaryLoop& loop : region.boundaryLoops())
        for (const AcGePoint3d& p : loop.points) {
            const double u = (p - origin).dotProduct(across), v = (p - origin).dotProduct(up);
            u0 = first ? u : std::min(u0, u);
            u1 = first ? u : std::max(u1, u);
            v0 = first ? v : std::min(v0, v);
            v1 = first ? v : std::max(v1, v);
            first = false;
        }
    const double height = std::min(v0 + rules.aboveSill, v1);
    return origin + across * (0.5 * (u0 + u1)) + up * height;
}

double possibleHours(int dayNumber, const Place& place, double minAltitude,
                     const AcGeVector3d& outward) {
    std::int16_t day = 0, month = 0;
    dateFromDayOfYear(dayNumber, day, month);
    cSun sun;
    int minutes = 0;
    for (int m = 0; m < kMinutesPerDay; ++m)
        if (minuteSun(sun, day, month, m, place, minAltitude, outward).counts)
            ++minutes;
    return minutes * kStepHours;
}

WindowResult evaluateWindow(const WindowInput& window, const RuleSet& rules,
                            const std::vector<int>& days, const Place& place,
                            const geometry::ShadingPieces& pieces,
                            const std::function<bool()>& poll) {
    WindowResult result;
    result.window = window;
    cad::PlanarRegion body;
    if (!windowRegion(window.outline, body, result.problem))
        return result;
    result.area = body.area();
    result.reference = referencePoint(body, rules);
    const AcGeVector3d outward = outwardSide(pieces, result.reference, body.normal().normal());
    result.turned = outward.dotProduct(body.normal()) < 0;
    const geometry::Orientation o = geometry::surfaceOrientation(outward);
    result.azimuth = o.azimuth;
    result.tilt = o.tilt;
    const AcGePoint2d reference2d = body.plane().paramOf(result.reference);

    const AcGeVector3d upward = outward.z < 0 ? -outward : outward;
    const geometry::SurfaceShading shading(body, upward, pieces, window.id);
    const double scale = std::sqrt(result.area);
    std::vector<geometry::convex::Ring> rings;
    std::vector<double> hours;
    for (int dayNumber : days) {
        std::int16_t day = 0, month = 0;
        dateFromDayOfYear(dayNumber, day, month);
        cSun sun;
        WindowDay wd;
        wd.day = dayNumber;
        balance::RegionSet regions(body);
        int possible = 0, atReference = 0;
        for (int m = 0; m < kMinutesPerDay; ++m) {
            const MinuteSun s = minuteSun(sun, day, month, m, place, rules.minAltitude, outward);
            if (!s.counts)
                continue;
            if (poll && poll())
                return result;
            ++possible;
            shading.shadowRings(s.vector, rings);
            bool shaded = false;
            for (const geometry::convex::Ring& r : rings)
                shaded = shaded || inside(r, reference2d, 1e-9 * scale);
            if (!shaded)
                ++atReference;
            regions.addStep(std::move(rings), {kStepHours, 0.0, 0.0});
            rings.clear();
        }
        wd.possible = possible * kStepHours;
        wd.reference = atReference * kStepHours;
        if (regions.started()) {
            double weighted = 0.0, area = 0.0;
            bool first = true;
            for (const balance::BalancePiece& p : regions.pieces()) {
                weighted += p.area * p.sums.sunshine;
                area += p.area;
                wd.least = first ? p.sums.sunshine : std::min(wd.least, p.sums.sunshine);
                wd.greatest = first ? p.sums.sunshine : std::max(wd.greatest, p.sums.sunshine);
                first = false;
            }
            wd.mean = area > 0 ? weighted / area : 0.0;
        }
        hours.push_back(wd.reference);
        result.days.push_back(wd);
    }
    result.level = levelReached(rules, hours);
    return result;
}

}  // namespace heliaris::verification
