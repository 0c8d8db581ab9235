#pragma once

#include "platform/cad/ge/matrix3d.h"

namespace cad::editor {

// A user coordinate system: origin and orthonormal axes in world coordinates.
struct Ucs {
    AcGePoint3d origin;
    AcGeVector3d xAxis{1, 0, 0};
    AcGeVector3d yAxis{0, 1, 0};

    AcGeVector3d zAxis() const { return xAxis.crossProduct(yAxis); }
    // UCS coordinates to world.
    AcGeMatrix3d toWorld() const {
        AcGeMatrix3d m;
        m.setCoordSystem(origin, xAxis, yAxis, zAxis());
        return m;
    }
    AcGeMatrix3d fromWorld() const { return toWorld().inverse(); }
    bool isWorld() const {
        return origin.isEqualTo(AcGePoint3d::kOrigin) && xAxis.isEqualTo(AcGeVector3d::kXAxis) &&
               yAxis.isEqualTo(AcGeVector3d::kYAxis);
    }

    // Origin at p1, x axis towards p2, xy plane through p3; nullopt-like false when degenerate.
    static bool fromThreePoints(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                                Ucs& out);
    // Origin at p1, z axis towards p2, x axis by the arbitrary-axis rule.
    static bool fromZAxis(const AcGePoint3d& p1, const AcGePoint3d& p2, Ucs& out);
    // The plane with this normal through the origin, x axis by the arbitrary-axis rule.
    static Ucs fromNormal(const AcGePoint3d& origin, const AcGeVector3d& normal);
};

inline bool Ucs::fromThreePoints(const AcGePoint3d& p1, const AcGePoint3d& p2,
                                 const AcGePoint3d& p3, Ucs& out) {
    const AcGeVector3d x = p2 - p1;
    const AcGeVector3d z = x.crossProduct(p3 - p1);
    if (x.isZeroLength() || z.length() <= 1e-12 * (1.0 + x.lengthSqrd()))
        return false;
    out.origin = p1;
    out.xAxis = x.normal();
    out.yAxis = z.normal().crossProduct(out.xAxis).normal();
    return true;
}

inline Ucs Ucs::fromNormal(const AcGePoint3d& origin, const AcGeVector3d& normal) {
    const AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(normal);
    AcGePoint3d o;
    Ucs u;
    AcGeVector3d z;
    m.getCoordSystem(o, u.xAxis, u.yAxis, z);
    u.origin = origin;
    return u;
}

inline bool Ucs::fromZAxis(const AcGePoint3d& p1, const AcGePoint3d& p2, Ucs& out) {
    const AcGeVector3d z = p2 - p1;
    if (z.isZeroLength())
        return false;
    out = fromNormal(p1, z.normal());
    return true;
}

}  // namespace cad::editor
