#include "curves.h"

#include <cmath>

CAD_DEFINE_MEMBERS(AcDbCurve, AcDbEntity, "")
CAD_DEFINE_MEMBERS(AcDbLine, AcDbCurve, "LINE")
CAD_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, "CIRCLE")
CAD_DEFINE_MEMBERS(AcDbFace, AcDbEntity, "3DFACE")

namespace {

// A uniform scale of the linear part, or a negative value when the transform is not one.
double uniformScale(const AcGeMatrix3d& m) {
    const AcGeVector3d x = m * AcGeVector3d::kXAxis, y = m * AcGeVector3d::kYAxis,
                       z = m * AcGeVector3d::kZAxis;
    const double s = x.length();
    const double tol = 1e-9 * std::max(1.0, s);
    if (std::fabs(y.length() - s) > tol || std::fabs(z.length() - s) > tol)
        return -1.0;
    if (std::fabs(x.dotProduct(y)) > tol * s || std::fabs(y.dotProduct(z)) > tol * s ||
        std::fabs(x.dotProduct(z)) > tol * s)
        return -1.0;
    return s;
}

}  // namespace

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& m) {
    start_ = m * start_;
    end_ = m * end_;
    normal_ = (m * normal_).normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    ext.addPoint(start_);
    ext.addPoint(end_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double r) {
    if (!(r > 0.0))
        return Acad::eInvalidInput;
    radius_ = r;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& m) {
    const double s = uniformScale(m);
    if (s <= 0.0)
        return Acad::eNotApplicable;
    center_ = m * center_;
    normal_ = (m * normal_).normal();
    radius_ *= s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    // Extent of a circle in a tilted plane: r * sqrt(1 - n_i^2) along each axis.
    const AcGeVector3d d(radius_ * std::sqrt(std::max(0.0, 1 - normal_.x * normal_.x)),
                         radius_ * std::sqrt(std::max(0.0, 1 - normal_.y * normal_.y)),
                         radius_ * std::sqrt(std::max(0.0, 1 - normal_.z * normal_.z)));
    ext.addPoint(center_ - d);
    ext.addPoint(center_ + d);
    return Acad::eOk;
}

AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                   const AcGePoint3d& p3, bool e0, bool e1, bool e2, bool e3)
    : corners_{p0, p1, p2, p3} {
    invisible_ = (e0 ? 0 : 1) | (e1 ? 0 : 2) | (e2 ? 0 : 4) | (e3 ? 0 : 8);
}

Acad::ErrorStatus AcDbFace::getVertexAt(int index, AcGePoint3d& p) const {
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    p = corners_[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::setVertexAt(int index, const AcGePoint3d& p) {
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    corners_[index] = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(int index, bool& visible) const {
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    visible = (invisible_ & (1 << index)) == 0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(int index) {
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    invisible_ &= ~(1 << index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(int index) {
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    invisible_ |= 1 << index;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& m) {
    for (auto& c : corners_)
        c = m * c;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    for (const auto& c : corners_)
        ext.addPoint(c);
    return Acad::eOk;
}
