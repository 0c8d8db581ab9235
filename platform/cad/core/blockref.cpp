#include "blockref.h"

#include "block.h"
#include "database.h"

CAD_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, "INSERT")

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeVector3d& s) {
    if (s.x == 0.0 || s.y == 0.0 || s.z == 0.0)
        return Acad::eInvalidInput;
    scale_ = s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) {
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    normal_ = n.normal();
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    AcGePoint3d base;
    if (AcDbDatabase* db = block_.database())
        if (auto* btr = AcDbBlockTableRecord::cast(db->objectAt(block_)))
            base = btr->origin();
    AcGeMatrix3d scale;
    scale.setToScaling(scale_);
    const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(normal_);
    // The position is in world coordinates; the object coordinate system only turns the block.
    return AcGeMatrix3d::translation(position_.asVector()) * ocs *
           AcGeMatrix3d::rotation(rotation_, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(-base.asVector());
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& m) {
    // Decompose the new block transform: position, normal, rotation and scale in the new OCS.
    const AcGeMatrix3d full = m * blockTransform();
    AcGePoint3d base;
    if (AcDbDatabase* db = block_.database())
        if (auto* btr = AcDbBlockTableRecord::cast(db->objectAt(block_)))
            base = btr->origin();
    const AcGeVector3d bx = full * AcGeVector3d::kXAxis, by = full * AcGeVector3d::kYAxis,
                       bz = full * AcGeVector3d::kZAxis;
    AcGeVector3d n = bx.crossProduct(by).normal();
    if (n.isZeroLength())
        return Acad::eNotApplicable;
    const double sz = bz.dotProduct(n);
    if (sz == 0.0)
        return Acad::eNotApplicable;
    const AcGeMatrix3d toOcs = AcGeMatrix3d::worldToPlane(n);
    const AcGeVector3d lx = toOcs * bx, ly = toOcs * by;
    const double sx = lx.length();
    const double rot = std::atan2(lx.y, lx.x);
    // y scale: component of the image of Y along the rotated Y direction.
    const AcGeVector3d yDir(-std::sin(rot), std::cos(rot), 0);
    const double sy = ly.dotProduct(yDir);
    position_ = full * base;
    normal_ = n;
    rotation_ = rot;
    scale_ = AcGeVector3d(sx, sy, sz);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    AcDbDatabase* db = block_.database();
    auto* btr = db ? AcDbBlockTableRecord::cast(db->objectAt(block_)) : nullptr;
    if (!btr)
        return Acad::eInvalidInput;
    const AcGeMatrix3d m = blockTransform();
    for (const AcDbObjectId& id : btr->entityIds()) {
        auto* ent = AcDbEntity::cast(db->objectAt(id));
        if (!ent)
            continue;
        std::unique_ptr<AcDbObject> copy = ent->clone();
        auto* e = AcDbEntity::cast(copy.get());
        AcDbExtents sub;
        if (e->transformBy(m) == Acad::eOk && e->getGeomExtents(sub) == Acad::eOk)
            ext.addExt(sub);
    }
    return ext.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}
