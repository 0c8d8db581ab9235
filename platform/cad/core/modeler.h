#pragma once

#include <string>
#include <vector>

#include "entity.h"

// Entities whose geometry is a body of the solid modeler (DXF "AcDbModelerGeometry"). The
// modeler data is kept as its DXF items (groups 1 and 3, as stored in the file), unchanged, so a
// drawing round trip loses nothing.
class AcDbModelerEntity : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbModelerEntity)

  public:
    const cad::TypedValueList& acisData() const { return acis_; }
    void setAcisData(cad::TypedValueList items) { acis_ = std::move(items); }
    // Adds one item at the end (reading a file, line by line).
    void appendAcisData(cad::TypedValue item) { acis_.push_back(std::move(item)); }

  protected:
    AcDbModelerEntity() = default;
    AcDbModelerEntity(const AcDbModelerEntity&) = default;

  private:
    cad::TypedValueList acis_;
};

class AcDb3dSolid : public AcDbModelerEntity {
    CAD_DECLARE_MEMBERS(AcDb3dSolid)

  public:
    AcDb3dSolid() = default;
    CAD_DEFINE_CLONE(AcDb3dSolid)
};
