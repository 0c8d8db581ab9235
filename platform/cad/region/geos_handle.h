#pragma once

#include <geos_c.h>

#include <string>
#include <vector>

#include "polygon2d.h"

namespace cad::geos {

// One GEOS context. Contexts are not shared between threads: use threadContext().
class Context {
  public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    GEOSContextHandle_t handle() const { return handle_; }
    // The last error GEOS reported through this context (empty when none since clearError).
    const std::string& lastError() const { return error_; }
    void clearError() { error_.clear(); }

  private:
    static void onError(const char* message, void* self);
    GEOSContextHandle_t handle_;
    std::string error_;
};

// The context of the calling thread, created on first use and finished when the thread ends.
Context& threadContext();

// Owns one GEOS geometry.
class Geometry {
  public:
    Geometry() = default;
    Geometry(GEOSContextHandle_t ctx, GEOSGeometry* g) : ctx_(ctx), g_(g) {}
    ~Geometry() { reset(); }
    Geometry(Geometry&& o) noexcept : ctx_(o.ctx_), g_(o.g_) { o.g_ = nullptr; }
    Geometry& operator=(Geometry&& o) noexcept;
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    const GEOSGeometry* get() const { return g_; }
    explicit operator bool() const { return g_ != nullptr; }
    void reset();

  private:
    GEOSContextHandle_t ctx_ = nullptr;
    GEOSGeometry* g_ = nullptr;
};

// Owns one prepared geometry; the geometry it was made from must outlive it.
class Prepared {
  public:
    Prepared() = default;
    Prepared(GEOSContextHandle_t ctx, const GEOSPreparedGeometry* p) : ctx_(ctx), p_(p) {}
    ~Prepared() { reset(); }
    Prepared(Prepared&& o) noexcept : ctx_(o.ctx_), p_(o.p_) { o.p_ = nullptr; }
    Prepared& operator=(Prepared&& o) noexcept;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    const GEOSPreparedGeometry* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset();

  private:
    GEOSContextHandle_t ctx_ = nullptr;
    const GEOSPreparedGeometry* p_ = nullptr;
};

// A polygon or multipolygon from polygons in plane coordinates; null on failure.
Geometry makeGeometry(Context& ctx, const std::vector<Polygon2d>& polygons);
Geometry makeGeometry(Context& ctx, const Polygon2d& polygon);
// A geometry collection of polygons that may overlap or share edges (input of a union).
Geometry makeCollection(Context& ctx, const std::vector<Polygon2d>& polygons);

// The polygons of a result, in normal orientation. Points, lines and empty parts are dropped.
// With simplify > 0 the result is first simplified with that tolerance (topology preserved) and
// polygons narrower (2 * area / perimeter) than minWidth are dropped. Returns false when GEOS
// fails.
bool extractPolygons(Context& ctx, const GEOSGeometry* g, std::vector<Polygon2d>& out,
                     double simplify = 0.0, double minWidth = 0.0);

// Empty when valid, else the reason GEOS gives.
std::string invalidityReason(Context& ctx, const GEOSGeometry* g);

}  // namespace cad::geos
