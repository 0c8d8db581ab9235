#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "heliaris/solar/sun_position.h"

namespace heliaris {
namespace {

// Berlin, the reference place of the examples below.
constexpr double kLongitude = 13.4;
constexpr double kLatitude = 52.5;

TEST(Declination, ZeroAtTheEquinoxesAndExtremeAtTheSolstices) {
    EXPECT_EQ(declination(21, 3), 0.0);
    EXPECT_NEAR(declination(22, 9), 0.0, 1e-12);  // last day of the northern half wave
    EXPECT_NEAR(declination(23, 9), 0.0, 1e-12);  // first day of the southern half wave
    EXPECT_LT(declination(24, 9), -0.1);
    EXPECT_GT(declination(21, 9), 0.1);
    EXPECT_NEAR(declination(21, 6), 23.45, 0.01);
    EXPECT_NEAR(declination(21, 12), -23.45, 0.02);
    EXPECT_LT(declination(20, 3), 0.0);
}

TEST(Declination, FollowsTheTwoHalfWaves) {
    // 21 June is day 92 of the northern half wave (185 days), 1 January day 286 - 365 = -79
    // of the southern one (179 days).
    EXPECT_NEAR(declination(21, 6), std::sin(92 * M_PI / 185) * 23.45, 1e-12);
    EXPECT_NEAR(declination(1, 1), std::sin(-79 * M_PI / 179) * 23.45, 1e-12);
}

TEST(SiderealTime, StartsOnTwentySecondSeptemberAndGrowsEvenly) {
    EXPECT_NEAR(siderealTimeAtMidnight(22, 9), 0.04, 1e-15);
    EXPECT_NEAR(siderealTimeAtMidnight(21, 9), 364 * 24.0 / 365 + 0.04, 1e-12);
    EXPECT_NEAR(siderealTimeAtMidnight(2, 1) - siderealTimeAtMidnight(1, 1), 24.0 / 365, 1e-12);
}

TEST(RightAscension, ZeroOnTwentyFirstMarchJustUnderTwentyFourTheDayBefore) {
    EXPECT_EQ(sunRightAscension(21, 3), 0.0);
    const double last = sunRightAscension(20, 3);
    EXPECT_GT(last, 23.8);
    EXPECT_LT(last, 24.0);
    EXPECT_NEAR(sunRightAscension(21, 6), 92 * 5.9733e-6 * 92 + 92 * 0.06345976, 1e-12);
}

TEST(HourAngle, NearZeroAtNoonAboveHalfCircleInTheMorning) {
    const double morning = hourAngle(21, 6, 8, 0, 2, kLongitude);
    const double afternoon = hourAngle(21, 6, 17, 0, 2, kLongitude);
    EXPECT_GT(morning, 180.0);
    EXPECT_LT(morning, 360.0);
    EXPECT_GT(afternoon, 0.0);
    EXPECT_LT(afternoon, 180.0);
    // One clock hour turns the sun by 15 degrees times the sidereal ratio.
    EXPECT_NEAR(hourAngle(21, 6, 9, 0, 2, kLongitude) - morning, 15 * 1.0027379, 1e-9);
    const double noon = hourAngle(21, 6, 13, 2, 2, kLongitude);
    EXPECT_TRUE(noon < 0.5 || noon > 359.5) << noon;
}

TEST(HourAngle, CorrectsByOneDayAtMost) {
    // A zone twelve hours away from the longitude's: the sidereal difference falls below -24 h
    // and stays negative after the single correction. The altitude does not mind.
    const double angle = hourAngle(22, 9, 0, 0, 12, -180.0);
    EXPECT_LT(angle, 0.0);
    EXPECT_GT(angle, -360.0);
    const double altitude = sunAltitude(22, 9, 0, 0, 12, -180.0, 40.0);
    EXPECT_GE(altitude, -90.0);
    EXPECT_LE(altitude, 90.0);
    // Within the usual range the correction keeps the angle in 0..360.
    for (std::int16_t hour = 0; hour < 24; ++hour) {
        const double a = hourAngle(22, 9, hour, 0, 1, 13.4);
        EXPECT_GE(a, 0.0);
        EXPECT_LE(a, 360.0);
    }
}

TEST(SunPosition, MorningInBerlinAtMidsummer) {
    const double altitude = sunAltitude(21, 6, 8, 0, 2, kLongitude, kLatitude);
    const double angle = hourAngle(21, 6, 8, 0, 2, kLongitude);
    EXPECT_NEAR(altitude, 26.9, 0.05);
    EXPECT_NEAR(sunAzimuth(altitude, angle, 21, 6, kLatitude), 85.9, 0.05);
}

TEST(SunPosition, AzimuthEastBeforeAndWestAfterNoon) {
    for (std::int16_t hour : {7, 9, 11}) {
        const double h = sunAltitude(21, 12, hour, 30, 1, kLongitude, -33.9);
        const double angle = hourAngle(21, 12, hour, 30, 1, kLongitude);
        EXPECT_GE(sunAzimuth(h, angle, 21, 12, -33.9), 0.0) << hour;
    }
    for (std::int16_t hour : {13, 15, 17}) {
        const double h = sunAltitude(21, 12, hour, 30, 1, kLongitude, -33.9);
        const double angle = hourAngle(21, 12, hour, 30, 1, kLongitude);
        EXPECT_LE(sunAzimuth(h, angle, 21, 12, -33.9), 0.0) << hour;
    }
}

TEST(SunPosition, AltitudeAtNoonIsNinetyMinusLatitudeDistance) {
    // On 21 March the declination is 0: culmination at 90 - |latitude|.
    for (double latitude : {-60.0, -20.0, 35.0, 52.5}) {
        double best = -90.0;
        for (std::int16_t minute = 0; minute < 60; ++minute) {
            best = std::max(best, sunAltitude(21, 3, 12, minute, 1, 15.0, latitude));
        }
        EXPECT_NEAR(best, 90.0 - std::fabs(latitude), 0.01) << latitude;
    }
}

TEST(SunAzimuth, OnTheMeridianNeverFailsForAnyLatitude) {
    // On 21 March the culmination altitude is 90 - |latitude|: the arc cosine argument is 1 in
    // exact arithmetic and may round past it.
    for (double latitude = -89.5; latitude <= 89.5; latitude += 0.5) {
        const double altitude = 90.0 - std::fabs(latitude);
        const double a = sunAzimuth(altitude, 10.0, 21, 3, latitude);
        ASSERT_TRUE(std::isfinite(a)) << latitude;
        if (latitude >= 0.0) {
            EXPECT_NEAR(a, -180.0, 1e-5) << latitude;  // sun in the south (zenith at 0)
        } else {
            EXPECT_NEAR(a, 0.0, 1e-5) << latitude;  // sun in the north
        }
    }
}

TEST(SunAzimuth, ZenithAndPolesGiveAFiniteDirection) {
    // Sun in the zenith on the equator at the equinox: no division by zero, meridian direction.
    EXPECT_EQ(sunAzimuth(90.0, 10.0, 21, 3, 0.0), -180.0);
    EXPECT_EQ(sunAzimuth(90.0, 350.0, 21, 3, 0.0), 180.0);
    // Zenith north of the observer (declination above the latitude).
    EXPECT_EQ(sunAzimuth(90.0, 10.0, 21, 6, 10.0), 0.0);
    for (double latitude : {90.0, -90.0}) {
        const double a = sunAzimuth(10.0, 100.0, 21, 6, latitude);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_GE(a, -180.0);
        EXPECT_LE(a, 180.0);
    }
}

TEST(SolarNoon, BerlinAtMidsummerAndLatitudeIndependent) {
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    solarNoon(hour, minute, 21, 6, kLongitude, kLatitude, 2);
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 2);
    for (double latitude : {-70.0, 0.0, 80.0}) {
        std::int16_t h = 0;
        std::int16_t m = 0;
        solarNoon(h, m, 21, 6, kLongitude, latitude, 2);
        EXPECT_EQ(h, hour);
        EXPECT_EQ(m, minute);
    }
}

TEST(SolarNoon, IsBroughtIntoTheDay) {
    // At 179 degrees east a zone of -12 h puts the culmination before midnight: a whole day
    // earlier than with +12 h, which shows the same clock reading.
    std::int16_t hourWest = 0;
    std::int16_t minuteWest = 0;
    std::int16_t hourEast = 0;
    std::int16_t minuteEast = 0;
    solarNoon(hourWest, minuteWest, 21, 6, 179.0, 0.0, -12);
    solarNoon(hourEast, minuteEast, 21, 6, 179.0, 0.0, 12);
    EXPECT_EQ(hourWest, hourEast);
    EXPECT_EQ(minuteWest, minuteEast);
    EXPECT_GE(hourWest, 0);
    EXPECT_LE(hourWest, 24);
    EXPECT_NEAR(culminationClockHours(21, 6, 179.0, -12) + 24.0,
                culminationClockHours(21, 6, 179.0, 12), 1e-9);
}

}  // namespace
}  // namespace heliaris
