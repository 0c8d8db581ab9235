#pragma once

#include <optional>
#include <string_view>

#include "platform/cad/ge/point3d.h"

// Parallel projection of the drawing along a view direction.
namespace cad::view {

// The standard views by their keyword on the command line ("Oben", "SWiso", ...; any case, the
// global English names with "_" as well); nullopt for another word.
std::optional<AcGeVector3d> standardViewDirection(std::string_view keyword);

// The frame of a view: z points from the drawing towards the viewer (the view direction as the
// host keeps it), x to the right on the screen and horizontal where it can be, y up.
class ViewFrame {
  public:
    explicit ViewFrame(const AcGeVector3d& towardsViewer);

    const AcGeVector3d& x() const { return x_; }
    const AcGeVector3d& y() const { return y_; }
    const AcGeVector3d& z() const { return z_; }
    double u(const AcGePoint3d& p) const { return x_.dotProduct(p.asVector()); }
    double v(const AcGePoint3d& p) const { return y_.dotProduct(p.asVector()); }
    // Larger is nearer to the viewer.
    double depth(const AcGePoint3d& p) const { return z_.dotProduct(p.asVector()); }

  private:
    AcGeVector3d x_, y_, z_;
};

}  // namespace cad::view
