/*
 * Wraps the reentrant GEOS C API: a per-thread Context owns the handle and records its errors, and
 * Geometry and Prepared release their objects through the handle they were made with. Polygon2d
 * values go in through makePolygon, which builds closed rings and hands each ring to the polygon
 * it belongs to. Results come back through collectPolygons, which walks polygons and collections
 * recursively and reads each ring back as an open loop. Only x and y are copied in either
 * direction, and coordinates pass through unchanged.
 */
#include "geos_handle.h"

#include <utility>

namespace cad::geos {

Context::Context() : handle_(GEOS_init_r()) {
    // The handler gets this Context as user data, so a Context cannot be copied or moved: the
    // registered pointer would go stale.
    GEOSContext_setErrorMessageHandler_r(handle_, &Context::onError, this);
}

Context::~Context() {
    GEOS_finish_r(handle_);
}

void Context::onError(const char* message, void* self) {
    // Each report overwrites the previous one, so lastError holds only the most recent message; a
    // null message is stored as a fixed text.
    static_cast<Context*>(self)->error_ = message ? message : "unknown GEOS error";
}

Context& threadContext() {
    // One context per thread, since a GEOS handle must not be used from two threads at once; it is
    // finished when the thread exits.
    thread_local Context context;
    return context;
}

Geometry& Geometry::operator=(Geometry&& o) noexcept {
    if (this != &o) {
        // The current geometry is destroyed with its own context before ctx_ is overwritten, and
        // the source is left null so its destructor does nothing.
        reset();
        ctx_ = o.ctx_;
        g_ = std::exchange(o.g_, nullptr);
    }
    return *this;
}

void Geometry::reset() {
    if (g_)
        GEOSGeom_destroy_r(ctx_, g_);
    g_ = nullptr;
}

Prepared& Prepared::operator=(Prepared&& o) noexcept {
    if (this != &o) {
        reset();
        ctx_ = o.ctx_;
        p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
}

void Prepared::reset() {
    if (p_)
        GEOSPreparedGeom_destroy_r(ctx_, p_);
    p_ = nullptr;
}

namespace {

GEOSGeometry* makeRing(GEOSContextHandle_t h, const Loop2d& loop) {
    std::vector<double> buffer;
    // Room for every vertex plus the repeated first vertex that closes the ring.
    buffer.reserve(2 * (loop.size() + 1));
    for (const AcGePoint2d& p : loop) {
        buffer.push_back(p.x);
        buffer.push_back(p.y);
    }
    // GEOS rings must be closed while Loop2d is an open ring, so the first point is appended
    // again; a square of 4 vertices becomes a sequence of 5 coordinates. The loop must not be
    // empty.
    buffer.push_back(loop.front().x);
    buffer.push_back(loop.front().y);
    GEOSCoordSequence* seq = GEOSCoordSeq_copyFromBuffer_r(
        h, buffer.data(), static_cast<unsigned>(loop.size() + 1), 0, 0);
    if (!seq)
        return nullptr;
    return GEOSGeom_createLinearRing_r(h, seq);  // takes the sequence, also on failure
}

GEOSGeometry* makePolygon(GEOSContextHandle_t h, const Polygon2d& polygon) {
    // A shell needs at least three points; the same rule for holes is applied in the loop below.
    if (polygon.outer.size() < 3)
        return nullptr;
    GEOSGeometry* shell = makeRing(h, polygon.outer);
    if (!shell)
        return nullptr;
    std::vector<GEOSGeometry*> holes;
    holes.reserve(polygon.holes.size());
    for (const Loop2d& hole : polygon.holes) {
        // Any hole that is too short or fails to build fails the whole polygon, and the shell and
        // holes already built are destroyed so nothing is left behind.
        GEOSGeometry* ring = hole.size() >= 3 ? makeRing(h, hole) : nullptr;
        if (!ring) {
            for (GEOSGeometry* r : holes)
                GEOSGeom_destroy_r(h, r);
            GEOSGeom_destroy_r(h, shell);
            return nullptr;
        }
        holes.push_back(ring);
    }
    // On success the new polygon owns the shell and the holes.
    return GEOSGeom_createPolygon_r(h, shell, holes.data(), static_cast<unsigned>(holes.size()));
}

bool readRing(GEOSContextHandle_t h, const GEOSGeometry* ring, Loop2d& out) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned size = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &size))
        return false;
    std::vector<double> buffer(2 * static_cast<std::size_t>(size));
    if (size > 0 && !GEOSCoordSeq_copyToBuffer_r(h, seq, buffer.data(), 0, 0))
        return false;
    out.clear();
    // A closed GEOS ring of fewer than 4 coordinates has fewer than three distinct points, so it
    // comes back empty with success and the caller drops it.
    if (size < 4)
        return true;  // collapsed ring
    out.reserve(size - 1);
    // The last coordinate repeats the first, so it is skipped to give an open ring.
    for (unsigned i = 0; i + 1 < size; ++i)
        out.push_back({buffer[2 * i], buffer[2 * i + 1]});
    return true;
}

bool readPolygon(GEOSContextHandle_t h, const GEOSGeometry* g, std::vector<Polygon2d>& out,
                 double minWidth) {
    if (GEOSisEmpty_r(h, g) == 1)
        return true;
    Polygon2d polygon;
    const GEOSGeometry* shell = GEOSGetExteriorRing_r(h, g);
    if (!shell || !readRing(h, shell, polygon.outer))
        return false;
    // A collapsed exterior ring makes the whole polygon vanish, holes included.
    if (polygon.outer.empty())
        return true;
    const int holes = GEOSGetNumInteriorRings_r(h, g);
    if (holes < 0)
        return false;
    for (int i = 0; i < holes; ++i) {
        Loop2d hole;
        const GEOSGeometry* ring = GEOSGetInteriorRingN_r(h, g, i);
        if (!ring || !readRing(h, ring, hole))
            return false;
        if (!hole.empty())
            polygon.holes.push_back(std::move(hole));
    }
    normalizeOrientation(polygon);
    // The width test runs whether or not simplify was set; with minWidth 0 it only drops
    // non-positive areas. Example: a 10 by 0.1 rectangle has area 1 and perimeter 20.2, width 2 *
    // 1 / 20.2 ≈ 0.099, so minWidth 0.1 drops it.
    const double area = polygonArea(polygon);
    // drop polygons that collapsed in floating point, and slivers narrower than minWidth
    if (area > 0.0 && 2.0 * area >= minWidth * perimeter(polygon.outer))
        out.push_back(std::move(polygon));
    return true;
}

}  // namespace

Geometry makeGeometry(Context& ctx, const Polygon2d& polygon) {
    const GEOSContextHandle_t h = ctx.handle();
    return Geometry(h, makePolygon(h, polygon));
}

namespace {

// The polygons as one collection of the given type; none when a polygon cannot be made.
Geometry makeCollectionOf(GEOSContextHandle_t h, int type, const std::vector<Polygon2d>& polygons) {
    std::vector<GEOSGeometry*> parts;
    parts.reserve(polygons.size());
    for (const Polygon2d& polygon : polygons) {
        GEOSGeometry* part = makePolygon(h, polygon);
        if (!part) {
            for (GEOSGeometry* p : parts)
                GEOSGeom_destroy_r(h, p);
            return {};
        }
        parts.push_back(part);
    }
    // On success the collection owns every part.
    return Geometry(
        h, GEOSGeom_createCollection_r(h, type, parts.data(), static_cast<unsigned>(parts.size())));
}

}  // namespace

Geometry makeGeometry(Context& ctx, const std::vector<Polygon2d>& polygons) {
    // A single polygon is returned as a polygon, not as a one-part multipolygon.
    if (polygons.size() == 1)
        return makeGeometry(ctx, polygons.front());
    return makeCollectionOf(ctx.handle(), GEOS_MULTIPOLYGON, polygons);
}

Geometry makeCollection(Context& ctx, const std::vector<Polygon2d>& polygons) {
    return makeCollectionOf(ctx.handle(), GEOS_GEOMETRYCOLLECTION, polygons);
}

namespace {

bool collectPolygons(GEOSContextHandle_t h, const GEOSGeometry* g, std::vector<Polygon2d>& out,
                     double minWidth) {
    // Recursion descends through nested collections; a failure partway leaves the polygons already
    // appended in out.
    switch (GEOSGeomTypeId_r(h, g)) {
        case GEOS_POLYGON:
            return readPolygon(h, g, out, minWidth);
        case GEOS_MULTIPOLYGON:
        case GEOS_GEOMETRYCOLLECTION: {
            const int n = GEOSGetNumGeometries_r(h, g);
            if (n < 0)
                return false;
            for (int i = 0; i < n; ++i) {
                const GEOSGeometry* part = GEOSGetGeometryN_r(h, g, i);
                if (!part || !collectPolygons(h, part, out, minWidth))
                    return false;
            }
            return true;
        }
        // -1 is how GEOSGeomTypeId_r reports an exception.
        case -1:
            return false;
        default:
            return true;  // points and lines of a collapsed result
    }
}

}  // namespace

bool extractPolygons(Context& ctx, const GEOSGeometry* g, std::vector<Polygon2d>& out,
                     double simplify, double minWidth) {
    const GEOSContextHandle_t h = ctx.handle();
    if (simplify > 0.0) {
        // The simplified copy is owned here and destroyed on return, after collectPolygons has
        // copied its coordinates into out.
        const Geometry simplified(h, GEOSTopologyPreserveSimplify_r(h, g, simplify));
        if (!simplified)
            return false;
        return collectPolygons(h, simplified.get(), out, minWidth);
    }
    return collectPolygons(h, g, out, minWidth);
}

std::string invalidityReason(Context& ctx, const GEOSGeometry* g) {
    const GEOSContextHandle_t h = ctx.handle();
    // GEOSisValid_r gives 1 for valid, 0 for invalid and another value when the check itself
    // failed; that last case reports the context's recorded error.
    const char valid = GEOSisValid_r(h, g);
    if (valid == 1)
        return {};
    if (valid != 0)
        return ctx.lastError().empty() ? "validity check failed" : ctx.lastError();
    // The reason text is allocated by GEOS and must be released with GEOSFree_r once copied.
    char* reason = GEOSisValidReason_r(h, g);
    std::string text = reason ? reason : "invalid geometry";
    if (reason)
        GEOSFree_r(h, reason);
    return text;
}

}  // namespace cad::geos
