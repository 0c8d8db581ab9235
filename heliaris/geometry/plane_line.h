#pragma once

#include "platform/cad/api/arx.h"

// Plane and straight line of the shadow projection.
namespace heliaris::geometry {

// A plane: a point on it, its normal and its fall-line vector (the direction of steepest slope
// within it). The fall line of a vertical plane is its downward direction (0, 0, -1).
class cPlane {
  public:
    cPlane() = default;
    cPlane(const AcGePoint3d& point, const AcGeVector3d& normal);
    virtual ~cPlane() = default;
    cPlane(const cPlane&) = default;
    cPlane& operator=(const cPlane&) = default;

    const AcGeVector3d& point() const { return point_; }
    const AcGeVector3d& normal() const { return normal_; }
    const AcGeVector3d& fallLine() const { return fallLine_; }

  private:
    AcGeVector3d point_, normal_, fallLine_;
};

// A straight line: base point and direction.
class cLine {
  public:
    cLine() = default;
    cLine(const AcGePoint3d& base, const AcGeVector3d& direction);
    virtual ~cLine() = default;
    cLine(const cLine&) = default;
    cLine& operator=(const cLine&) = default;

    // base = first, direction = second - first.
    void setFromPoints(const AcGePoint3d& first, const AcGePoint3d& second);
    const AcGeVector3d& base() const { return base_; }
    const AcGeVector3d& direction() const { return direction_; }

  private:
    AcGeVector3d base_, direction_;
};

// L0 + d (n · (P0 - L0)) / (n · d). The caller makes sure the line is not parallel to the plane.
AcGePoint3d intersectLinePlane(const cPlane& plane, const cLine& line);

}  // namespace heliaris::geometry
