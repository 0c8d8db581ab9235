#pragma once

#include <cstdint>

#include "platform/cad/ge/vector3d.h"

namespace heliaris {

// Whether the sun rises and sets on a day at a place.
enum class DayArcState : std::int32_t {
    Normal = 0,     // the sun rises and sets; the four times are valid
    NoSunrise = 1,  // the sun stays below the horizon all day; the times are 0
    NoSunset = 2,   // the sun stays above the horizon all day; the times are 0
};

// Unit vector toward the sun from its altitude and azimuth (degrees) in the frame x east,
// y north, z up; the zero vector when the altitude is negative. An altitude of exactly 0 gives
// a horizontal unit vector.
AcGeVector3d sunDirection(double altitude, double azimuth);

// Where the sun stands at one instant, computed once and handed to whoever needs it (the
// shadows of a step and its irradiance): altitude and azimuth in degrees (as sunAltitude and
// sunAzimuth give them) and the unit vector toward the sun, the zero vector while the sun is
// below the horizon.
struct SunPosition {
    double altitude = -90.0;
    double azimuth = 0.0;
    AcGeVector3d vector;
    bool up() const { return vector.x != 0.0 || vector.y != 0.0 || vector.z != 0.0; }
};

// The sun's position for a date, a clock time (the time zone in whole hours ahead of universal
// time, summer time included) and a place (degrees, east and north positive).
SunPosition sunPosition(std::int16_t day, std::int16_t month, std::int16_t hour,
                        std::int16_t minute, std::int16_t timeZone, double longitude,
                        double latitude);

// The sun seen from one place: its direction at an instant and its day arc.
// Create one where needed; it is not shared.
class cSun {
  public:
    cSun() = default;
    cSun(const cSun&) = default;
    cSun& operator=(const cSun&) = default;
    virtual ~cSun() = default;

    // Unit vector toward the sun (x east, y north, z up), or the zero vector while the sun is
    // below the horizon. The result is also kept as the last sun vector.
    AcGeVector3d sunVector(std::int16_t day, std::int16_t month, std::int16_t hour,
                           std::int16_t minute, std::int16_t timeZone, double longitude,
                           double latitude);

    // Clock times of sunrise and sunset on whole minutes: the rise is the first minute at which
    // the sun's altitude is not negative, the set the last one. The state is written on every
    // call; for a day without sunrise or sunset the four times are 0.
    void sunriseSunset(std::int16_t& riseHour, std::int16_t& riseMinute, std::int16_t& setHour,
                       std::int16_t& setMinute, DayArcState& state, std::int16_t day,
                       std::int16_t month, double longitude, double latitude,
                       std::int16_t timeZone) const;

    // The vector of the last sunVector call; (0, 0, 0) before the first.
    const AcGeVector3d& lastSunVector() const { return lastSunVector_; }

  private:
    AcGeVector3d lastSunVector_;
};

}  // namespace heliaris
