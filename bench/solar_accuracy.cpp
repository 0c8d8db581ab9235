// Compares the solar model with the NOAA solar position algorithm (after Meeus, "Astronomical
// Algorithms", as used in NOAA's solar calculator; about one arc minute for 1800..2100) over the
// year 2023. Prints, per latitude, the largest and the mean absolute deviation of the sun's
// altitude and azimuth (daylight samples every 10 minutes) and of sunrise and sunset.
// Both sides use the geometric horizon: the centre of the sun at altitude 0, no refraction.
//
//   solar_accuracy [longitude zone]     (default 13.4 E, zone 1)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "heliaris/solar/calendar.h"
#include "heliaris/solar/sun.h"
#include "heliaris/solar/sun_position.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kJulianDayOf2023 = 2459944.5;  // 31 December 2022, 0 h UT; + day number
constexpr double kZenithExcluded = 85.0;        // azimuth is ill-conditioned near the zenith

double rad(double deg) {
    return deg * kPi / 180.0;
}
double deg(double r) {
    return r * 180.0 / kPi;
}
double wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}
double wrap180(double a) {
    a = wrap360(a);
    return a > 180.0 ? a - 360.0 : a;
}

// NOAA solar position for a Julian day (UT) and a place; no refraction.
struct Position {
    double altitude;  // degrees
    double azimuth;   // degrees from north, clockwise, 0..360
};

Position noaaPosition(double julianDay, double longitude, double latitude) {
    const double t = (julianDay - 2451545.0) / 36525.0;
    const double l0 = wrap360(280.46646 + t * (36000.76983 + t * 0.0003032));
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double center = std::sin(rad(m)) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(rad(2 * m)) * (0.019993 - 0.000101 * t) +
                          std::sin(rad(3 * m)) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double apparentLongitude = l0 + center - 0.00569 - 0.00478 * std::sin(rad(omega));
    const double meanObliquity =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = meanObliquity + 0.00256 * std::cos(rad(omega));
    const double declination =
        deg(std::asin(std::sin(rad(obliquity)) * std::sin(rad(apparentLongitude))));
    const double y = std::pow(std::tan(rad(obliquity / 2)), 2);
    const double equationOfTime =
        4.0 * deg(y * std::sin(2 * rad(l0)) - 2 * e * std::sin(rad(m)) +
                  4 * e * y * std::sin(rad(m)) * std::cos(2 * rad(l0)) -
                  0.5 * y * y * std::sin(4 * rad(l0)) - 1.25 * e * e * std::sin(2 * rad(m)));

    const double utMinutes = (julianDay + 0.5 - std::floor(julianDay + 0.5)) * 1440.0;
    const double trueSolarTime =
        std::fmod(utMinutes + equationOfTime + 4.0 * longitude + 2880.0, 1440.0);
    const double hourAngle = trueSolarTime / 4.0 - 180.0;  // degrees, negative in the morning

    const double cosZenith = std::clamp(
        std::sin(rad(latitude)) * std::sin(rad(declination)) +
            std::cos(rad(latitude)) * std::cos(rad(declination)) * std::cos(rad(hourAngle)),
        -1.0, 1.0);
    const double zenith = deg(std::acos(cosZenith));
    double azimuth = 0.0;
    const double denominator = std::cos(rad(latitude)) * std::sin(rad(zenith));
    if (std::fabs(denominator) > 1e-12) {
        const double c = std::clamp(
            (std::sin(rad(latitude)) * cosZenith - std::sin(rad(declination))) / denominator, -1.0,
            1.0);
        const double fromSouth = deg(std::acos(c));
        azimuth = hourAngle > 0.0 ? wrap360(fromSouth + 180.0) : wrap360(540.0 - fromSouth);
    }
    return {90.0 - zenith, azimuth};
}

double julianDay(int dayNumber, double clockHours, int zone) {
    return kJulianDayOf2023 + dayNumber + (clockHours - zone) / 24.0;
}

// Clock time (hours) at which the NOAA altitude crosses 0 upward (rising) or downward, found
// on one-minute steps over the local day and refined by bisection.
std::optional<double> noaaCrossing(int dayNumber, double longitude, double latitude, int zone,
                                   bool rising) {
    const auto altitude = [&](double hours) {
        return noaaPosition(julianDay(dayNumber, hours, zone), longitude, latitude).altitude;
    };
    double previous = altitude(0.0);
    for (int minute = 1; minute <= 1440; ++minute) {
        const double hours = minute / 60.0;
        const double current = altitude(hours);
        const bool crosses =
            rising ? (previous < 0.0 && current >= 0.0) : (previous >= 0.0 && current < 0.0);
        if (crosses) {
            double lo = hours - 1.0 / 60.0;
            double hi = hours;
            for (int i = 0; i < 40; ++i) {
                const double mid = 0.5 * (lo + hi);
                const bool below = altitude(mid) < 0.0;
                if (below == rising) {
                    lo = mid;
                } else {
                    hi = mid;
                }
            }
            return 0.5 * (lo + hi);
        }
        previous = current;
    }
    return std::nullopt;
}

struct Stat {
    double largest = 0.0;
    double sum = 0.0;
    long count = 0;
    void add(double deviation) {
        largest = std::max(largest, std::fabs(deviation));
        sum += std::fabs(deviation);
        ++count;
    }
    double mean() const { return count ? sum / count : 0.0; }
};

struct Row {
    double latitude;
    Stat altitude, azimuth, rise, set;
    int polarDisagreements = 0;  // days on which only one side sees a sunrise or a sunset
};

Row compare(double latitude, double longitude, int zone) {
    Row row{latitude, {}, {}, {}, {}, 0};
    heliaris::cSun sun;
    for (int n = 1; n <= 365; ++n) {
        std::int16_t day = 0;
        std::int16_t month = 0;
        heliaris::dateFromDayOfYear(n, day, month);
        const auto z = static_cast<std::int16_t>(zone);
        for (int minutes = 0; minutes < 1440; minutes += 10) {
            const auto hour = static_cast<std::int16_t>(minutes / 60);
            const auto minute = static_cast<std::int16_t>(minutes % 60);
            const Position ref =
                noaaPosition(julianDay(n, minutes / 60.0, zone), longitude, latitude);
            if (ref.altitude <= 0.0) {
                continue;
            }
            const double altitude =
                heliaris::sunAltitude(day, month, hour, minute, z, longitude, latitude);
            row.altitude.add(altitude - ref.altitude);
            if (ref.altitude < kZenithExcluded) {
                const double angle = heliaris::hourAngle(day, month, hour, minute, z, longitude);
                const double azimuth = heliaris::sunAzimuth(altitude, angle, day, month, latitude);
                row.azimuth.add(wrap180(azimuth - ref.azimuth));
            }
        }

        std::int16_t riseHour = 0, riseMinute = 0, setHour = 0, setMinute = 0;
        heliaris::DayArcState state = heliaris::DayArcState::Normal;
        sun.sunriseSunset(riseHour, riseMinute, setHour, setMinute, state, day, month, longitude,
                          latitude, z);
        const std::optional<double> rise = noaaCrossing(n, longitude, latitude, zone, true);
        const std::optional<double> set = noaaCrossing(n, longitude, latitude, zone, false);
        const bool modelNormal = state == heliaris::DayArcState::Normal;
        if (modelNormal != (rise && set)) {
            ++row.polarDisagreements;
            continue;
        }
        if (!modelNormal) {
            continue;
        }
        row.rise.add(wrap180((riseHour + riseMinute / 60.0 - *rise) * 15.0) / 15.0 * 60.0);
        row.set.add(wrap180((setHour + setMinute / 60.0 - *set) * 15.0) / 15.0 * 60.0);
    }
    return row;
}

std::string latitudeText(double latitude) {
    if (latitude == 0.0) {
        return "0° (equator)";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f° %s", std::fabs(latitude), latitude > 0.0 ? "N" : "S");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    double longitude = 13.4;
    int zone = 1;
    if (argc == 3) {
        char* end = nullptr;
        longitude = std::strtod(argv[1], &end);
        const bool longitudeOk = end != argv[1] && *end == '\0' && std::fabs(longitude) <= 180.0;
        const long z = std::strtol(argv[2], &end, 10);
        if (!longitudeOk || end == argv[2] || *end != '\0' || z < -12 || z > 14) {
            std::fprintf(stderr,
                         "usage: solar_accuracy [longitude zone]\n"
                         "  longitude in degrees (-180..180, east positive), zone in whole "
                         "hours ahead of UT (-12..14)\n");
            return 2;
        }
        zone = static_cast<int>(z);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: solar_accuracy [longitude zone]\n");
        return 2;
    }

    std::printf("Solar model against NOAA (Meeus), year 2023, longitude %.1f, zone UT%+d,\n",
                longitude, zone);
    std::printf("geometric horizon, no refraction; |deviation| largest / mean.\n\n");
    std::printf("| latitude | altitude ° | azimuth ° | sunrise min | sunset min | days |\n");
    std::printf("|---|---|---|---|---|---|\n");
    const double latitudes[] = {65.0, 52.5, 30.0, 0.0, -30.0, -52.5, -65.0};
    for (double latitude : latitudes) {
        const Row r = compare(latitude, longitude, zone);
        std::printf("| %s | %.2f / %.2f | %.2f / %.2f | %.1f / %.1f | %.1f / %.1f | %ld",
                    latitudeText(latitude).c_str(), r.altitude.largest, r.altitude.mean(),
                    r.azimuth.largest, r.azimuth.mean(), r.rise.largest, r.rise.mean(),
                    r.set.largest, r.set.mean(), r.rise.count);
        if (r.polarDisagreements > 0) {
            std::printf(" (+%d polar-state mismatches)", r.polarDisagreements);
        }
        std::printf(" |\n");
    }
    std::printf(
        "\nAltitude and azimuth: daylight samples every 10 minutes; azimuth only below "
        "%.0f° altitude.\nSunrise and sunset: the model's whole minutes against the "
        "exact crossing.\n",
        kZenithExcluded);
    return 0;
}
