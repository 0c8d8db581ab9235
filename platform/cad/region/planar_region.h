#pragma once

#include <vector>

#include "platform/cad/ge/array.h"
#include "platform/cad/ge/matrix3d.h"
#include "platform/cad/ge/plane.h"
#include "polygon2d.h"
#include "region_status.h"
#include "region_tolerance.h"

namespace cad {

// One boundary loop of a region in world coordinates (for explode).
struct BoundaryLoop {
    AcGePoint3dArray points;  // open ring: the last point does not repeat the first
    bool isHole = false;
    int polygon = 0;  // index of the polygon the loop belongs to
};

// A 2D affine map between two plane frames: (x, y) -> (a x + b y + c, d x + e y + f).
struct FrameMap {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    bool identity = true;
    AcGePoint2d apply(const AcGePoint2d& p) const {
        if (identity)
            return p;
        return {a * p.x + b * p.y + c, d * p.x + e * p.y + f};
    }
};

// A planar region: a plane (origin, unit normal, in-plane axes) and polygons with holes in the
// plane's (u, v) coordinates relative to its origin. A region without polygons is empty (area 0);
// it still has a plane.
class PlanarRegion {
  public:
    PlanarRegion() = default;  // empty, in the world XY plane
    explicit PlanarRegion(const AcGePlane& plane) : plane_(plane) {}
    // Takes polygons as they are (they are brought into normal orientation); use the builders for
    // unchecked input or validate() afterwards.
    PlanarRegion(const AcGePlane& plane, std::vector<Polygon2d> polygons);

    const AcGePlane& plane() const { return plane_; }
    const AcGeVector3d& normal() const { return plane_.normal(); }
    const std::vector<Polygon2d>& polygons() const { return polygons_; }
    bool isEmpty() const { return polygons_.empty(); }
    int loopCount() const;
    double area() const;

    // Empties the region; the plane stays.
    void clear() { polygons_.clear(); }
    void swap(PlanarRegion& other) noexcept;

    // The outer loops and holes in world coordinates.
    std::vector<BoundaryLoop> boundaryLoops() const;
    AcGePoint3d worldPoint(const AcGePoint2d& p) const { return plane_.evalPoint(p); }

    // Moves the region by an affine transform. Fails with degenerate (and changes nothing) when
    // the transform flattens the plane to a line or point.
    RegionStatus transformBy(const AcGeMatrix3d& m);

    // Checks finite coordinates and ring validity (no self-intersection, holes inside their
    // outline, polygons not overlapping). `reason` receives the engine's explanation.
    RegionStatus validate(std::string* reason = nullptr) const;

    // The map from this region's plane coordinates to those of `target`. Fails with notCoplanar
    // when a vertex of this region lies farther than `planarity` from the target plane.
    RegionStatus mapInto(const AcGePlane& target, double planarity, FrameMap& map) const;

  private:
    AcGePlane plane_;
    std::vector<Polygon2d> polygons_;
};

// The frame map between two planes (from `from` coordinates to `to` coordinates).
FrameMap frameMap(const AcGePlane& from, const AcGePlane& to);

// Applies a frame map to polygons; a map with negative determinant reverses the orientation,
// which is normalised again.
std::vector<Polygon2d> mapPolygons(const std::vector<Polygon2d>& polygons, const FrameMap& map);

}  // namespace cad
