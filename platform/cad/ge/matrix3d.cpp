#include "matrix3d.h"

#include <algorithm>
#include <cmath>

const AcGeMatrix3d AcGeMatrix3d::kIdentity{};

AcGeMatrix3d::AcGeMatrix3d() {
    setToIdentity();
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
    setToIdentity();
    m_[0][3] = v.x;
    m_[1][3] = v.y;
    m_[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
    const AcGeVector3d k = axis.normal();
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    setToIdentity();
    m_[0][0] = t * k.x * k.x + c;
    m_[0][1] = t * k.x * k.y - s * k.z;
    m_[0][2] = t * k.x * k.z + s * k.y;
    m_[1][0] = t * k.x * k.y + s * k.z;
    m_[1][1] = t * k.y * k.y + c;
    m_[1][2] = t * k.y * k.z - s * k.x;
    m_[2][0] = t * k.x * k.z - s * k.y;
    m_[2][1] = t * k.y * k.z + s * k.x;
    m_[2][2] = t * k.z * k.z + c;
    // Keep the center fixed: p' = R (p - c) + c.
    const AcGeVector3d cv = center.asVector();
    const AcGeVector3d moved = apply(cv);
    m_[0][3] = cv.x - moved.x;
    m_[1][3] = cv.y - moved.y;
    m_[2][3] = cv.z - moved.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
    return setToScaling(AcGeVector3d(scale, scale, scale), center);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeVector3d& s, const AcGePoint3d& center) {
    setToIdentity();
    m_[0][0] = s.x;
    m_[1][1] = s.y;
    m_[2][2] = s.z;
    m_[0][3] = center.x * (1.0 - s.x);
    m_[1][3] = center.y * (1.0 - s.y);
    m_[2][3] = center.z * (1.0 - s.z);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
    setToIdentity();
    for (int r = 0; r < 3; ++r) {
        m_[r][0] = xAxis[r];
        m_[r][1] = yAxis[r];
        m_[r][2] = zAxis[r];
        m_[r][3] = origin[r];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
    for (int r = 0; r < 3; ++r) {
        xAxis[r] = m_[r][0];
        yAxis[r] = m_[r][1];
        zAxis[r] = m_[r][2];
        origin[r] = m_[r][3];
    }
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin,
                                               const AcGeVector3d& fromX, const AcGeVector3d& fromY,
                                               const AcGeVector3d& fromZ,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                               const AcGeVector3d& toY, const AcGeVector3d& toZ) {
    AcGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    return *this = to * from.inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
    const AcGeVector3d z = normal.normal();
    const AcGeVector3d x = z.perpVector();
    const AcGeVector3d y = z.crossProduct(x).normal();
    return setCoordSystem(AcGePoint3d::kOrigin, x, y, z);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
    setToPlaneToWorld(normal);
    return *this = transpose();  // orthonormal, no translation
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
    return AcGeMatrix3d().setToTranslation(v);
}
AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis,
                                    const AcGePoint3d& center) {
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToScaling(scale, center);
}
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
    return AcGeMatrix3d().setToPlaneToWorld(normal);
}
AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
    return AcGeMatrix3d().setToWorldToPlane(normal);
}
AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                         const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                         const AcGeVector3d& toY, const AcGeVector3d& toZ) {
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY,
                                             toZ);
}

double AcGeMatrix3d::det() const {
    // Affine matrices: the determinant of the linear 3x3 part.
    const auto& a = m_;
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
    // General 4x4 inverse by Gauss-Jordan with partial pivoting.
    std::array<std::array<double, 8>, 4> w{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            w[r][c] = m_[r][c];
            w[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(w[r][col]) > std::fabs(w[pivot][col]))
                pivot = r;
        if (w[pivot][col] == 0.0)
            return AcGeMatrix3d{};  // singular: identity, as a safe answer
        std::swap(w[col], w[pivot]);
        const double p = w[col][col];
        for (double& v : w[col])
            v /= p;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double f = w[r][col];
            if (f == 0.0)
                continue;
            for (int c = 0; c < 8; ++c)
                w[r][c] -= f * w[col][c];
        }
    }
    AcGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m_[r][c] = w[r][c + 4];
    return out;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
    AcGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m_[r][c] = m_[c][r];
    return out;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m_[r][c] - other.m_[r][c]) > tol.equalVector())
                return false;
    return true;
}

double AcGeMatrix3d::scale() const {
    double s = 0.0;
    for (int c = 0; c < 3; ++c)
        s = std::max(s, AcGeVector3d(m_[0][c], m_[1][c], m_[2][c]).length());
    return s;
}

AcGePoint3d AcGeMatrix3d::apply(const AcGePoint3d& p) const {
    return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + m_[0][3],
            m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + m_[1][3],
            m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + m_[2][3]};
}

AcGeVector3d AcGeMatrix3d::apply(const AcGeVector3d& v) const {
    return {m_[0][0] * v.x + m_[0][1] * v.y + m_[0][2] * v.z,
            m_[1][0] * v.x + m_[1][1] * v.y + m_[1][2] * v.z,
            m_[2][0] * v.x + m_[2][1] * v.y + m_[2][2] * v.z};
}

AcGeMatrix3d operator*(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
    AcGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a(r, k) * b(k, c);
            out(r, c) = s;
        }
    return out;
}
