#include "plane.h"

#include <cmath>

const AcGePlane AcGePlane::kXYPlane{};

AcGePlane::AcGePlane() = default;

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal)
    : origin_(origin), normal_(normal.normal()) {
    if (normal_.isZeroLength())
        normal_ = AcGeVector3d::kZAxis;
    u_ = normal_.perpVector();
    v_ = normal_.crossProduct(u_).normal();
}

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis,
                     const AcGeVector3d& vAxis)
    : origin_(origin) {
    normal_ = uAxis.crossProduct(vAxis).normal();
    if (normal_.isZeroLength()) {
        *this = AcGePlane(origin, AcGeVector3d::kZAxis);
        return;
    }
    u_ = uAxis.normal();
    v_ = normal_.crossProduct(u_).normal();
}

void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
    a = normal_.x;
    b = normal_.y;
    c = normal_.z;
    d = -normal_.dotProduct(origin_.asVector());
}

double AcGePlane::distanceTo(const AcGePoint3d& p) const {
    return std::fabs(signedDistanceTo(p));
}

bool AcGePlane::isCoplanarTo(const AcGePlane& other, const AcGeTol& tol) const {
    return normal_.isParallelTo(other.normal_, tol) && isOn(other.origin_, tol) &&
           other.isOn(origin_, tol);
}

AcGeMatrix3d AcGePlane::planeToWorld() const {
    return AcGeMatrix3d().setCoordSystem(origin_, u_, v_, normal_);
}
