#pragma once

#include <vector>

#include "box_grid.h"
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
    // The highest z of any piece (0 without pieces).
    double top() const { return top_; }
    // The indices, ascending, of the pieces that rise above `floor` in z and whose box comes
    // within `slope` times that rise of [lx, hx] × [ly, hy] in x and y (the distance of the two
    // boxes; with a slope of 0 the boxes meet, boxes that touch meet). Found through a grid of
    // the pieces' boxes, not by testing every piece.
    void near(double lx, double ly, double hx, double hy, double floor, double slope,
              std::vector<std::size_t>& out) const;

  private:
    struct Extent {
        BoxGrid::Box xy;
        double top = 0.0;
    };
    std::vector<Piece> pieces_;
    std::vector<Extent> extents_;  // per piece
    double top_ = 0.0;
    BoxGrid grid_;
};

enum class Sunlight { fullyLit, partlyShaded, fullyShaded };

struct ShadowStep {
    Sunlight kind = Sunlight::fullyLit;
    cad::PlanarRegion lit;  // the sunlit part in the surface's plane (empty when fully shaded)
    double litArea = 0.0;
    int casters = 0;  // pieces that passed the box filter and reached the surface
    cad::RegionStatus status = cad::RegionStatus::ok;  // a failure counts the step as fully lit
};

// One surface with the pieces that can shade it, prepared once per surface. Its steps may be
// asked on one thread at a time; several surfaces may be worked on by several threads at once.
class SurfaceShading {
  public:
    // `surface` is the region (its plane and polygons), `upward` its normal turned upward;
    // the pieces of the entity that is the surface itself (`self`) are left out.
    // `lowestSun` is the sine of the lowest sun altitude the surface will be asked for (no
    // step with a lower sun may be asked): a piece can shade the surface only within the
    // distance a shadow reaches at that altitude from the highest piece down to the surface,
    // so only the pieces within that reach are taken. 0 (or less) takes every piece.
    SurfaceShading(const cad::PlanarRegion& surface, const AcGeVector3d& upward,
                   const ShadingPieces& pieces, AcDbObjectId self = {}, double lowestSun = 0.0);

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
    std::size_t frontCount() const { return front_.pieces().size(); }
    std::size_t backCount() const { return back_.pieces().size(); }

  private:
    struct LocalPiece {
        std::vector<AcGePoint3d> points;  // (u, v, h) in the surface frame
        double heightMax = 0.0;           // largest |h|
    };
    // The pieces of one side sorted into a grid over the surface plane by their (u, v) boxes:
    // the pieces that can shade the surface at a step lie in the cells the surface's box
    // crosses when it is moved toward the sun up to the greatest height of the side.
    class Side {
      public:
        void build(std::vector<LocalPiece> pieces);
        const std::vector<LocalPiece>& pieces() const { return pieces_; }
        // The indices, ascending, of the pieces whose (u, v) box meets the box [lo, hi] moved by
        // t · (ku, kv) for t from 0 to the side's greatest height or `reach`, whichever is less.
        void candidates(double ku, double kv, const AcGePoint2d& lo, const AcGePoint2d& hi,
                        double reach, std::vector<std::size_t>& out) const;

      private:
        std::vector<LocalPiece> pieces_;
        double height_ = 0.0;       // greatest height of a piece
        std::vector<double> lows_;  // per piece: least |h|
        double span_ = 0.0;         // greatest height range of a piece in the grid's cells
        // Of the pieces' (u, v) boxes, each cell's pieces by ascending least height.
        BoxGrid grid_;
        // Per piece, the query that saw it last (each query of a side runs on one thread).
        mutable std::vector<unsigned> seen_;
        mutable unsigned query_ = 0;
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
    double floor_ = 0.0;  // lowest z of the surface's (u, v) box in the world
    double top_ = 0.0;    // highest z of a piece taken
    Side front_, back_;
    mutable std::vector<std::size_t> candidates_;  // of the step asked last
};

}  // namespace heliaris::geometry
