#include "heliaris/solar/sun.h"

#include <cmath>

#include "heliaris/solar/sun_position.h"

namespace heliaris {
namespace {

double radians(double degrees) {
    return degrees / kDegreesPerRadian;
}

// A clock time on whole minutes that the refinement steps through. The hour may leave 0..24
// while stepping; it is brought back at the end.
struct ClockMinute {
    std::int16_t hour = 0;
    std::int16_t minute = 0;

    void forward() {
        if (++minute > 59) {
            minute -= 60;
            ++hour;
        }
    }
    void back() {
        if (--minute < 0) {
            minute += 60;
            --hour;
        }
    }
};

ClockMinute fromDecimalHours(double hours) {
    ClockMinute t;
    t.hour = static_cast<std::int16_t>(hours);
    t.minute = static_cast<std::int16_t>((hours - t.hour) * 60.0);
    return t;
}

// A day has 1440 minutes; a search that finds no change of sign within one day has no
// crossing to find (the sun only grazes the horizon) and keeps its estimate.
constexpr int kMaxRefinementSteps = 24 * 60;

template <typename Altitude, typename Outside, typename Step>
void refine(ClockMinute& t, const Altitude& altitude, const Outside& outside, const Step& step) {
    const ClockMinute estimate = t;
    int steps = 0;
    while (outside(altitude(t))) {
        if (++steps > kMaxRefinementSteps) {
            t = estimate;
            return;
        }
        step(t);
    }
}

void bringIntoDay(std::int16_t& hour) {
    if (hour > 24) {
        hour -= 24;
    } else if (hour < 0) {
        hour += 24;
    }
}

}  // namespace

AcGeVector3d sunDirection(double altitude, double azimuth) {
    if (altitude < 0.0) {
        return {};
    }
    const double g = radians(270.0 - azimuth);
    const double h = radians(altitude);
    return {std::cos(g) * -std::cos(h), std::sin(g) * -std::cos(h), std::sin(h)};
}

SunPosition sunPosition(std::int16_t day, std::int16_t month, std::int16_t hour,
                        std::int16_t minute, std::int16_t timeZone, double longitude,
                        double latitude) {
    SunPosition sun;
    sun.altitude = sunAltitude(day, month, hour, minute, timeZone, longitude, latitude);
    const double angle = hourAngle(day, month, hour, minute, timeZone, longitude);
    sun.azimuth = sunAzimuth(sun.altitude, angle, day, month, latitude);
    sun.vector = sunDirection(sun.altitude, sun.azimuth);
    return sun;
}

AcGeVector3d cSun::sunVector(std::int16_t day, std::int16_t month, std::int16_t hour,
                             std::int16_t minute, std::int16_t timeZone, double longitude,
                             double latitude) {
    lastSunVector_ = sunPosition(day, month, hour, minute, timeZone, longitude, latitude).vector;
    return lastSunVector_;
}

void cSun::sunriseSunset(std::int16_t& riseHour, std::int16_t& riseMinute, std::int16_t& setHour,
                         std::int16_t& setMinute, DayArcState& state, std::int16_t day,
                         std::int16_t month, double longitude, double latitude,
                         std::int16_t timeZone) const {
    const double delta = radians(declination(day, month));
    const double k = -std::tan(radians(latitude)) * std::tan(delta);  // cosine of the half arc
    if (std::fabs(k) > 1.0) {
        riseHour = riseMinute = setHour = setMinute = 0;
        state = k > 0.0 ? DayArcState::NoSunrise : DayArcState::NoSunset;
        return;
    }
    state = DayArcState::Normal;
    const double halfArc = std::acos(k) * kDegreesPerRadian / 15.0;  // hours

    const double noon = culminationClockHours(day, month, longitude, timeZone);
    double rise = noon - halfArc;
    double set = noon + halfArc;
    if (rise < 0.0) {
        rise += 24.0;
    }
    if (set < 0.0) {
        set += 24.0;
    }
    if (rise > 24.0) {
        rise -= 24.0;
    }
    if (set > 24.0) {
        set -= 24.0;
    }

    ClockMinute r = fromDecimalHours(rise);
    ClockMinute s = fromDecimalHours(set);
    const auto altitude = [&](const ClockMinute& t) {
        return sunAltitude(day, month, t.hour, t.minute, timeZone, longitude, latitude);
    };
    const auto above = [](double a) { return a > 0.0; };
    const auto below = [](double a) { return a < 0.0; };
    const auto forward = [](ClockMinute& t) { t.forward(); };
    const auto back = [](ClockMinute& t) { t.back(); };
    refine(r, altitude, above, back);
    refine(r, altitude, below, forward);
    refine(s, altitude, above, forward);
    refine(s, altitude, below, back);

    riseHour = r.hour;
    riseMinute = r.minute;
    setHour = s.hour;
    setMinute = s.minute;
    bringIntoDay(riseHour);
    bringIntoDay(setHour);
}

}  // namespace heliaris
