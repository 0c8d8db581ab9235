#include "text.h"

#include <cmath>

CAD_DEFINE_MEMBERS(AcDbMText, AcDbEntity, "MTEXT")
CAD_DEFINE_MEMBERS(AcDbText, AcDbEntity, "TEXT")

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& m) {
    const AcGeVector3d d = m * direction_;
    const double s = d.length();
    if (s == 0.0)
        return Acad::eNotApplicable;
    location_ = m * location_;
    normal_ = (m * normal_).normal();
    direction_ = d / s;
    height_ *= s;
    width_ *= s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    ext.addPoint(location_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& m) {
    const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(normal_);
    const AcGeVector3d dir = m * (ocs * AcGeVector3d(std::cos(rotation_), std::sin(rotation_), 0));
    const double s = dir.length();
    if (s == 0.0)
        return Acad::eNotApplicable;
    position_ = m * position_;
    alignment_ = m * alignment_;
    normal_ = (m * normal_).normal();
    const AcGeVector3d local = AcGeMatrix3d::worldToPlane(normal_) * dir;
    rotation_ = std::atan2(local.y, local.x);
    height_ *= s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    ext.addPoint(position_);
    return Acad::eOk;
}
