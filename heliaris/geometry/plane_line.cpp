#include "plane_line.h"

namespace heliaris::geometry {

cPlane::cPlane(const AcGePoint3d& point, const AcGeVector3d& normal)
    : point_(point.asVector()), normal_(normal) {
    if (normal.z != 0.0)
        fallLine_.set(normal.x, normal.y, -(normal.x * normal.x + normal.y * normal.y) / normal.z);
    else
        fallLine_.set(0.0, 0.0, -1.0);
}

cLine::cLine(const AcGePoint3d& base, const AcGeVector3d& direction)
    : base_(base.asVector()), direction_(direction) {}

void cLine::setFromPoints(const AcGePoint3d& first, const AcGePoint3d& second) {
    base_ = first.asVector();
    direction_ = second - first;
}

AcGePoint3d intersectLinePlane(const cPlane& plane, const cLine& line) {
    const AcGeVector3d& n = plane.normal();
    const AcGeVector3d& d = line.direction();
    const double k = n.dotProduct(plane.point() - line.base()) / n.dotProduct(d);
    const AcGeVector3d p = line.base() + d * k;
    return {p.x, p.y, p.z};
}

}  // namespace heliaris::geometry
