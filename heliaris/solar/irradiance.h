#pragma once

#include <cstdint>
#include <optional>

#include "heliaris/solar/sun.h"
#include "platform/cad/ge/vector3d.h"

// Clear-sky and cloud model: direct and diffuse irradiation of a surface during one time step,
// and the step's sunshine time.
namespace heliaris {

// Linke turbidity factor of a month (1..12); a month outside is taken as the nearest of 1 and 12.
double linkeTurbidity(std::int16_t month);

// Tilt of a surface in radians from its normal (turned so that z is not negative):
// pi/2 when n.z is 0, exactly 0 when n.z is exactly 1, otherwise acos(n.z / |n|).
double surfaceTilt(const AcGeVector3d& normal);

// |cos| of the angle between sun vector and surface normal; exactly 1 when the two are equal
// within the geometry tolerance. Two zero-length vectors enclose no angle: 0.
double incidenceCosine(const AcGeVector3d& sun, const AcGeVector3d& normal);

// The clear sky over a place for a sun altitude (degrees) and a height above sea level (metres).
struct ClearSky {
    double extraterrestrial = 0.0;   // E0, W/m²
    double pressureFactor = 0.0;     // p = exp(-height / 8434.5)
    double turbidity = 0.0;          // Linke turbidity factor of the month
    double sinAltitude = 0.0;        // sin of the sun's altitude
    double airMass = 0.0;            // relative air mass m
    double rayleighThickness = 0.0;  // Rayleigh optical thickness
    double directNormal = 0.0;       // direct normal irradiance Ibn, W/m²
    double globalHorizontal = 0.0;   // clear-sky global horizontal irradiance G0, W/m²
};
ClearSky clearSky(std::int16_t day, std::int16_t month, double altitude, double height);

// Irradiance of a surface, kW/m² each, both >= 0.
struct Irradiance {
    double direct = 0.0;
    double diffuse = 0.0;
};

// The model for a given sun altitude (degrees) and |cos| of the angle of incidence, without
// time factors. tilt in radians, height in metres, clouds in eighths (0..8).
Irradiance surfaceIrradiance(std::int16_t day, std::int16_t month, double altitude,
                             double absCosIncidence, double tilt, double height, double clouds,
                             bool horizontal);

// Everything one step of a balance needs to know about the surface and the instant. The sun's
// position is the step's own (sunPosition), the one its shadows are cast with: its altitude is
// not computed again here.
struct StepIrradianceInput {
    std::int16_t day = 1;  // representative day of the day block
    std::int16_t month = 1;
    SunPosition sun;               // the sun at the step's sample instant
    AcGeVector3d normal;           // surface normal with z >= 0
    double tilt = 0.0;             // radians, see surfaceTilt
    double height = 0.0;           // z of the surface's first outline vertex, metres
    double clouds = 0.0;           // cloud cover in eighths, 0..8
    bool horizontal = false;       // normal.z is exactly 1
    std::int16_t days = 1;         // days the day block stands for
    std::optional<double> weight;  // hours; none for a snapshot of a single instant
};

// Direct and diffuse irradiation of the step: kWh/m² with a time weight, kW/m² without,
// multiplied by the days of the block. Zero while the sun is below the horizon (a negative
// altitude).
Irradiance stepIrradiance(const StepIrradianceInput& in);

// How a time step of the daily window counts.
enum class StepKind {
    Snapshot,  // a single instant: no time weight, no sunshine time
    Full,      // a whole calculation interval
    Partial,   // the shorter last step of a window in minute-exact mode
};

// Time weight of a step in hours: interval / 60 for a full step, rest / 60 for a partial one,
// none for a snapshot.
std::optional<double> stepWeight(StepKind kind, int interval, int rest);

// Sunshine time of a step in hours: interval / 60 for a full step; for a partial step rest / 60
// if rest exceeds restzeit, else 0; 0 for a snapshot; times days; 0 when the sun is behind a
// surface that is not vertical.
double stepSunshine(StepKind kind, int interval, int rest, int restzeit, int days,
                    bool sunBehindTiltedSurface);

}  // namespace heliaris
