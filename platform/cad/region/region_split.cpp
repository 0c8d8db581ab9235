/*
 * Splits pieces against a lit region whose GEOS geometry and prepared geometry are built once, in
 * the constructor. The constructor records a failure in status_ and message_, and every later
 * split returns that status. split maps each piece into the lit region's plane and uses the
 * prepared disjoint and covers predicates to settle pieces that lie wholly outside or wholly
 * inside without a boolean. Only a piece that straddles the boundary gets an intersection and a
 * difference, and both are mapped back into the piece's own plane.
 */
#include "region_split.h"

namespace cad {

LitRegion::LitRegion(const PlanarRegion& lit, const RegionTolerance& tol) : lit_(lit), tol_(tol) {
    // An empty lit region needs no geometry: status stays ok, and split passes every piece through
    // as outside.
    if (lit_.isEmpty())
        return;
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    geometry_ = geos::makeGeometry(ctx, lit_.polygons());
    if (geometry_)
        prepared_ = geos::Prepared(ctx.handle(), GEOSPrepare_r(ctx.handle(), geometry_.get()));
    if (!geometry_ || !prepared_) {
        status_ = RegionStatus::geosFailure;
        message_ = ctx.lastError();
    }
}

SplitResult LitRegion::split(const PlanarRegion& piece) const {
    SplitResult result;
    // Both outputs start as empty regions in the piece's plane, so every early return hands back
    // regions in that plane.
    result.inside = PlanarRegion(piece.plane());
    result.outside = PlanarRegion(piece.plane());
    if (status_ != RegionStatus::ok) {
        result.status = status_;
        result.message = message_;
        return result;
    }
    if (piece.isEmpty())
        return result;
    if (lit_.isEmpty()) {
        result.outside = piece;
        return result;
    }
    FrameMap toLit;
    if (piece.mapInto(lit_.plane(), tol_.planarity, toLit) != RegionStatus::ok) {
        result.status = RegionStatus::notCoplanar;
        result.message = "piece is not in the plane of the lit region";
        return result;
    }
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    const GEOSContextHandle_t h = ctx.handle();
    const geos::Geometry g = geos::makeGeometry(
        ctx, toLit.identity ? piece.polygons() : mapPolygons(piece.polygons(), toLit));
    if (!g) {
        result.status = RegionStatus::geosFailure;
        result.message = ctx.lastError();
        return result;
    }
    // The GEOS predicates return 1 for true, 0 for false and 2 on error; covers is asked only when
    // the piece is not disjoint.
    const char disjoint = GEOSPreparedDisjoint_r(h, prepared_.get(), g.get());
    const char covers = disjoint == 0 ? GEOSPreparedCovers_r(h, prepared_.get(), g.get()) : 0;
    if (disjoint == 2 || covers == 2) {
        result.status = RegionStatus::geosFailure;
        result.message = ctx.lastError();
        return result;
    }
    if (disjoint == 1) {
        result.kind = SplitKind::outside;
        result.outside = piece;
        return result;
    }
    if (covers == 1) {
        result.kind = SplitKind::inside;
        result.inside = piece;
        return result;
    }
    // The piece comes first and the lit geometry second, so out is the piece minus the lit part.
    const geos::Geometry in(h, GEOSIntersection_r(h, g.get(), geometry_.get()));
    const geos::Geometry out(h, GEOSDifference_r(h, g.get(), geometry_.get()));
    std::vector<Polygon2d> inPolygons, outPolygons;
    if (!in || !out ||
        !geos::extractPolygons(ctx, in.get(), inPolygons, tol_.simplify, tol_.minWidth) ||
        !geos::extractPolygons(ctx, out.get(), outPolygons, tol_.simplify, tol_.minWidth)) {
        result.status = RegionStatus::geosFailure;
        result.message = ctx.lastError();
        return result;
    }
    result.kind = SplitKind::split;
    // When the frames differ, the engine's output is in lit-plane coordinates and is mapped back
    // with the frame map from the lit plane to the piece's plane.
    if (toLit.identity) {
        result.inside = PlanarRegion(piece.plane(), std::move(inPolygons));
        result.outside = PlanarRegion(piece.plane(), std::move(outPolygons));
    } else {
        const FrameMap back = frameMap(lit_.plane(), piece.plane());
        result.inside = PlanarRegion(piece.plane(), mapPolygons(inPolygons, back));
        result.outside = PlanarRegion(piece.plane(), mapPolygons(outPolygons, back));
    }
    return result;
}

}  // namespace cad
