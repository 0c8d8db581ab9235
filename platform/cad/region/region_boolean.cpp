/*
 * Performs the three region booleans in the plane of the first operand, using the GEOS engine.
 * combine settles empty operands without the engine. Otherwise it maps the second operand into the
 * first operand's plane frame when the frames differ, runs the chosen GEOS operation and turns the
 * output back into polygons. booleanOper wraps combine so that the operands are overwritten only
 * after combine succeeds.
 */
#include "region_boolean.h"

#include "geos_handle.h"

namespace cad {

RegionStatus combine(BoolOp op, const PlanarRegion& a, const PlanarRegion& b, PlanarRegion& result,
                     const RegionTolerance& tol, std::string* message) {
    // Trivial cases need neither a common plane nor the engine.
    if (b.isEmpty()) {
        // An empty b leaves a as it is for unite and subtract; intersect gives an empty region
        // that keeps a's plane.
        if (op == BoolOp::intersect) {
            result = PlanarRegion(a.plane());
        } else {
            result = a;
        }
        return RegionStatus::ok;
    }
    if (a.isEmpty()) {
        // With a empty, only unite has a result (b itself, in b's plane); intersect and subtract
        // give an empty region in a's plane.
        result = op == BoolOp::unite ? b : PlanarRegion(a.plane());
        return RegionStatus::ok;
    }
    FrameMap map;
    // map carries b's plane coordinates into a's frame; when identity is set the frames match and
    // b's polygons are used unchanged.
    if (b.mapInto(a.plane(), tol.planarity, map) != RegionStatus::ok) {
        if (message)
            *message = "second region is not in the plane of the first";
        return RegionStatus::notCoplanar;
    }
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    const geos::Geometry ga = geos::makeGeometry(ctx, a.polygons());
    const geos::Geometry gb =
        geos::makeGeometry(ctx, map.identity ? b.polygons() : mapPolygons(b.polygons(), map));
    if (!ga || !gb) {
        if (message)
            *message = ctx.lastError();
        return RegionStatus::geosFailure;
    }
    const GEOSContextHandle_t h = ctx.handle();
    GEOSGeometry* raw = nullptr;
    switch (op) {
        case BoolOp::unite:
            raw = GEOSUnion_r(h, ga.get(), gb.get());
            break;
        case BoolOp::intersect:
            raw = GEOSIntersection_r(h, ga.get(), gb.get());
            break;
        case BoolOp::subtract:
            raw = GEOSDifference_r(h, ga.get(), gb.get());
            break;
    }
    // A null raw pointer from a failed GEOS call makes out test false, so it is reported as
    // geosFailure below.
    const geos::Geometry out(h, raw);
    std::vector<Polygon2d> polygons;
    if (!out || !geos::extractPolygons(ctx, out.get(), polygons, tol.simplify, tol.minWidth)) {
        if (message)
            *message = ctx.lastError();
        return RegionStatus::geosFailure;
    }
    result = PlanarRegion(a.plane(), std::move(polygons));
    return RegionStatus::ok;
}

RegionStatus booleanOper(BoolOp op, PlanarRegion& first, PlanarRegion& second,
                         const RegionTolerance& tol, std::string* message) {
    // The result is built in a separate region so that first and second stay untouched when
    // combine fails.
    PlanarRegion result;
    const RegionStatus status = combine(op, first, second, result, tol, message);
    if (status != RegionStatus::ok)
        return status;
    first = std::move(result);
    // second is cleared only after first has taken the result, so a failure above never empties
    // it.
    second.clear();
    return RegionStatus::ok;
}

}  // namespace cad
