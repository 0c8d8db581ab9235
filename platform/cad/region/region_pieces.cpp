/*
 * Runs whole polygon sets through GEOS in one call. uniteAll builds a collection of the polygons,
 * takes its unary union and turns the result back into polygons using the tolerance's
 * simplification. triangulate runs a constrained Delaunay triangulation over a region's polygons
 * and keeps each triangle's outer ring.
 */
#include "region_pieces.h"

#include "geos_handle.h"

namespace cad {

RegionStatus uniteAll(const AcGePlane& plane, const std::vector<Polygon2d>& polygons,
                      PlanarRegion& result, const RegionTolerance& tol) {
    // No polygons give an empty region in the given plane without calling GEOS.
    if (polygons.empty()) {
        result = PlanarRegion(plane);
        return RegionStatus::ok;
    }
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    const geos::Geometry input = geos::makeCollection(ctx, polygons);
    if (!input)
        return RegionStatus::geosFailure;
    const GEOSContextHandle_t h = ctx.handle();
    const geos::Geometry united(h, GEOSUnaryUnion_r(h, input.get()));
    std::vector<Polygon2d> out;
    if (!united || !geos::extractPolygons(ctx, united.get(), out, tol.simplify, tol.minWidth))
        return RegionStatus::geosFailure;
    result = PlanarRegion(plane, std::move(out));
    return RegionStatus::ok;
}

RegionStatus triangulate(const PlanarRegion& region, std::vector<Loop2d>& triangles) {
    // triangles is cleared first, so an empty region or a failure leaves it empty.
    triangles.clear();
    if (region.isEmpty())
        return RegionStatus::ok;
    geos::Context& ctx = geos::threadContext();
    ctx.clearError();
    const geos::Geometry input = geos::makeGeometry(ctx, region.polygons());
    if (!input)
        return RegionStatus::geosFailure;
    const GEOSContextHandle_t h = ctx.handle();
    const geos::Geometry mesh(h, GEOSConstrainedDelaunayTriangulation_r(h, input.get()));
    std::vector<Polygon2d> out;
    if (!mesh || !geos::extractPolygons(ctx, mesh.get(), out))
        return RegionStatus::geosFailure;
    triangles.reserve(out.size());
    // Triangles have no holes, so only each outer ring is kept.
    for (Polygon2d& p : out)
        triangles.push_back(std::move(p.outer));
    return RegionStatus::ok;
}

}  // namespace cad
