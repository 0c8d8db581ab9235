#include "sun_diagram.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

#include "heliaris/balance/schedule.h"
#include "heliaris/solar/calendar.h"
#include "heliaris/solar/sun.h"
#include "heliaris/solar/sun_position.h"
#include "platform/cad/view/canvas_file.h"
#include "platform/text/printf_text.h"

namespace heliaris::output {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr const char* kFont = "DejaVu Sans";

struct Place {
    double lon, lat;
    int zone;
};

SkyPoint skyAt(std::int16_t day, std::int16_t month, int minutes, const Place& p) {
    const auto hour = static_cast<std::int16_t>(minutes / 60);
    const auto minute = static_cast<std::int16_t>(minutes % 60);
    const auto zone = static_cast<std::int16_t>(p.zone);
    const double alt = sunAltitude(day, month, hour, minute, zone, p.lon, p.lat);
    const double ha = hourAngle(day, month, hour, minute, zone, p.lon);
    return {alt, sunAzimuth(alt, ha, day, month, p.lat)};
}

// Appends a point to the last part, or starts a new part after points below the horizon.
void extend(std::vector<std::vector<SkyPoint>>& parts, const SkyPoint& s, bool& open) {
    if (s.altitude < 0.0) {
        open = false;
        return;
    }
    if (!open)
        parts.emplace_back();
    open = true;
    parts.back().push_back(s);
}

DayArc dayArc(std::int16_t day, std::int16_t month, bool solstice, const Place& p) {
    DayArc arc{day, month, solstice, {}};
    bool open = false;
    for (int m = 0; m < 24 * 60; ++m)
        extend(arc.parts, skyAt(day, month, m, p), open);
    return arc;
}

void setRgb(cairo_t* cr, int r, int g, int b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX = 0.0,
          double alignY = 0.0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.x_advance * alignX, y + e.height * alignY);
    cairo_show_text(cr, s.c_str());
}

void polyline(cairo_t* cr, const SkyChart& chart, const std::vector<SkyPoint>& pts) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const AcGePoint2d c = chart.at(pts[i]);
        if (i == 0)
            cairo_move_to(cr, c.x, c.y);
        else
            cairo_line_to(cr, c.x, c.y);
    }
    cairo_stroke(cr);
}

std::string twoDigits(int v) {
    return text::printfText("%02i", v);
}

}  // namespace

SunPathData sunPathData(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort) {
    SunPathData d;
    d.zeit = zeit;
    d.ort = ort;
    d.zoneHours = zoneOffsetHours(zeit.Zone, zeit.Sommerzeit).value_or(0);
    const Place place{ort.Laenge, ort.Breite, d.zoneHours};

    cSun sun;
    for (const balance::DayBlock& block : balance::dayBlocks(zeit)) {
        d.arcs.push_back(dayArc(block.day, block.month, false, place));
        std::int16_t rh = 0, rm = 0, sh = 0, sm = 0;
        DayArcState state = DayArcState::Normal;
        sun.sunriseSunset(rh, rm, sh, sm, state, block.day, block.month, ort.Laenge, ort.Breite,
                          static_cast<std::int16_t>(d.zoneHours));
        if (state != DayArcState::Normal)
            continue;  // a balance cannot run over such a day
        const balance::DayWindow window = balance::dayWindow(zeit, {rh, rm}, {sh, sm});
        for (const balance::TimeStep& ts : balance::daySteps(zeit, window)) {
            const balance::ClockTime t = balance::advance(ts.time, 0);
            const SkyPoint s = skyAt(block.day, block.month, t.hour * 60 + t.minute, place);
            if (s.altitude >= 0.0)
                d.steps.push_back(s);
        }
    }
    d.arcs.push_back(dayArc(21, 6, true, place));
    d.arcs.push_back(dayArc(21, 12, true, place));

    // Hour lines from 21 December (day 355) over the new year to 21 June (day 172).
    const int december = dayOfYear(21, 12), june = dayOfYear(21, 6);
    for (int hour = 0; hour < 24; ++hour) {
        HourLine line{hour, {}};
        bool open = false;
        for (int k = 0; k < 365 - december + june; k += 3) {
            std::int16_t day = 1, month = 1;
            dateFromDayOfYear((december - 1 + k) % 365 + 1, day, month);
            extend(line.parts, skyAt(day, month, hour * 60, place), open);
        }
        std::int16_t day = 21, month = 6;
        extend(line.parts, skyAt(day, month, hour * 60, place), open);
        if (!line.parts.empty())
            d.hours.push_back(std::move(line));
    }
    return d;
}

double SkyChart::radiusOf(double altitude) const {
    return r_ * std::tan((90.0 - altitude) / 2.0 * kRad);
}

AcGePoint2d SkyChart::at(const SkyPoint& p) const {
    const double r = radiusOf(p.altitude);
    return {cx_ + r * std::sin(p.azimuth * kRad), cy_ - r * std::cos(p.azimuth * kRad)};
}

SkyChart drawSunPathDiagram(cairo_t* cr, double width, double height, const SunPathData& d) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    setRgb(cr, 255, 255, 255);
    cairo_fill(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const double unit = std::min(width, height) / 100.0;  // text and line sizes
    const double top = 11 * unit, bottom = 9 * unit;
    const double radius = std::min(width - 12 * unit, height - top - bottom - 8 * unit) / 2.0;
    const SkyChart chart(width / 2.0, top + 4 * unit + radius, radius);

    // Title.
    setRgb(cr, 0, 0, 0);
    const ZeitEinstellungen& z = d.zeit;
    text(cr, 3 * unit, 4.5 * unit,
         text::printfText("Sonnenbahndiagramm %s (Länge %.2f°, Breite %.2f°)", d.ort.Ort.c_str(),
                          d.ort.Laenge, d.ort.Breite),
         2.6 * unit);
    const std::string period =
        z.Berechnungszeitraum == 0
            ? "Momentaufnahme am " + twoDigits(z.BeginnTag) + "." + twoDigits(z.BeginnMonat) + "."
            : "Zeitraum " + twoDigits(z.BeginnTag) + "." + twoDigits(z.BeginnMonat) + ". bis " +
                  twoDigits(z.EndeTag) + "." + twoDigits(z.EndeMonat) + ".";
    text(cr, 3 * unit, 8 * unit,
         period + text::printfText(", Intervall %i min, Tagesintervall %i, Uhrzeit UTC%+i",
                                   static_cast<int>(z.Intervall), static_cast<int>(z.TageIntervall),
                                   d.zoneHours),
         1.8 * unit);

    // Altitude circles every 10 degrees, azimuth rays every 15 degrees.
    cairo_set_line_width(cr, 0.12 * unit);
    setRgb(cr, 170, 170, 170);
    for (int alt = 0; alt < 90; alt += 10) {
        const AcGePoint2d c = chart.at({90.0, 0.0});
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, chart.radiusOf(alt), 0, 2 * std::numbers::pi);
        cairo_set_line_width(cr, (alt == 0 ? 0.3 : 0.12) * unit);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 0.12 * unit);
    for (int az = -165; az <= 180; az += 15) {
        const AcGePoint2d a = chart.at({80.0, double(az)}), b = chart.at({0.0, double(az)});
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    cairo_stroke(cr);
    setRgb(cr, 90, 90, 90);
    for (int alt = 10; alt < 90; alt += 10) {
        const AcGePoint2d c = chart.at({double(alt), -7.5});
        text(cr, c.x, c.y, std::to_string(alt) + "°", 1.4 * unit, 0.5, 0.5);
    }
    static const char* kPoints[] = {"N", "NO", "O", "SO", "S", "SW", "W", "NW"};
    for (int k = 0; k < 8; ++k) {
        const int az = k <= 4 ? 45 * k : 45 * k - 360;  // the model's convention
        const double r = radius + 3.2 * unit;
        const double x = width / 2.0 + r * std::sin(az * kRad);
        const double y = chart.at({90, 0}).y - r * std::cos(az * kRad);
        setRgb(cr, 0, 0, 0);
        text(cr, x, y - 0.2 * unit, kPoints[k], 2.0 * unit, 0.5, 0.1);
        setRgb(cr, 90, 90, 90);
        text(cr, x, y + 2.2 * unit, k == 4 ? "±180°" : std::to_string(az) + "°", 1.4 * unit, 0.5,
             0.1);
    }

    // Hour lines and their clock hours at the 21 June end.
    const double dash[] = {0.8 * unit, 0.5 * unit};
    cairo_set_dash(cr, dash, 2, 0);
    setRgb(cr, 110, 110, 110);
    cairo_set_line_width(cr, 0.15 * unit);
    for (const HourLine& h : d.hours)
        for (const auto& part : h.parts)
            polyline(cr, chart, part);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (const HourLine& h : d.hours) {
        const SkyPoint& end = h.parts.back().back();
        if (end.altitude < 1.0)
            continue;
        const AcGePoint2d c = chart.at({end.altitude + 2.5, end.azimuth});
        text(cr, c.x, c.y, std::to_string(h.hour) + " h", 1.4 * unit, 0.5, 0.5);
    }

    // Day arcs: the computed days, then the solstices over them.
    for (const DayArc& arc : d.arcs) {
        if (arc.solstice) {
            cairo_set_line_width(cr, 0.45 * unit);
            arc.month == 6 ? setRgb(cr, 220, 30, 30) : setRgb(cr, 30, 60, 220);
        } else {
            cairo_set_line_width(cr, 0.2 * unit);
            setRgb(cr, 240, 150, 0);
        }
        for (const auto& part : arc.parts)
            polyline(cr, chart, part);
    }
    setRgb(cr, 0, 0, 0);
    for (const SkyPoint& s : d.steps) {
        const AcGePoint2d c = chart.at(s);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, 0.35 * unit, 0, 2 * std::numbers::pi);
    }
    cairo_fill(cr);

    // Key.
    const double ky = height - bottom + 3 * unit;
    const auto key = [&](double x, int r, int g, int b, double w, const char* label) {
        setRgb(cr, r, g, b);
        cairo_set_line_width(cr, w * unit);
        cairo_move_to(cr, x, ky);
        cairo_line_to(cr, x + 5 * unit, ky);
        cairo_stroke(cr);
        setRgb(cr, 0, 0, 0);
        text(cr, x + 6 * unit, ky, label, 1.6 * unit, 0.0, 0.4);
    };
    key(3 * unit, 240, 150, 0, 0.2, "berechnete Tage");
    key(28 * unit, 220, 30, 30, 0.45, "21. Juni");
    key(48 * unit, 30, 60, 220, 0.45, "21. Dezember");
    cairo_new_sub_path(cr);
    cairo_arc(cr, 73 * unit, ky, 0.5 * unit, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    text(cr, 75 * unit, ky, "Rechenschritte", 1.6 * unit, 0.0, 0.4);
    setRgb(cr, 90, 90, 90);
    text(cr, 3 * unit, ky + 3.5 * unit,
         "Höhenkreise alle 10°, Azimut 0° Nord, +90° Ost, -90° West, ±180° Süd; gestrichelt: "
         "Stundenlinien (Uhrzeit)",
         1.4 * unit);
    cairo_restore(cr);
    return chart;
}

text::FileResult writeSunPathDiagram(const SunPathData& data, const std::filesystem::path& path) {
    const std::optional<cad::view::CanvasFormat> format = cad::view::canvasFormatOf(path);
    if (!format)
        return {false, path.string() + ": Dateiendung .png, .svg oder .pdf erwartet."};
    const bool png = *format == cad::view::CanvasFormat::Png;
    cad::view::CanvasFile canvas(*format, png ? 1400 : 560, png ? 1500 : 600);
    if (png)
        cairo_set_antialias(canvas.context(), CAIRO_ANTIALIAS_GOOD);
    drawSunPathDiagram(canvas.context(), canvas.width(), canvas.height(), data);
    return canvas.save(path);
}

}  // namespace heliaris::output
