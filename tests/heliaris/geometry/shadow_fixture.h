#pragma once

#include <vector>

#include "heliaris/geometry/caster_list.h"
#include "platform/cad/api/arx.h"

// The faces of an axis-parallel box as vertex lists.
inline std::vector<AcGePoint3dArray> boxFaces(AcGePoint3d lo, AcGePoint3d hi) {
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    return {
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}},
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
    };
}

inline void appendAll(heliaris::geometry::cShadowCasterList& list,
                      const std::vector<AcGePoint3dArray>& faces) {
    for (const AcGePoint3dArray& f : faces)
        list.append(AcDbObjectId(), f);
}
