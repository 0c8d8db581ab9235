#include "heliaris/solar/irradiance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "heliaris/solar/calendar.h"
#include "heliaris/solar/sun_position.h"

namespace heliaris {
namespace {

constexpr std::array<double, 12> kLinkeTurbidity = {3.8, 4.2, 4.8, 5.2, 5.4, 6.4,
                                                    6.3, 6.1, 5.5, 4.3, 3.7, 3.6};
constexpr double kSolarConstant = 1367.0;  // W/m²
constexpr double kEccentricity = 0.03344;
constexpr double kDayAngleFactor = 0.9856;  // degrees per day
constexpr double kDayAngleOffset = 2.72;    // degrees
constexpr double kScaleHeight = 8434.5;     // m
constexpr double kHalfPi = 1.5707963267948966;

double radians(double degrees) {
    return degrees / kDegreesPerRadian;
}

// Rayleigh optical thickness for the relative air mass m at the altitude gamma (degrees).
double rayleighThickness(double gamma, double m) {
    if (gamma >= 5.0) {
        return 1.0 / (0.9 * m + 9.4);
    }
    if (gamma >= 0.0) {
        return 0.0028 * gamma + 0.0408;
    }
    return 0.0;
}

}  // namespace

double linkeTurbidity(std::int16_t month) {
    return kLinkeTurbidity[std::clamp<int>(month, 1, 12) - 1];
}

double surfaceTilt(const AcGeVector3d& normal) {
    if (normal.z == 0.0) {
        return kHalfPi;
    }
    if (normal.z == 1.0) {
        return 0.0;
    }
    return std::acos(std::clamp(normal.z / normal.length(), -1.0, 1.0));
}

double incidenceCosine(const AcGeVector3d& sun, const AcGeVector3d& normal) {
    if (sun.isEqualTo(normal)) {
        return 1.0;
    }
    const double lengths = sun.length() * normal.length();
    if (lengths == 0.0) {
        return 0.0;
    }
    return std::fabs(sun.dotProduct(normal) / lengths);
}

ClearSky clearSky(std::int16_t day, std::int16_t month, double altitude, double height) {
    const double gamma = altitude;
    ClearSky sky;
    const double dayAngle = dayOfYear(day, month) * kDayAngleFactor - kDayAngleOffset;
    sky.extraterrestrial = kSolarConstant * (1.0 + kEccentricity * std::cos(radians(dayAngle)));
    sky.pressureFactor = std::exp(-height / kScaleHeight);
    sky.turbidity = linkeTurbidity(month);
    sky.sinAltitude = std::sin(radians(gamma));
    sky.airMass = 1.0 / (sky.sinAltitude + 0.50572 * std::pow(gamma + 6.07995, -1.6364));
    sky.rayleighThickness = rayleighThickness(gamma, sky.airMass);
    sky.directNormal = sky.extraterrestrial * std::exp(-sky.turbidity * sky.rayleighThickness *
                                                       sky.airMass * sky.pressureFactor);
    if (sky.sinAltitude > 0.0) {
        sky.globalHorizontal =
            0.84 * sky.extraterrestrial * sky.sinAltitude *
            std::exp(-0.027 * sky.pressureFactor * sky.turbidity / sky.sinAltitude);
    }
    return sky;
}

Irradiance surfaceIrradiance(std::int16_t day, std::int16_t month, double altitude,
                             double absCosIncidence, double tilt, double height, double cloudCover,
                             bool horizontal) {
    if (!(altitude >= 0.0)) {
        return {};  // sun below the horizon (or no altitude at all): no radiation
    }
    const double clouds = std::clamp(cloudCover, 0.0, 8.0);
    const ClearSky sky = clearSky(day, month, altitude, height);
    const double ibn = sky.directNormal;
    const double c = absCosIncidence;
    const double n8 = clouds / 8.0;

    Irradiance out;
    out.direct = ibn * c / 1000.0 * (1.0 - n8);
    if (!(out.direct > 0.0)) {
        out.direct = 0.0;
    }

    const double sinGamma = sky.sinAltitude;
    if (!(sinGamma > 0.0)) {
        return out;  // sun on the horizon: the sky model below divides by sin gamma
    }
    const double g0 = sky.globalHorizontal;
    const double gN = (1.0 - 0.72 * std::pow(n8, 3.2)) * g0;
    const double g8 = (1.0 - 0.72) * g0;
    const double dh = g0 - sinGamma * ibn;        // clear-sky diffuse horizontal
    const double k = ibn / sky.extraterrestrial;  // anisotropy index
    const double halfTiltCos = std::cos(tilt / 2.0);
    const double f = halfTiltCos * halfTiltCos;

    double d = 0.0;
    if (clouds == 0.0) {
        d = horizontal ? dh : (k * c / sinGamma + (1.0 - k) * f) * dh;
    } else if (clouds == 8.0) {
        d = g8;
    } else if (horizontal) {
        d = gN - sinGamma * (1.0 - n8) * ibn;
    } else {
        d = (1.0 - n8) * (k * c / sinGamma + (1.0 - k) * f) * dh + n8 * f * g8;
    }
    out.diffuse = d > 0.0 ? d / 1000.0 : 0.0;
    return out;
}

Irradiance stepIrradiance(const StepIrradianceInput& in) {
    Irradiance out = surfaceIrradiance(in.day, in.month, in.sun.altitude,
                                       incidenceCosine(in.sun.vector, in.normal), in.tilt,
                                       in.height, in.clouds, in.horizontal);
    out.direct *= in.days;
    out.diffuse *= in.days;
    if (in.weight) {
        out.direct *= *in.weight;
        out.diffuse *= *in.weight;
    }
    return out;
}

std::optional<double> stepWeight(StepKind kind, int interval, int rest) {
    switch (kind) {
        case StepKind::Full:
            return interval / 60.0;
        case StepKind::Partial:
            return rest / 60.0;
        case StepKind::Snapshot:
            break;
    }
    return std::nullopt;
}

double stepSunshine(StepKind kind, int interval, int rest, int restzeit, int days,
                    bool sunBehindTiltedSurface) {
    double hours = 0.0;
    switch (kind) {
        case StepKind::Full:
            hours = interval / 60.0;
            break;
        case StepKind::Partial:
            hours = rest > restzeit ? rest / 60.0 : 0.0;
            break;
        case StepKind::Snapshot:
            break;
    }
    hours *= days;
    return sunBehindTiltedSurface ? 0.0 : hours;
}

}  // namespace heliaris
