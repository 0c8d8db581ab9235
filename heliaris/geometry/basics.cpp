#include "basics.h"

#include <cmath>
#include <numbers>

namespace heliaris::geometry {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 57.29577951308232;

double cleaned(double v, double limit) {
    return std::fabs(v) < limit ? 0.0 : v;
}

}  // namespace

bool isCollinear(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
    const AcGeVector3d d = p2 - p1, w = p3 - p1;
    const double length = d.length();
    if (length <= AcGeContext::gTol.equalPoint())
        return true;
    return d.crossProduct(w).length() / length < 1e-5;
}

void transPoint(AcGePoint3d& out, int to, const AcGePoint3d& p, int from) {
    resbuf src{}, dst{};
    src.restype = RTSHORT;
    src.resval.rint = static_cast<short>(from);
    dst.restype = RTSHORT;
    dst.resval.rint = static_cast<short>(to);
    const ads_point in = {p.x, p.y, p.z};
    ads_point result = {p.x, p.y, p.z};
    if (acedTrans(in, &src, &dst, 0, result) != RTNORM) {
        result[0] = p.x;
        result[1] = p.y;
        result[2] = p.z;
    }
    out.set(cleaned(result[0], 1e-9), cleaned(result[1], 1e-9), cleaned(result[2], 1e-9));
}

double bearing(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (dx == 0.0)
        return dy >= 0.0 ? 0.0 : kPi;
    if (dy == 0.0)
        return dx > 0.0 ? kPi / 2 : 4.71238898038469;
    double a = std::atan(dx / dy);
    if (a < 0.0)
        a += kPi;
    if (dx < 0.0)
        a += kPi;
    return a;
}

double bearingDifference(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& r) {
    double d = bearing(q, r) - bearing(q, p);
    while (d < 0.0)
        d += 2 * kPi;
    while (d > 2 * kPi)
        d -= 2 * kPi;
    return d;
}

AcGeVector3d cleanNormal(const AcGeVector3d& n) {
    AcGeVector3d out = n;
    for (int i = 0; i < 3; ++i) {
        double& v = out[i];
        if (std::fabs(v) < 1e-10)
            v = 0.0;
        else if (std::fabs(v) > 0.9999999999)
            v = v > 0 ? 1.0 : -1.0;
    }
    return out;
}

Orientation surfaceOrientation(const AcGeVector3d& n) {
    Orientation o;
    // Horizontal, facing up or (with the sign kept by cleanNormal) down: no azimuth, no tilt.
    if (n.z == 1.0 || (n.x == 0.0 && n.y == 0.0))
        return o;
    o.azimuth = bearing(AcGePoint3d::kOrigin, AcGePoint3d(n.x, n.y, n.z)) * kDegrees - 180.0;
    if (o.azimuth < 0.0)
        o.azimuth += 360.0;
    if (n.z == 0.0) {
        o.tilt = 90.0;
    } else {
        o.tilt = 90.0 - std::atan(n.z / std::sqrt(n.x * n.x + n.y * n.y)) * kDegrees;
        if (o.tilt > 90.0)
            o.tilt = 180.0 - o.tilt;
    }
    return o;
}

double computationTilt(const AcGeVector3d& n) {
    if (n.z == 0.0)
        return kPi / 2;
    if (n.x == 0.0 && n.y == 0.0 && n.z == 1.0)
        return 0.0;
    return std::acos(n.z / n.length());
}

}  // namespace heliaris::geometry
