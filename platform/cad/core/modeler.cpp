#include "modeler.h"

#include "region.h"

CAD_DEFINE_MEMBERS(AcDbModelerEntity, AcDbEntity, "")
CAD_DEFINE_MEMBERS(AcDb3dSolid, AcDbModelerEntity, "3DSOLID")
