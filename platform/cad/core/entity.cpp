#include "entity.h"

#include <algorithm>

CAD_DEFINE_MEMBERS(AcDbEntity, AcDbObject, "")
CAD_DEFINE_MEMBERS(AcDbUnknownEntity, AcDbEntity, "")
CAD_DEFINE_MEMBERS(AcDbUnknownObject, AcDbObject, "")

void AcDbExtents::addPoint(const AcGePoint3d& p) {
    minPoint.set(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), std::min(minPoint.z, p.z));
    maxPoint.set(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), std::max(maxPoint.z, p.z));
}

void AcDbExtents::addExt(const AcDbExtents& e) {
    if (!e.isValid())
        return;
    addPoint(e.minPoint);
    addPoint(e.maxPoint);
}

Acad::ErrorStatus AcDbEntity::setLayer(const std::string& name) {
    if (name.empty())
        return Acad::eInvalidLayer;
    layer_ = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(int color) {
    if (color < 0 || color > 257)
        return Acad::eBadColorIndex;
    color_ = color;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(const std::string& name) {
    if (name.empty())
        return Acad::eBadLinetypeName;
    linetype_ = name;
    return Acad::eOk;
}

void AcDbEntity::setPropertiesFrom(const AcDbEntity& other) {
    layer_ = other.layer_;
    color_ = other.color_;
    linetype_ = other.linetype_;
    visibility_ = other.visibility_;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const {
    return Acad::eNotApplicable;
}
