/*
 * Turns raw loops into checked planar regions. regionsFromLoops takes 3D point loops and checks
 * each one: finite coordinates, at least three distinct points, enough mean width, and all points
 * in one plane. It groups the loops by plane, largest first, so the biggest loop of a plane sets
 * that plane. It then flattens each group into plane coordinates and sends it down the same 2D
 * path as regionFromPlaneLoops: duplicate removal, a GEOS validity check per loop, nesting by
 * containment and a validity check of the nested polygons. The first failure ends the call with a
 * status and a message that names the loop by its one-based position.
 */
#include "region_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geos_handle.h"

namespace cad {

namespace {

// Builds a result that carries only a status and a message, with no regions.
RegionBuildResult failure(RegionStatus status, std::string message) {
    RegionBuildResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

std::string loopName(std::size_t i) {
    // Loops are numbered from one in messages, so index 0 becomes "loop 1".
    return "loop " + std::to_string(i + 1);
}

AcGePoint3dArray dropDuplicates(const AcGePoint3dArray& loop, double tol) {
    AcGePoint3dArray out(loop.length());
    for (const AcGePoint3d& p : loop) {
        // Each point is compared with the last point kept, not the last one read, so a run of
        // points within tol of the kept point folds into it.
        if (!out.isEmpty() && p.distanceTo(out.last()) <= tol)
            continue;
        out.append(p);
    }
    // Trailing points that equal the first are trimmed one after another; the length guard stops
    // short of removing the first point itself, so three coincident points leave one point, which
    // later fails the three-point check.
    while (out.length() > 1 && out.first().distanceTo(out.last()) <= tol)
        out.removeLast();
    return out;
}

// Newell's normal, twice the vector area of the loop.
AcGeVector3d newellNormal(const AcGePoint3dArray& loop) {
    // Fans triangles out from the first point: for the unit square (0,0,0),(1,0,0),(1,1,0),(0,1,0)
    // the two cross products are (0,0,1) each, which sum to (0,0,2), twice the area of 1.
    AcGeVector3d n;
    const AcGePoint3d& o = loop.first();
    for (int i = 1; i + 1 < loop.length(); ++i) {
        n += (loop[i] - o).crossProduct(loop[i + 1] - o);
    }
    return n;
}

double perimeter3d(const AcGePoint3dArray& loop) {
    double sum = 0.0;
    for (int i = 0; i < loop.length(); ++i) {
        // The modulo closes the ring by joining the last point back to the first.
        sum += loop[i].distanceTo(loop[(i + 1) % loop.length()]);
    }
    return sum;
}

bool isFinite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool fitsPlane(const AcGePoint3dArray& loop, const AcGePoint3d& origin, const AcGeVector3d& n,
               double tol) {
    for (const AcGePoint3d& p : loop) {
        // The negated test treats a NaN distance as out of plane as well.
        if (!(std::fabs((p - origin).dotProduct(n)) <= tol))
            return false;
    }
    return true;
}

// Checks one 2D loop on its own: enough points, not a sliver, a simple ring.
RegionStatus checkLoop(const Loop2d& loop, const RegionTolerance& tol, std::string& why) {
    if (loop.size() < 3) {
        why = "fewer than three distinct points";
        return RegionStatus::degenerate;
    }
    // Mean width is 2·area/perimeter: a unit square gives 2·1/4 = 0.5, while collinear points give
    // 0 and fail; the negated comparison rejects NaN too.
    const double width = 2.0 * std::fabs(signedArea(loop)) / perimeter(loop);
    if (!(width >= tol.minWidth)) {
        why = "zero area, collinear points or a sliver";
        return RegionStatus::degenerate;
    }
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    // The loop is checked on its own as a polygon without holes; an empty reason from
    // invalidityReason means GEOS found it valid.
    const geos::Geometry g = geos::makeGeometry(ctx, Polygon2d{loop, {}});
    if (!g) {
        why = ctx.lastError();
        return RegionStatus::geosFailure;
    }
    why = geos::invalidityReason(ctx, g.get());
    return why.empty() ? RegionStatus::ok : RegionStatus::selfIntersecting;
}

RegionStatus checkPolygons(const std::vector<Polygon2d>& polygons, std::string& why) {
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    // Checks all nested polygons together, so problems between loops, such as a hole leaving its
    // outline, are caught after each loop has passed on its own.
    const geos::Geometry g = geos::makeGeometry(ctx, polygons);
    if (!g) {
        why = ctx.lastError();
        return RegionStatus::geosFailure;
    }
    why = geos::invalidityReason(ctx, g.get());
    return why.empty() ? RegionStatus::ok : RegionStatus::selfIntersecting;
}

}  // namespace

RegionBuildResult regionFromPlaneLoops(const AcGePlane& plane, const std::vector<Loop2d>& loops,
                                       const RegionTolerance& tol) {
    std::vector<Loop2d> cleaned;
    cleaned.reserve(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        for (const AcGePoint2d& p : loops[i]) {
            // Coordinates are checked first, so no NaN or infinity reaches the area code or GEOS.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                return failure(RegionStatus::invalidInput, loopName(i) + ": non-finite coordinate");
            }
        }
        // Duplicates are removed before the check, so a repeated point does not make an otherwise
        // good ring fail.
        Loop2d loop = removeDuplicateVertices(loops[i], tol.equalPoint);
        std::string why;
        const RegionStatus status = checkLoop(loop, tol, why);
        if (status != RegionStatus::ok)
            return failure(status, loopName(i) + ": " + why);
        cleaned.push_back(std::move(loop));
    }
    std::vector<Polygon2d> polygons;
    // Per its contract, nestLoops fails only when two loops cannot be ordered, that is, when two
    // loops are identical.
    if (!nestLoops(std::move(cleaned), tol.equalPoint, polygons)) {
        return failure(RegionStatus::selfIntersecting, "two loops coincide");
    }
    // With no polygons, for example from an empty loop list, the check is skipped and one region
    // without polygons is returned.
    if (!polygons.empty()) {
        std::string why;
        const RegionStatus status = checkPolygons(polygons, why);
        if (status != RegionStatus::ok)
            return failure(status, why);
    }
    RegionBuildResult result;
    result.regions.emplace_back(plane, std::move(polygons));
    return result;
}

RegionBuildResult regionsFromLoops(const std::vector<AcGePoint3dArray>& loops,
                                   const RegionTolerance& tol, const AcGeVector3d* normalHint) {
    // Unlike regionFromPlaneLoops, an empty list fails here, because each plane is taken from a
    // loop.
    if (loops.empty())
        return failure(RegionStatus::invalidInput, "no loops");
    // The hint's components are wrapped in a point so that isFinite can check them.
    if (normalHint && (!isFinite(AcGePoint3d(normalHint->x, normalHint->y, normalHint->z)) ||
                       normalHint->isZeroLength())) {
        return failure(RegionStatus::invalidInput, "normal hint is zero or not finite");
    }
    struct LoopInfo {
        AcGePoint3dArray points;
        AcGeVector3d normal;  // unit
        double area = 0.0;
    };
    std::vector<LoopInfo> info(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        for (const AcGePoint3d& p : loops[i]) {
            if (!isFinite(p)) {
                return failure(RegionStatus::invalidInput, loopName(i) + ": non-finite coordinate");
            }
        }
        LoopInfo& li = info[i];
        li.points = dropDuplicates(loops[i], tol.equalPoint);
        if (li.points.length() < 3) {
            return failure(RegionStatus::degenerate,
                           loopName(i) + ": fewer than three distinct points");
        }
        const AcGeVector3d n = newellNormal(li.points);
        // The area is half the length of the Newell vector, so the unit square gives 1.
        li.area = 0.5 * n.length();
        // The same mean-width test as checkLoop, here on the 3D area and perimeter.
        if (!(2.0 * li.area / perimeter3d(li.points) >= tol.minWidth)) {
            return failure(RegionStatus::degenerate,
                           loopName(i) + ": zero area, collinear points or a sliver");
        }
        li.normal = n / n.length();
        // Every point must lie within tol.planarity of the plane through the first point, taken
        // with the loop's own unit normal.
        if (!fitsPlane(li.points, li.points.first(), li.normal, tol.planarity)) {
            return failure(RegionStatus::notPlanar, loopName(i) + ": points not in one plane");
        }
    }
    // Group by plane, largest loops first.
    std::vector<std::size_t> order(loops.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort by falling area, with ties kept in input order, lets the largest loop of each
    // plane start its group and fix the group's origin and normal.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return info[a].area > info[b].area; });
    struct Group {
        AcGePlane plane;
        std::vector<std::size_t> members;
    };
    std::vector<Group> groups;
    for (std::size_t i : order) {
        const LoopInfo& li = info[i];
        // A loop joins the first group whose plane fits all its points; a loop that fits no group
        // starts a new one.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return fitsPlane(li.points, g.plane.pointOnPlane(), g.plane.normal(), tol.planarity);
        });
        if (it != groups.end()) {
            it->members.push_back(i);
            continue;
        }
        AcGeVector3d normal = li.normal;
        if (normalHint) {
            const AcGeVector3d hint = normalHint->normal();
            // If the loop lies in the plane through its first point with the hint as normal, the
            // hint is used as given; otherwise only its side is used, and the loop normal is
            // flipped when the two point apart.
            if (fitsPlane(li.points, li.points.first(), hint, tol.planarity)) {
                normal = hint;
            } else if (normal.dotProduct(hint) < 0.0) {
                normal.negate();
            }
        }
        // The plane's origin is the founding loop's first point; all 2D coordinates of the group
        // are relative to it.
        groups.push_back({AcGePlane(li.points.first(), normal), {i}});
    }
    RegionBuildResult result;
    for (const Group& group : groups) {
        std::vector<Loop2d> flat;
        for (std::size_t i : group.members) {
            Loop2d loop;
            loop.reserve(static_cast<std::size_t>(info[i].points.length()));
            for (const AcGePoint3d& p : info[i].points)
                loop.push_back(group.plane.paramOf(p));
            flat.push_back(std::move(loop));
        }
        std::vector<Loop2d> cleaned;
        for (std::size_t k = 0; k < flat.size(); ++k) {
            // Projection into the plane can bring points closer than they were in 3D, so
            // duplicates are removed again and each loop is checked again in 2D.
            Loop2d loop = removeDuplicateVertices(flat[k], tol.equalPoint);
            std::string why;
            const RegionStatus status = checkLoop(loop, tol, why);
            if (status != RegionStatus::ok) {
                // group.members[k] is the caller's index, so the message names the loop as it was
                // given.
                return failure(status, loopName(group.members[k]) + ": " + why);
            }
            cleaned.push_back(std::move(loop));
        }
        std::vector<Polygon2d> polygons;
        if (!nestLoops(std::move(cleaned), tol.equalPoint, polygons)) {
            return failure(RegionStatus::selfIntersecting, "two loops coincide");
        }
        for (Polygon2d& polygon : polygons) {
            std::string why;
            // Each polygon becomes its own region here, so each one is checked alone rather than
            // together with the other polygons of its plane.
            const RegionStatus status = checkPolygons({polygon}, why);
            // Returning a fresh failure drops any regions already built for earlier groups.
            if (status != RegionStatus::ok)
                return failure(status, why);
            result.regions.emplace_back(group.plane, std::vector<Polygon2d>{std::move(polygon)});
        }
    }
    return result;
}

}  // namespace cad
