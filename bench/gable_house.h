#pragma once

#include <vector>

#include "platform/cad/ge/array.h"
#include "platform/cad/ge/point3d.h"

// The faces of a gable house (8 m × 10 m, eaves at 6 m, ridge at 9 m along y) with its corner at
// (x, y): four walls, two gables, two roof faces.
inline std::vector<AcGePoint3dArray> gableHouse(double x, double y) {
    const double w = 8, d = 10, h = 6, r = 9;
    const AcGePoint3d a(x, y, 0), b(x + w, y, 0), c(x + w, y + d, 0), e(x, y + d, 0);
    const AcGePoint3d a1(x, y, h), b1(x + w, y, h), c1(x + w, y + d, h), e1(x, y + d, h);
    const AcGePoint3d r0(x + w / 2, y, r), r1(x + w / 2, y + d, r);
    return {{a, b, b1, a1}, {b, c, c1, b1}, {c, e, e1, c1},   {e, a, a1, e1},
            {a1, b1, r0},   {c1, e1, r1},   {a1, r0, r1, e1}, {b1, c1, r1, r0}};
}
