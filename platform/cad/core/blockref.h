#pragma once

#include <vector>

#include "entity.h"

// A reference to a block definition, placed with position, scale, rotation and normal.
class AcDbBlockReference : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbBlockReference)

  public:
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId block)
        : position_(position), block_(block) {}
    CAD_DEFINE_CLONE(AcDbBlockReference)

    AcDbObjectId blockTableRecord() const { return block_; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id) { return block_ = id, Acad::eOk; }
    // Insertion point in world coordinates.
    AcGePoint3d position() const { return position_; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p) { return position_ = p, Acad::eOk; }
    AcGeVector3d scaleFactors() const { return scale_; }
    Acad::ErrorStatus setScaleFactors(const AcGeVector3d& s);
    // Rotation about the normal, radians.
    double rotation() const { return rotation_; }
    Acad::ErrorStatus setRotation(double r) { return rotation_ = r, Acad::eOk; }
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

    // Block coordinates to world: base point to the origin, scale, rotate, into the object
    // coordinate system of the normal, move to the position.
    AcGeMatrix3d blockTransform() const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

    // The attributes of the reference: ATTRIB entities it owns (no block lists them), written
    // after it and closed by a SEQEND whose handle is kept here.
    const std::vector<AcDbObjectId>& attributeIds() const { return attributes_; }
    void appendAttribute(AcDbObjectId id) { attributes_.push_back(id); }
    AcDbHandle seqendHandle() const { return seqend_; }
    void setSeqendHandle(AcDbHandle h) { seqend_ = h; }

  private:
    AcGePoint3d position_;
    AcDbObjectId block_;
    AcGeVector3d scale_{1, 1, 1};
    double rotation_ = 0.0;
    AcGeVector3d normal_{0, 0, 1};
    std::vector<AcDbObjectId> attributes_;
    AcDbHandle seqend_;
};
