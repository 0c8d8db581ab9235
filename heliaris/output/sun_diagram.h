#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "heliaris/settings/settings.h"
#include "platform/cad/ge/point3d.h"
#include "platform/text/file_io.h"

typedef struct _cairo cairo_t;

// The sun path diagram of a place and period: the sky dome in a polar stereographic projection
// with the day arcs of the period's computed days and of 21 June and 21 December, the hour lines
// and the instants a balance computes.
namespace heliaris::output {

// A position in the sky, degrees: altitude above the horizon; azimuth as the solar model gives
// it (0 north, +90 east, -90 west, ±180 south).
struct SkyPoint {
    double altitude = 0.0;
    double azimuth = 0.0;
};

struct DayArc {
    std::int16_t day = 1, month = 1;
    bool solstice = false;                     // 21 June or 21 December
    std::vector<std::vector<SkyPoint>> parts;  // above the horizon, minute by minute
};

struct HourLine {
    int hour = 0;                              // clock hour
    std::vector<std::vector<SkyPoint>> parts;  // from 21 December to 21 June, above the horizon
};

struct SunPathData {
    ZeitEinstellungen zeit;
    OrtEinstellungen ort;
    int zoneHours = 0;         // clock ahead of universal time, summer time included
    std::vector<DayArc> arcs;  // the computed days first, then 21 June and 21 December
    std::vector<HourLine> hours;
    std::vector<SkyPoint> steps;  // the instants of the computation with the sun up
};

SunPathData sunPathData(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort);

// Where a sky point lands: the zenith in the centre, the horizon on a circle of the radius, north
// up and east to the right (the dome seen from above).
class SkyChart {
  public:
    SkyChart(double cx, double cy, double radius) : cx_(cx), cy_(cy), r_(radius) {}
    AcGePoint2d at(const SkyPoint& p) const;
    // Distance from the centre of a point at this altitude.
    double radiusOf(double altitude) const;

  private:
    double cx_, cy_, r_;
};

// Draws the diagram into (0, 0, width, height); gives the chart it used.
SkyChart drawSunPathDiagram(cairo_t* cr, double width, double height, const SunPathData& data);

// The diagram as a PNG, SVG or PDF file (by the extension).
text::FileResult writeSunPathDiagram(const SunPathData& data, const std::filesystem::path& path);

}  // namespace heliaris::output
