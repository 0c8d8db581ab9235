#include "vector3d.h"

#include <algorithm>

#include "matrix3d.h"
#include "point3d.h"

const AcGeTol AcGeContext::gTol{};

const AcGeVector3d AcGeVector3d::kIdentity{0, 0, 0};
const AcGeVector3d AcGeVector3d::kXAxis{1, 0, 0};
const AcGeVector3d AcGeVector3d::kYAxis{0, 1, 0};
const AcGeVector3d AcGeVector3d::kZAxis{0, 0, 1};
const AcGePoint3d AcGePoint3d::kOrigin{0, 0, 0};

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
    const double len = length();
    if (len <= tol.equalVector())
        return {0, 0, 0};
    return {x / len, y / len, z / len};
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
    const double lens = length() * v.length();
    if (lens == 0.0)
        return 0.0;
    // atan2 of |a x b| and a.b is accurate for small and large angles alike.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

AcGeVector3d AcGeVector3d::perpVector() const {
    // The arbitrary-axis rule: cross with world Y unless nearly parallel to Z, else with world Z.
    const AcGeVector3d n = normal();
    constexpr double limit = 1.0 / 64.0;
    if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
        return kYAxis.crossProduct(n).normal();
    return kZAxis.crossProduct(n).normal();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    const AcGeVector3d a = normal(tol), b = v.normal(tol);
    if (a.isZeroLength(tol) || b.isZeroLength(tol))
        return false;
    return a.crossProduct(b).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    const AcGeVector3d a = normal(tol), b = v.normal(tol);
    if (a.isZeroLength(tol) || b.isZeroLength(tol))
        return false;
    return std::fabs(a.dotProduct(b)) <= tol.equalVector();
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
    return *this = m.apply(*this);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
    return *this = m.apply(*this);
}
