#pragma once

#include <string>
#include <vector>

#include "entity.h"

// Entities whose geometry is a body of the solid modeler (DXF "AcDbModelerGeometry"). The
// modeler data is kept as its text lines, unchanged, so a drawing round trip loses nothing.
class AcDbModelerEntity : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbModelerEntity)

  public:
    const std::vector<std::string>& acisData() const { return acis_; }
    void setAcisData(std::vector<std::string> lines) { acis_ = std::move(lines); }

  protected:
    AcDbModelerEntity() = default;
    AcDbModelerEntity(const AcDbModelerEntity&) = default;

  private:
    std::vector<std::string> acis_;
};

class AcDb3dSolid : public AcDbModelerEntity {
    CAD_DECLARE_MEMBERS(AcDb3dSolid)

  public:
    AcDb3dSolid() = default;
    CAD_DEFINE_CLONE(AcDb3dSolid)
};
