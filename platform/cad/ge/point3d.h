#pragma once

#include "vector3d.h"

// A position in 3D space.
class AcGePoint3d {
  public:
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr AcGePoint3d() = default;
    constexpr AcGePoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static const AcGePoint3d kOrigin;

    double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    AcGeVector3d asVector() const { return {x, y, z}; }
    AcGePoint3d& transformBy(const AcGeMatrix3d& m);
    AcGePoint3d& set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
        return *this;
    }

    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    friend AcGeVector3d operator-(const AcGePoint3d& a, const AcGePoint3d& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend AcGePoint3d operator+(const AcGePoint3d& p, const AcGeVector3d& v) {
        return {p.x + v.x, p.y + v.y, p.z + v.z};
    }
    friend AcGePoint3d operator-(const AcGePoint3d& p, const AcGeVector3d& v) {
        return {p.x - v.x, p.y - v.y, p.z - v.z};
    }
    AcGePoint3d& operator+=(const AcGeVector3d& v) { return *this = *this + v; }
    AcGePoint3d& operator-=(const AcGeVector3d& v) { return *this = *this - v; }
    // Exact comparison of the coordinates; use isEqualTo for geometry.
    friend bool operator==(const AcGePoint3d& a, const AcGePoint3d& b) = default;
};

// A position in a plane.
class AcGePoint2d {
  public:
    double x = 0.0, y = 0.0;
    constexpr AcGePoint2d() = default;
    constexpr AcGePoint2d(double x_, double y_) : x(x_), y(y_) {}
    friend bool operator==(const AcGePoint2d& a, const AcGePoint2d& b) = default;
};
