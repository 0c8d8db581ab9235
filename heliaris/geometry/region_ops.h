#pragma once

#include "platform/cad/api/arx.h"

// Boolean operations on regions of the drawing, by id. A missing operand is an id that does not
// exist or is not a region; each operation has its own rule for it (see each).
namespace heliaris::geometry {

// A ∪ B into A (B is emptied). A missing: B; B missing: A; on a failed union: A.
AcDbObjectId uniteRegions(AcDbObjectId a, AcDbObjectId b);
// A ∩ B into A. A missing: B is erased, none; B missing: A is erased, none; on failure: A.
AcDbObjectId intersectRegions(AcDbObjectId a, AcDbObjectId b);
// A − B into A. A missing: none; B missing: A.
AcDbObjectId subtractRegions(AcDbObjectId a, AcDbObjectId b);

}  // namespace heliaris::geometry
