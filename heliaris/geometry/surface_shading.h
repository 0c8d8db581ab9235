#pragma once

#include <vector>

#include "caster_list.h"
#include "convex2d.h"
#include "platform/cad/api/arx.h"
#include "platform/cad/region/planar_region.h"

// The shadow of one balance step in memory: the shading objects are taken apart into convex
// pieces once per run, placed into each surface's plane frame once per surface, and per step
// moved along the sun onto the surface plane, box-filtered and cut from the surface with the
// region engine. No entity, command or UCS change is involved; the lit part is a value.
namespace heliaris::geometry {

// The shading objects of a run as convex planar pieces (world coordinates); made once from the
// prepared candidate list. Outlines that are not planar or not convex are triangulated.
class ShadingPieces {
  public:
    struct Piece {
        AcDbObjectId id;  // the candidate it belongs to
        std::vector<AcGePoint3d> points;
    };

    ShadingPieces() = default;
    explicit ShadingPieces(const cShadowCasterList& candidates);

    const std::vector<Piece>& pieces() const { return pieces_; }

  private:
    std::vector<Piece> pieces_;
};

enum class Sunlight { fullyLit, partlyShaded, fullyShaded };

struct ShadowStep {
    Sunlight kind = Sunlight::fullyLit;
    cad::PlanarRegion lit;  // the sunlit part in the surface's plane (empty when fully shaded)
    double litArea = 0.0;
    int casters = 0;  // pieces that passed the box filter and reached the surface
    cad::RegionStatus status = cad::RegionStatus::ok;  // a failure counts the step as fully lit
};

// One surface with the pieces that can shade it, prepared once per surface.
class SurfaceShading {
  public:
    // `surface` is the region (its plane and polygons), `upward` its normal turned upward;
    // pieces of the surface region itself and of its source entity are left out.
    SurfaceShading(const cad::PlanarRegion& surface, const AcGeVector3d& upward,
                   const ShadingPieces& pieces, AcDbObjectId surfaceRegion = {},
                   AcDbObjectId surfaceSource = {});

    // The lit part for a unit vector toward the sun. A sun in the surface plane (within 1e-9
    // of it) casts no shadow there: the surface counts as fully lit.
    ShadowStep litPart(const AcGeVector3d& sun) const;

    // The shadows of the step on the surface as counter-clockwise convex rings in the
    // coordinates of the surface region's plane, cut to the surface where it is one convex
    // polygon (else to its box). None when the sun is in the surface plane.
    void shadowRings(const AcGeVector3d& sun, std::vector<convex::Ring>& rings) const {
        projected(sun, rings, true);
    }

    // The shadows of the step (pieces moved onto the surface plane and cut to the surface's
    // box) as regions in world coordinates, for showing them in the drawing.
    std::vector<cad::PlanarRegion> shadowRegions(const AcGeVector3d& sun) const;

    const cad::PlanarRegion& surface() const { return surface_; }
    double area() const { return area_; }
    // Pieces in front of (h ≥ 0) and behind (h ≤ 0) the surface plane.
    std::size_t frontCount() const { return front_.size(); }
    std::size_t backCount() const { return back_.size(); }

  private:
    struct LocalPiece {
        std::vector<AcGePoint3d> points;  // (u, v, h) in the surface frame
        double heightMax = 0.0;           // largest |h|
    };
    // The projected pieces that reach the surface, as counter-clockwise convex rings.
    void projected(const AcGeVector3d& sun, std::vector<convex::Ring>& rings,
                   bool clipToSurface) const;

    cad::PlanarRegion surface_;
    AcGeVector3d u_, v_, n_;
    AcGePoint3d origin_;
    double area_ = 0.0;
    double sideSign_ = 1.0;  // +1 when the frame normal is the upward normal
    convex::Ring outline_;   // the surface when it is one convex polygon without holes
    double minU_ = 0, minV_ = 0, maxU_ = 0, maxV_ = 0;
    std::vector<LocalPiece> front_, back_;
};

}  // namespace heliaris::geometry
