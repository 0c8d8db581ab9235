#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "heliaris/solar/irradiance.h"
#include "heliaris/solar/sun.h"
#include "heliaris/solar/sun_position.h"

namespace heliaris {
namespace {

double sinDegrees(double degrees) {
    return std::sin(degrees / kDegreesPerRadian);
}

TEST(LinkeTurbidity, MonthlyTable) {
    const double expected[] = {3.8, 4.2, 4.8, 5.2, 5.4, 6.4, 6.3, 6.1, 5.5, 4.3, 3.7, 3.6};
    for (std::int16_t month = 1; month <= 12; ++month) {
        EXPECT_EQ(linkeTurbidity(month), expected[month - 1]) << month;
    }
    EXPECT_EQ(linkeTurbidity(0), 3.8);
    EXPECT_EQ(linkeTurbidity(13), 3.6);
}

struct WorkedCase {
    std::int16_t day;
    std::int16_t month;
    double altitude;
    double clouds;
    double e0, airMass, rayleigh, directNormal, g0;  // NaN where not given
    double direct, diffuse;
};

TEST(Irradiance, WorkedValuesOnAHorizontalSurfaceAtSeaLevel) {
    const double none = std::nan("");
    const WorkedCase cases[] = {
        {21, 6, 60.0, 0.0, 1322.49, 1.154, 0.0958, 651.8, 788.0, 0.5645, 0.2236},
        {21, 6, 60.0, 4.0, 1322.49, 1.154, 0.0958, 651.8, 788.0, 0.2822, 0.4441},
        {21, 12, 14.0, 0.0, 1411.57, 4.071, none, 459.7, none, 0.1112, 0.0807},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << ". N=" << c.clouds);
        const ClearSky sky = clearSky(c.day, c.month, c.altitude, 0.0);
        EXPECT_NEAR(sky.extraterrestrial, c.e0, 0.005);
        EXPECT_NEAR(sky.airMass, c.airMass, 0.0005);
        if (!std::isnan(c.rayleigh)) {
            EXPECT_NEAR(sky.rayleighThickness, c.rayleigh, 0.00005);
        }
        EXPECT_NEAR(sky.directNormal, c.directNormal, 0.05);
        if (!std::isnan(c.g0)) {
            EXPECT_NEAR(sky.globalHorizontal, c.g0, 0.05);
        }
        const Irradiance e = surfaceIrradiance(c.day, c.month, c.altitude, sinDegrees(c.altitude),
                                               0.0, 0.0, c.clouds, true);
        EXPECT_NEAR(e.direct, c.direct, 0.00005);
        EXPECT_NEAR(e.diffuse, c.diffuse, 0.00005);
    }
}

TEST(Irradiance, ClearSkyDiffuseOnAHorizontalSurface) {
    for (double altitude : {3.0, 20.0, 45.0, 75.0}) {
        const ClearSky sky = clearSky(5, 4, altitude, 120.0);
        const Irradiance e =
            surfaceIrradiance(5, 4, altitude, sky.sinAltitude, 0.0, 120.0, 0.0, true);
        EXPECT_NEAR(e.diffuse, (sky.globalHorizontal - sky.sinAltitude * sky.directNormal) / 1000,
                    1e-15)
            << altitude;
    }
}

TEST(Irradiance, OvercastGivesEverySurfaceTheSameDiffuseAndNoDirect) {
    const double altitude = 35.0;
    const ClearSky sky = clearSky(10, 8, altitude, 0.0);
    const double expected = 0.28 * sky.globalHorizontal / 1000;
    struct Surface {
        double tilt;
        double cosIncidence;
        bool horizontal;
    };
    const Surface surfaces[] = {{0.0, sky.sinAltitude, true},
                                {0.5, 0.9, false},
                                {1.2, 0.1, false},
                                {std::numbers::pi / 2, 0.0, false},
                                {std::numbers::pi / 2, 1.0, false}};
    for (const Surface& s : surfaces) {
        const Irradiance e =
            surfaceIrradiance(10, 8, altitude, s.cosIncidence, s.tilt, 0.0, 8.0, s.horizontal);
        EXPECT_EQ(e.direct, 0.0);
        EXPECT_NEAR(e.diffuse, expected, 1e-15);
    }
}

TEST(Irradiance, CloudsBetweenClearAndOvercastLessenDirectAndRaiseNothingAboveClearSky) {
    double previousDirect = 1e9;
    for (double clouds = 0.0; clouds <= 8.0; clouds += 1.0) {
        const Irradiance e = surfaceIrradiance(21, 6, 50.0, 0.7, 0.6, 0.0, clouds, false);
        EXPECT_LT(e.direct, previousDirect);
        EXPECT_GT(e.diffuse, 0.0);
        previousDirect = e.direct;
    }
}

TEST(Irradiance, RayleighThicknessBranches) {
    EXPECT_NEAR(clearSky(1, 7, 0.0, 0.0).rayleighThickness, 0.0408, 1e-15);
    EXPECT_NEAR(clearSky(1, 7, 2.5, 0.0).rayleighThickness, 0.0028 * 2.5 + 0.0408, 1e-15);
    const ClearSky five = clearSky(1, 7, 5.0, 0.0);
    EXPECT_NEAR(five.rayleighThickness, 1 / (0.9 * five.airMass + 9.4), 1e-15);
    const ClearSky low = clearSky(1, 7, 4.999, 0.0);
    EXPECT_NEAR(low.rayleighThickness, 0.0028 * 4.999 + 0.0408, 1e-15);
}

TEST(Irradiance, PressureFactorFromHeight) {
    EXPECT_EQ(clearSky(1, 7, 30.0, 0.0).pressureFactor, 1.0);
    EXPECT_NEAR(clearSky(1, 7, 30.0, 8434.5).pressureFactor, 1.0 / std::numbers::e, 1e-15);
    // Thinner air lets more direct radiation through.
    EXPECT_GT(clearSky(1, 7, 30.0, 2000.0).directNormal, clearSky(1, 7, 30.0, 0.0).directNormal);
}

TEST(Irradiance, NegativeDiffuseIsStoredAsZero) {
    // High above the ground the clear-sky diffuse horizontal turns negative.
    const ClearSky sky = clearSky(21, 6, 60.0, 30000.0);
    ASSERT_LT(sky.globalHorizontal - sky.sinAltitude * sky.directNormal, 0.0);
    for (bool horizontal : {true, false}) {
        const Irradiance e =
            surfaceIrradiance(21, 6, 60.0, sky.sinAltitude, 0.3, 30000.0, 0.0, horizontal);
        EXPECT_EQ(e.diffuse, 0.0);
        EXPECT_GT(e.direct, 0.0);
    }
}

TEST(Irradiance, SunOnOrBelowTheHorizonGivesNoDiffuse) {
    const Irradiance grazing = surfaceIrradiance(21, 6, 0.0, 1.0, 1.5, 0.0, 3.0, false);
    EXPECT_EQ(grazing.diffuse, 0.0);
    EXPECT_GT(grazing.direct, 0.0);  // a wall facing the rising sun
    const Irradiance night = surfaceIrradiance(21, 6, -3.0, 1.0, 1.5, 0.0, 0.0, false);
    EXPECT_EQ(night.direct, 0.0);
    EXPECT_EQ(night.diffuse, 0.0);
}

TEST(Incidence, EqualVectorsAndAbsoluteCosine) {
    const AcGeVector3d s(0.3, -0.4, std::sqrt(0.75));
    EXPECT_EQ(incidenceCosine(s, s), 1.0);
    EXPECT_EQ(incidenceCosine(s, s + AcGeVector3d(1e-14, 0, 0)), 1.0);
    EXPECT_NEAR(incidenceCosine(s, -s), 1.0, 1e-15);
    EXPECT_NEAR(incidenceCosine({1, 0, 0}, {0, 0, 2}), 0.0, 1e-15);
    EXPECT_NEAR(incidenceCosine({1, 0, 1}, {0, 0, 5}), std::sqrt(0.5), 1e-15);
    EXPECT_EQ(incidenceCosine({0, 0, 0}, {0, 0, 1}), 0.0);
}

TEST(Incidence, SurfaceTilt) {
    EXPECT_EQ(surfaceTilt({0, 0, 1}), 0.0);
    EXPECT_EQ(surfaceTilt({1, 0, 0}), 1.5707963267948966);
    EXPECT_NEAR(surfaceTilt({0, 2, 2}), std::numbers::pi / 4, 1e-15);
    EXPECT_NEAR(surfaceTilt({0, 0, 3}), 0.0, 1e-15);
}

class StepIrradianceTest : public testing::Test {
  protected:
    StepIrradianceInput morningInBerlin() {
        StepIrradianceInput in;
        in.day = 21;
        in.month = 6;
        in.sun = sunPosition(21, 6, 8, 0, 2, 13.4, 52.5);
        in.normal = {0, 0, 1};
        in.tilt = 0.0;
        in.horizontal = true;
        in.clouds = 2.0;
        return in;
    }
};

TEST_F(StepIrradianceTest, UsesTheSunAltitudeOfTheInstant) {
    const StepIrradianceInput in = morningInBerlin();
    const double altitude = sunAltitude(21, 6, 8, 0, 2, 13.4, 52.5);
    const Irradiance expected =
        surfaceIrradiance(21, 6, altitude, in.sun.vector.z, 0.0, 0.0, 2.0, true);
    const Irradiance e = stepIrradiance(in);
    EXPECT_NEAR(e.direct, expected.direct, 1e-15);
    EXPECT_NEAR(e.diffuse, expected.diffuse, 1e-15);
    EXPECT_GT(e.direct, 0.0);
    EXPECT_GT(e.diffuse, 0.0);
}

TEST_F(StepIrradianceTest, MultipliesByDaysAndTheTimeWeight) {
    StepIrradianceInput in = morningInBerlin();
    const Irradiance snapshot = stepIrradiance(in);
    in.days = 7;
    in.weight = stepWeight(StepKind::Partial, 60, 20);
    const Irradiance step = stepIrradiance(in);
    EXPECT_NEAR(step.direct, snapshot.direct * 7 / 3, 1e-14);
    EXPECT_NEAR(step.diffuse, snapshot.diffuse * 7 / 3, 1e-14);
}

TEST_F(StepIrradianceTest, VerticalWallLitFromBehindStillCounts) {
    StepIrradianceInput in = morningInBerlin();
    in.normal = {-1, 0, 0};  // facing west, the sun is in the east
    in.tilt = surfaceTilt(in.normal);
    in.horizontal = false;
    const Irradiance e = stepIrradiance(in);
    StepIrradianceInput front = in;
    front.normal = {1, 0, 0};
    EXPECT_NEAR(e.direct, stepIrradiance(front).direct, 1e-15);
    EXPECT_NEAR(e.diffuse, stepIrradiance(front).diffuse, 1e-15);
    EXPECT_GT(e.direct, 0.0);
}

TEST_F(StepIrradianceTest, NightGivesNothing) {
    StepIrradianceInput in = morningInBerlin();
    in.sun = sunPosition(21, 6, 1, 0, 2, 13.4, 52.5);
    ASSERT_FALSE(in.sun.up());
    const Irradiance e = stepIrradiance(in);
    EXPECT_EQ(e.direct, 0.0);
    EXPECT_EQ(e.diffuse, 0.0);
}

TEST(StepTime, WeightsAndSunshine) {
    EXPECT_EQ(stepWeight(StepKind::Snapshot, 60, 0), std::nullopt);
    EXPECT_DOUBLE_EQ(*stepWeight(StepKind::Full, 60, 0), 1.0);
    EXPECT_DOUBLE_EQ(*stepWeight(StepKind::Full, 15, 0), 0.25);
    EXPECT_DOUBLE_EQ(*stepWeight(StepKind::Partial, 60, 20), 1.0 / 3);

    struct SunshineCase {
        StepKind kind;
        int interval, rest, restzeit, days;
        bool behind;
        double hours;
    };
    const SunshineCase cases[] = {
        {StepKind::Full, 60, 0, 0, 1, false, 1.0},
        {StepKind::Full, 30, 0, 0, 4, false, 2.0},
        {StepKind::Full, 60, 0, 0, 1, true, 0.0},
        {StepKind::Partial, 60, 20, 10, 1, false, 1.0 / 3},
        {StepKind::Partial, 60, 20, 10, 3, false, 1.0},
        {StepKind::Partial, 60, 10, 10, 1, false, 0.0},
        {StepKind::Partial, 60, 20, 20, 1, false, 0.0},
        {StepKind::Snapshot, 60, 0, 0, 1, false, 0.0},
    };
    for (const SunshineCase& c : cases) {
        EXPECT_DOUBLE_EQ(stepSunshine(c.kind, c.interval, c.rest, c.restzeit, c.days, c.behind),
                         c.hours);
    }
}

}  // namespace
}  // namespace heliaris
