#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "heliaris/solar/sun.h"
#include "heliaris/solar/sun_position.h"

namespace heliaris {
namespace {

constexpr double kLongitude = 13.4;
constexpr double kLatitude = 52.5;

struct DayArc {
    std::int16_t riseHour = -99;
    std::int16_t riseMinute = -99;
    std::int16_t setHour = -99;
    std::int16_t setMinute = -99;
    DayArcState state = DayArcState::NoSunset;
};

DayArc dayArc(std::int16_t day, std::int16_t month, double longitude, double latitude,
              std::int16_t zone) {
    DayArc a;
    cSun().sunriseSunset(a.riseHour, a.riseMinute, a.setHour, a.setMinute, a.state, day, month,
                         longitude, latitude, zone);
    return a;
}

struct Instant {
    std::int16_t hour;
    std::int16_t minute;
};

Instant plusMinutes(Instant t, int minutes) {
    int total = t.hour * 60 + t.minute + minutes;
    return {static_cast<std::int16_t>(total / 60), static_cast<std::int16_t>(total % 60)};
}

TEST(SunVector, StartsAtZeroAndKeepsTheLastVector) {
    cSun sun;
    EXPECT_EQ(sun.lastSunVector(), AcGeVector3d(0, 0, 0));
    const AcGeVector3d v = sun.sunVector(21, 6, 8, 0, 2, kLongitude, kLatitude);
    EXPECT_EQ(sun.lastSunVector(), v);
    EXPECT_NEAR(v.x, 0.889, 5e-4);
    EXPECT_NEAR(v.y, 0.064, 5e-4);
    EXPECT_NEAR(v.z, 0.453, 5e-4);
    EXPECT_NEAR(v.length(), 1.0, 1e-12);
    // Its direction is the one of altitude and azimuth.
    const double altitude = sunAltitude(21, 6, 8, 0, 2, kLongitude, kLatitude);
    EXPECT_NEAR(std::asin(v.z) * kDegreesPerRadian, altitude, 1e-9);
    EXPECT_NEAR(std::atan2(v.x, v.y) * kDegreesPerRadian,
                sunAzimuth(altitude, hourAngle(21, 6, 8, 0, 2, kLongitude), 21, 6, kLatitude),
                1e-9);
}

// The position a step shares between its shadows and its irradiance is the very altitude the
// irradiance model would compute and the very vector cSun gives, by day, at dawn and by night.
TEST(SunPosition, IsTheAltitudeAzimuthAndVectorOfTheInstant) {
    const Instant instants[] = {{3, 30}, {4, 46}, {8, 0}, {13, 15}, {21, 50}, {23, 0}};
    for (const std::int16_t month : {3, 6, 12})
        for (const Instant t : instants) {
            const SunPosition p =
                sunPosition(21, month, t.hour, t.minute, 2, kLongitude, kLatitude);
            const double altitude =
                sunAltitude(21, month, t.hour, t.minute, 2, kLongitude, kLatitude);
            EXPECT_EQ(p.altitude, altitude);
            EXPECT_EQ(p.azimuth,
                      sunAzimuth(altitude, hourAngle(21, month, t.hour, t.minute, 2, kLongitude),
                                 21, month, kLatitude));
            EXPECT_EQ(p.vector,
                      cSun().sunVector(21, month, t.hour, t.minute, 2, kLongitude, kLatitude));
            EXPECT_EQ(p.up(), altitude >= 0.0);
        }
}

TEST(SunVector, ZeroAtNightAndOverwrittenByEveryCall) {
    cSun sun;
    sun.sunVector(21, 6, 12, 0, 2, kLongitude, kLatitude);
    EXPECT_EQ(sun.sunVector(21, 12, 0, 30, 1, kLongitude, kLatitude), AcGeVector3d(0, 0, 0));
    EXPECT_EQ(sun.lastSunVector(), AcGeVector3d(0, 0, 0));
}

TEST(SunDirection, NegativeAltitudeIsZeroVectorZeroAltitudeIsHorizontal) {
    EXPECT_EQ(sunDirection(-0.001, 85.0), AcGeVector3d(0, 0, 0));
    for (double azimuth : {-180.0, -90.0, 0.0, 45.0, 180.0}) {
        const AcGeVector3d v = sunDirection(0.0, azimuth);
        EXPECT_EQ(v.z, 0.0);
        EXPECT_NEAR(v.length(), 1.0, 1e-15);
        EXPECT_NEAR(v.x, std::sin(azimuth / kDegreesPerRadian), 1e-15);
        EXPECT_NEAR(v.y, std::cos(azimuth / kDegreesPerRadian), 1e-15);
    }
    const AcGeVector3d east = sunDirection(0.0, 90.0);
    EXPECT_NEAR(east.x, 1.0, 1e-15);
    EXPECT_NEAR(east.y, 0.0, 1e-15);
}

// Longitude at which the sun stands at the given altitude on 21 June, 4:46 (zone 2, 52.5 N):
// in the morning the altitude grows toward the east.
double longitudeForAltitude(double target) {
    double west = 10.0;
    double east = 16.0;
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (west + east);
        if (sunAltitude(21, 6, 4, 46, 2, middle, kLatitude) < target) {
            west = middle;
        } else {
            east = middle;
        }
    }
    return east;
}

TEST(SunVector, JustBelowTheHorizonIsZeroJustAboveIsNot) {
    cSun sun;
    const double below = longitudeForAltitude(-0.001) - 1e-9;
    ASSERT_NEAR(sunAltitude(21, 6, 4, 46, 2, below, kLatitude), -0.001, 1e-6);
    EXPECT_EQ(sun.sunVector(21, 6, 4, 46, 2, below, kLatitude), AcGeVector3d(0, 0, 0));

    const double above = longitudeForAltitude(0.001);
    const AcGeVector3d v = sun.sunVector(21, 6, 4, 46, 2, above, kLatitude);
    EXPECT_NEAR(v.z, std::sin(0.001 / kDegreesPerRadian), 1e-8);
    EXPECT_NEAR(v.length(), 1.0, 1e-12);
    EXPECT_GT(v.x, 0.0);  // north-east at sunrise in midsummer
    EXPECT_GT(v.y, 0.0);
}

struct ArcCase {
    std::int16_t day;
    std::int16_t month;
    double longitude;
    double latitude;
    std::int16_t zone;
    Instant rise;
    Instant set;
};

TEST(SunriseSunset, ReferenceDays) {
    const ArcCase cases[] = {
        {21, 6, kLongitude, kLatitude, 2, {4, 47}, {21, 18}},
        {21, 12, kLongitude, kLatitude, 1, {8, 20}, {15, 43}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << ".");
        const DayArc a = dayArc(c.day, c.month, c.longitude, c.latitude, c.zone);
        EXPECT_EQ(a.state, DayArcState::Normal);
        EXPECT_EQ(a.riseHour, c.rise.hour);
        EXPECT_EQ(a.riseMinute, c.rise.minute);
        EXPECT_EQ(a.setHour, c.set.hour);
        EXPECT_EQ(a.setMinute, c.set.minute);
    }
}

TEST(SunriseSunset, RiseAndSetAreTheOuterMinutesWithTheSunUp) {
    struct Place {
        double longitude;
        double latitude;
        std::int16_t zone;
    };
    const Place places[] = {{13.4, 52.5, 1},    {13.4, 52.5, 2},    {-74.0, 40.7, -5},
                            {151.2, -33.9, 10}, {-43.2, -22.9, -3}, {0.0, 0.0, 0},
                            {24.9, 60.2, 3}};
    const std::int16_t dates[][2] = {{1, 1},  {20, 3}, {21, 3}, {15, 5}, {21, 6},
                                     {22, 9}, {23, 9}, {1, 11}, {21, 12}};
    for (const Place& p : places) {
        for (const auto& date : dates) {
            const std::int16_t day = date[0];
            const std::int16_t month = date[1];
            SCOPED_TRACE(testing::Message()
                         << day << "." << month << ". at " << p.longitude << "/" << p.latitude);
            const DayArc a = dayArc(day, month, p.longitude, p.latitude, p.zone);
            ASSERT_EQ(a.state, DayArcState::Normal);
            const auto altitude = [&](Instant t) {
                return sunAltitude(day, month, t.hour, t.minute, p.zone, p.longitude, p.latitude);
            };
            const Instant rise{a.riseHour, a.riseMinute};
            const Instant set{a.setHour, a.setMinute};
            EXPECT_GE(altitude(rise), 0.0);
            EXPECT_LT(altitude(plusMinutes(rise, -1)), 0.0);
            EXPECT_GE(altitude(set), 0.0);
            EXPECT_LT(altitude(plusMinutes(set, 1)), 0.0);
            EXPECT_GE(a.riseMinute, 0);
            EXPECT_LE(a.riseMinute, 59);
            EXPECT_GE(a.setMinute, 0);
            EXPECT_LE(a.setMinute, 59);
            EXPECT_GE(a.riseHour, 0);
            EXPECT_LE(a.riseHour, 24);
            EXPECT_GE(a.setHour, 0);
            EXPECT_LE(a.setHour, 24);
        }
    }
}

TEST(SunriseSunset, PolarDayAndNight) {
    struct PolarCase {
        std::int16_t month;
        double latitude;
        DayArcState state;
    };
    const PolarCase cases[] = {
        {6, 69.6, DayArcState::NoSunset},
        {12, 69.6, DayArcState::NoSunrise},
        {6, -69.6, DayArcState::NoSunrise},
        {12, -69.6, DayArcState::NoSunset},
    };
    for (const PolarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << " " << c.latitude);
        const DayArc a = dayArc(21, c.month, 18.9, c.latitude, 1);
        EXPECT_EQ(a.state, c.state);
        EXPECT_EQ(a.riseHour, 0);
        EXPECT_EQ(a.riseMinute, 0);
        EXPECT_EQ(a.setHour, 0);
        EXPECT_EQ(a.setMinute, 0);
    }
}

TEST(SunriseSunset, WritesTheNormalStateToo) {
    DayArc a;
    a.state = DayArcState::NoSunrise;
    cSun().sunriseSunset(a.riseHour, a.riseMinute, a.setHour, a.setMinute, a.state, 21, 3,
                         kLongitude, kLatitude, 1);
    EXPECT_EQ(a.state, DayArcState::Normal);
}

struct GrazingDay {
    std::int16_t day = 0;
    std::int16_t month = 0;
    double latitude = 0.0;
};

// A date and latitude at which -tan(latitude) * tan(declination) is exactly k (+-1).
GrazingDay grazingDay(double k) {
    for (std::int16_t month = 1; month <= 12; ++month) {
        for (std::int16_t day = 1; day <= 28; ++day) {
            const double delta = declination(day, month);
            if (std::fabs(delta) < 5.0) {
                continue;
            }
            const double tanDelta = std::tan(delta / kDegreesPerRadian);
            double latitude = std::atan(-k / tanDelta) * kDegreesPerRadian;
            for (int i = 0; i < 64; ++i) {
                latitude = std::nextafter(latitude, 100.0);
            }
            for (int i = 0; i < 128; ++i, latitude = std::nextafter(latitude, -100.0)) {
                if (-std::tan(latitude / kDegreesPerRadian) * tanDelta == k) {
                    return {day, month, latitude};
                }
            }
        }
    }
    return {};
}

TEST(SunriseSunset, ArcCosineOfExactlyOneIsANormalDay) {
    // The sun grazes the horizon: at midnight (k = -1, twelve-hour half arc) or at noon
    // (k = 1, no half arc). The minute search finds no crossing and keeps its estimate.
    for (double k : {-1.0, 1.0}) {
        SCOPED_TRACE(k);
        const GrazingDay g = grazingDay(k);
        ASSERT_NE(g.day, 0) << "no date with an exact grazing latitude";
        const DayArc a = dayArc(g.day, g.month, kLongitude, g.latitude, 1);
        EXPECT_EQ(a.state, DayArcState::Normal);
        EXPECT_GE(a.riseHour, 0);
        EXPECT_LE(a.riseHour, 24);
        EXPECT_GE(a.setHour, 0);
        EXPECT_LE(a.setHour, 24);
        if (k > 0.0) {
            // No half arc: rise and set fall on the same minute, at the culmination.
            EXPECT_EQ(a.riseHour, a.setHour);
            EXPECT_EQ(a.riseMinute, a.setMinute);
        }
    }
}

TEST(SunriseSunset, NoonOfTheDayArcLiesBetweenRiseAndSet) {
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    solarNoon(hour, minute, 21, 6, kLongitude, kLatitude, 2);
    const DayArc a = dayArc(21, 6, kLongitude, kLatitude, 2);
    const int noon = hour * 60 + minute;
    const int rise = a.riseHour * 60 + a.riseMinute;
    const int set = a.setHour * 60 + a.setMinute;
    EXPECT_NEAR(noon - rise, set - noon, 2);
}

}  // namespace
}  // namespace heliaris
