#include "arc_approx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cad {

namespace {

constexpr int kMaxChords = 4096;

int chordCount(double radius, double sweep, double chordTol) {
    const double turn = std::fabs(sweep);
    int n = static_cast<int>(std::ceil(turn / (std::numbers::pi / 2.0)));
    if (chordTol < radius) {
        const double step = 2.0 * std::acos(1.0 - chordTol / radius);
        if (step > 0.0)
            n = std::max(n, static_cast<int>(std::ceil(turn / step)));
    }
    return std::clamp(n, 1, kMaxChords);
}

}  // namespace

AcGePoint3dArray approximateArc(const AcGePoint3d& center, const AcGeVector3d& normal,
                                const AcGePoint3d& start, double sweep, double chordTol) {
    AcGePoint3dArray points;
    const AcGeVector3d n = normal.normal();
    const AcGeVector3d r0 = start - center;
    // the component of the start offset in the arc's plane
    const AcGeVector3d x = r0 - n * r0.dotProduct(n);
    const double radius = x.length();
    if (n.isZeroLength() || !(radius > 0.0) || !(chordTol > 0.0) || !std::isfinite(sweep) ||
        !std::isfinite(radius)) {
        return points;
    }
    const AcGeVector3d y = n.crossProduct(x);
    const AcGePoint3d base = start - x;  // the center moved into the start point's plane
    const int count = chordCount(radius, sweep, chordTol);
    points.setPhysicalLength(count + 1);
    points.append(start);
    for (int i = 1; i < count; ++i) {
        const double a = sweep * i / count;
        points.append(base + x * std::cos(a) + y * std::sin(a));
    }
    points.append(base + x * std::cos(sweep) + y * std::sin(sweep));
    return points;
}

AcGePoint3dArray approximateBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge,
                                  const AcGeVector3d& normal, double chordTol) {
    const AcGeVector3d chord = p1 - p0;
    const double length = chord.length();
    if (bulge == 0.0 || !(length > 0.0) || !std::isfinite(bulge))
        return AcGePoint3dArray{p0, p1};
    const AcGeVector3d n = normal.normal();
    const AcGeVector3d left = n.crossProduct(chord);  // length = chord length
    const AcGePoint3d middle = p0 + chord * 0.5;
    const AcGePoint3d center = middle + left * ((1.0 - bulge * bulge) / (4.0 * bulge));
    const double sweep = 4.0 * std::atan(bulge);
    AcGePoint3dArray points = approximateArc(center, n, p0, sweep, chordTol);
    if (!points.isEmpty())
        points.setAt(points.length() - 1, p1);  // exact end point
    return points;
}

}  // namespace cad
