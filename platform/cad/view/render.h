#pragma once

#include "colour_index.h"
#include "projection.h"
#include "scene.h"

typedef struct _cairo cairo_t;

// Drawing a scene in a parallel projection with hidden surfaces removed, onto a cairo context.
namespace cad::view {

enum class Style {
    Shaded,     // areas filled in their colour, lit by their orientation
    Wireframe,  // edges in their colour, areas hiding what lies behind them
};

struct ViewOptions {
    AcGeVector3d direction{0, 0, 1};  // from the drawing towards the viewer
    Style style = Style::Shaded;
    Rgb background{255, 255, 255};
};

// Where the scene lands on a canvas: fitted into width x height with a margin, the aspect kept,
// centred.
class Placement {
  public:
    Placement(const Scene& scene, const ViewFrame& frame, double width, double height);
    // Canvas coordinates (y down) of a world point.
    AcGePoint2d toCanvas(const AcGePoint3d& p) const;
    // Canvas units per drawing unit.
    double scale() const { return scale_; }

  private:
    const ViewFrame& frame_;
    double scale_ = 1.0;
    double u0_ = 0.0, v0_ = 0.0;  // drawing coordinates at the canvas origin
};

// Draws the scene into the rectangle (0, 0, width, height) of the context, background first.
// Areas are drawn from the farthest to the nearest; where areas share a plane, hatches lie over
// regions and regions over faces.
void drawScene(cairo_t* cr, const Scene& scene, const ViewOptions& options, double width,
               double height);

// The same for a raster picture: drawn at twice the size without smoothing (so that areas
// meeting at an edge leave no seam) and scaled down.
void drawSceneSampled(cairo_t* cr, const Scene& scene, const ViewOptions& options, int width,
                      int height);

// The light factor of an area with this unit normal (0.5 to 1): an area facing the viewer is
// shown in its full colour.
double lightFactor(const AcGeVector3d& normal, const ViewFrame& frame);

}  // namespace cad::view
