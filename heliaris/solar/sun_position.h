#pragma once

#include <cstdint>

// Where the sun stands: a compact model of its own on the fixed 365-day calendar.
// Declination as two half sine waves, right ascension as a quadratic in the days since the
// vernal equinox, sidereal time linear in the date. Angles are decimal degrees, right ascension
// and sidereal time are hours. Clock times are local civil time; the time zone is the whole
// number of hours the clock is ahead of universal time (summer time included). Longitude is
// east positive, latitude north positive.
namespace heliaris {

inline constexpr double kDegreesPerRadian = 57.29577951308232;

// Ratio of sidereal to solar time.
inline constexpr double kSiderealPerSolar = 1.0027379;

// Declination of the sun, degrees: +23.45 near 21 June, -23.45 near 21 December.
double declination(std::int16_t day, std::int16_t month);

// Sidereal time at midnight, hours (0.04 on 22 September, growing 24/365 hours a day).
double siderealTimeAtMidnight(std::int16_t day, std::int16_t month);

// Right ascension of the sun, hours (0 on 21 March).
double sunRightAscension(std::int16_t day, std::int16_t month);

// Hour angle, degrees: 0 at culmination, below 180 in the afternoon, above 180 in the morning.
double hourAngle(std::int16_t day, std::int16_t month, std::int16_t hour, std::int16_t minute,
                 std::int16_t timeZone, double longitude);

// Altitude of the sun's centre above the horizon, degrees, -90..90 (no refraction).
double sunAltitude(std::int16_t day, std::int16_t month, std::int16_t hour, std::int16_t minute,
                   std::int16_t timeZone, double longitude, double latitude);

// Azimuth of the sun, degrees: 0 north, +90 east, -90 west, +-180 south. Morning values
// (hour angle above 180) lie in 0..180, afternoon values in -180..0.
double sunAzimuth(double altitude, double hourAngle, std::int16_t day, std::int16_t month,
                  double latitude);

// Clock time of the sun's culmination, brought into 0..24 hours. The latitude has no influence.
void solarNoon(std::int16_t& hour, std::int16_t& minute, std::int16_t day, std::int16_t month,
               double longitude, double latitude, std::int16_t timeZone);

// Culmination as decimal clock hours, not brought into 0..24 (shared by the day arc).
double culminationClockHours(std::int16_t day, std::int16_t month, double longitude,
                             std::int16_t timeZone);

}  // namespace heliaris
