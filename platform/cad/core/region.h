#pragma once

#include "modeler.h"

// A planar region. Until its planar geometry is modelled, its modeler data is kept as read.
class AcDbRegion : public AcDbModelerEntity {
    CAD_DECLARE_MEMBERS(AcDbRegion)

  public:
    AcDbRegion() = default;
    CAD_DEFINE_CLONE(AcDbRegion)
};
