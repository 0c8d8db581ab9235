#include "heliaris/solar/sun_position.h"

#include <algorithm>
#include <cmath>

#include "heliaris/solar/calendar.h"

namespace heliaris {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMaxDeclination = 23.45;
constexpr int kNorthernHalfDays = 185;  // 21 March to 22 September
constexpr int kSouthernHalfDays = 179;
constexpr int kDaysPerYear = 365;

double radians(double degrees) {
    return degrees / kDegreesPerRadian;
}

// Rounding can push a sine or cosine built from products a hair outside -1..1.
double clampUnit(double value) {
    return std::clamp(value, -1.0, 1.0);
}

}  // namespace

double declination(std::int16_t day, std::int16_t month) {
    const int d = daysSinceEquinox(day, month);
    if (d <= kNorthernHalfDays) {
        return std::sin(d * kPi / kNorthernHalfDays) * kMaxDeclination;
    }
    return std::sin((d - kDaysPerYear) * kPi / kSouthernHalfDays) * kMaxDeclination;
}

double siderealTimeAtMidnight(std::int16_t day, std::int16_t month) {
    int e = daysSinceEquinox(day, month) - kNorthernHalfDays;  // days since 22 September
    if (e < 0) {
        e += kDaysPerYear;
    }
    return e * 360.0 / 5475.0 + 0.04;
}

double sunRightAscension(std::int16_t day, std::int16_t month) {
    const double d = daysSinceEquinox(day, month);
    return d * 5.9733e-6 * d + d * 0.06345976;
}

double hourAngle(std::int16_t day, std::int16_t month, std::int16_t hour, std::int16_t minute,
                 std::int16_t timeZone, double longitude) {
    const double universalTime = hour + minute / 60.0 - timeZone;
    double x = longitude / 15.0 + siderealTimeAtMidnight(day, month) +
               universalTime * kSiderealPerSolar - sunRightAscension(day, month);
    if (x < 0.0) {
        x += 24.0;
    }
    if (x > 24.0) {
        x -= 24.0;
    }
    return x * 15.0;
}

double sunAltitude(std::int16_t day, std::int16_t month, std::int16_t hour, std::int16_t minute,
                   std::int16_t timeZone, double longitude, double latitude) {
    const double delta = radians(declination(day, month));
    const double h = radians(hourAngle(day, month, hour, minute, timeZone, longitude));
    const double phi = radians(latitude);
    const double sine =
        std::cos(h) * (std::cos(delta) * std::cos(phi)) + std::sin(delta) * std::sin(phi);
    return std::asin(clampUnit(sine)) * kDegreesPerRadian;
}

double sunAzimuth(double altitude, double hourAngle, std::int16_t day, std::int16_t month,
                  double latitude) {
    const double deltaDegrees = declination(day, month);
    const double delta = radians(deltaDegrees);
    const double h = radians(altitude);
    const double phi = radians(latitude);
    const double denominator = std::cos(h) * std::cos(phi);
    double fromSouth = 0.0;  // degrees, 0..180
    if (altitude >= 90.0 || denominator == 0.0) {
        // Sun in the zenith: no direction is defined; take the meridian side it culminates on.
        fromSouth = latitude >= deltaDegrees ? 0.0 : 180.0;
    } else {
        const double cosine = (std::sin(h) * std::sin(phi) - std::sin(delta)) / denominator;
        fromSouth = std::acos(clampUnit(cosine)) * kDegreesPerRadian;
    }
    double azimuth = fromSouth - 180.0;
    if (hourAngle > 180.0) {
        azimuth = std::fabs(azimuth);
    }
    return azimuth;
}

double culminationClockHours(std::int16_t day, std::int16_t month, double longitude,
                             std::int16_t timeZone) {
    double t =
        (sunRightAscension(day, month) - siderealTimeAtMidnight(day, month)) - longitude / 15.0;
    if (t < 0.0) {
        t += 24.0;
    }
    return t / kSiderealPerSolar + timeZone;
}

void solarNoon(std::int16_t& hour, std::int16_t& minute, std::int16_t day, std::int16_t month,
               double longitude, double /*latitude*/, std::int16_t timeZone) {
    double noon = culminationClockHours(day, month, longitude, timeZone);
    if (noon < 0.0) {
        noon += 24.0;
    }
    if (noon > 24.0) {
        noon -= 24.0;
    }
    hour = static_cast<std::int16_t>(noon);
    minute = static_cast<std::int16_t>((noon - hour) * 60.0);
}

}  // namespace heliaris
