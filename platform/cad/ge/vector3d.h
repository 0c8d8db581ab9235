#pragma once

#include <cmath>

#include "tol.h"

class AcGeMatrix3d;

// A direction or displacement in 3D space.
class AcGeVector3d {
  public:
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const {
        return length() <= tol.equalVector();
    }
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const {
        return std::fabs(length() - 1.0) <= tol.equalVector();
    }
    // The unit vector in this direction; a zero vector stays zero.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol) {
        *this = normal(tol);
        return *this;
    }
    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    // Angle to another vector, 0 to pi.
    double angleTo(const AcGeVector3d& v) const;
    // Some vector perpendicular to this one (the host's arbitrary-axis choice).
    AcGeVector3d perpVector() const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const {
        return (*this - v).length() <= tol.equalVector();
    }
    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    AcGeVector3d& set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
        return *this;
    }
    AcGeVector3d& negate() {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }

    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    friend AcGeVector3d operator+(const AcGeVector3d& a, const AcGeVector3d& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend AcGeVector3d operator-(const AcGeVector3d& a, const AcGeVector3d& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend AcGeVector3d operator-(const AcGeVector3d& a) { return {-a.x, -a.y, -a.z}; }
    friend AcGeVector3d operator*(const AcGeVector3d& a, double s) {
        return {a.x * s, a.y * s, a.z * s};
    }
    friend AcGeVector3d operator*(double s, const AcGeVector3d& a) { return a * s; }
    friend AcGeVector3d operator/(const AcGeVector3d& a, double s) {
        return {a.x / s, a.y / s, a.z / s};
    }
    AcGeVector3d& operator+=(const AcGeVector3d& v) { return *this = *this + v; }
    AcGeVector3d& operator-=(const AcGeVector3d& v) { return *this = *this - v; }
    AcGeVector3d& operator*=(double s) { return *this = *this * s; }
    AcGeVector3d& operator/=(double s) { return *this = *this / s; }
    // Exact comparison of the coordinates; use isEqualTo for geometry.
    friend bool operator==(const AcGeVector3d& a, const AcGeVector3d& b) = default;
};
