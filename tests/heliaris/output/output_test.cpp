// Taking a balance out of the drawing: the CSV and JSON tables hold the regions' data, the sun
// path diagram puts the noon of 21 June at the solar model's altitude, the PDF report has its
// pages and texts; the commands work through the module.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "../presentation/balance_fixture.h"
#include "heliaris/output/balance_table.h"
#include "heliaris/output/export_files.h"
#include "heliaris/output/report_pdf.h"
#include "heliaris/output/sun_diagram.h"
#include "heliaris/solar/sun_position.h"
#include "tests/platform/cad/dxf/ezdxf_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace heliaris::output;

bool toolAvailable(const char* tool) {
    return dxftest::runCommand(std::string("command -v ") + tool + " >/dev/null").exitCode == 0;
}

class BalanceOutput : public BalancedDrawing {
  protected:
    // Two surfaces: "A0" of two regions on the ground, "A2" a wall.
    void balance() {
        const AcDbObjectId a = addRegion({4.0, 10.0, 2.0});
        const AcDbObjectId b = addRegion({8.0, 20.0, 4.0});
        addRegion({2.0, 5.0, 1.0}, true);
        relabel(b, "A0");
        (void)a;
        storeRecords(8.0, 20.0, 4.0, 1);
    }
    void relabel(AcDbObjectId id, const std::string& kennung) {
        AcDbEntityPointer e(id, AcDb::kForWrite);
        e.object()->setXdata(heliaris::kAppReferenz, {cad::TypedValue::text(1000, kennung)});
    }
    // The regions' data as they carry it, by handle.
    std::map<std::string, heliaris::presentation::SurfaceResult> xdata() {
        std::map<std::string, heliaris::presentation::SurfaceResult> out;
        for (AcDbObjectId id : regions_) {
            AcDbEntityPointer e(id, AcDb::kForRead);
            heliaris::presentation::SurfaceResult r;
            EXPECT_TRUE(heliaris::presentation::readSurfaceResult(r, *e.object()));
            out[id.handle().text()] = r;
        }
        return out;
    }
    dxftest::ScratchDir dir_;
};

TEST_F(BalanceOutput, SurfacesSumTheirRegions) {
    balance();
    BalanceTable t;
    ASSERT_TRUE(readBalanceTable(t));
    ASSERT_EQ(t.surfaces.size(), 2u);
    ASSERT_EQ(t.regions.size(), 3u);
    const SurfaceRow& a = t.surfaces[0];
    EXPECT_EQ(a.kennung, "A0");
    EXPECT_EQ(a.regionen, 2);
    EXPECT_NEAR(a.flaeche, 2.0, 1e-9);
    EXPECT_NEAR(a.sonneMittel, 6.0, 1e-9);
    EXPECT_NEAR(a.sonneMin, 4.0, 1e-9);
    EXPECT_NEAR(a.sonneMax, 8.0, 1e-9);
    EXPECT_NEAR(a.direktMittel, 15.0, 1e-9);
    EXPECT_NEAR(a.diffusMittel, 3.0, 1e-9);
    EXPECT_NEAR(a.strahlungMax, 24.0, 1e-9);
    EXPECT_NEAR(a.beurteilung, 18.0 / 8.0, 1e-9);  // mean irradiation per hour of G = 8
    EXPECT_NEAR(a.neigung, 0.0, 1e-9);
    const SurfaceRow& wall = t.surfaces[1];
    EXPECT_NEAR(wall.neigung, 90.0, 1e-9);
    EXPECT_NEAR(wall.sonneMin, 2.0, 1e-9);
}

TEST_F(BalanceOutput, CsvAndJsonHoldTheRegionsData) {
    if (!toolAvailable("python3"))
        GTEST_SKIP() << "python3 fehlt";
    balance();
    BalanceTable t;
    ASSERT_TRUE(readBalanceTable(t));
    std::vector<fs::path> written;
    ASSERT_TRUE(writeBalanceExport(t, dir_ / "bilanz.csv", written).ok);
    ASSERT_TRUE(writeBalanceExport(t, dir_ / "bilanz.json", written).ok);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1], dir_ / "bilanz_regionen.csv");

    // Read back by Python's own readers: handle, sunshine, direct, diffuse, area, rings.
    const std::string py =
        "import csv, json, sys\n"
        "d = sys.argv[1]\n"
        "for r in csv.DictReader(open(d + '/bilanz_regionen.csv', encoding='utf-8')):\n"
        "    print('csv', r['handle'], r['sonne_h'], r['direkt_kwh_m2'], r['diffus_kwh_m2'],\n"
        "          r['flaeche_m2'], r['umriss_wkt'].count('(('))\n"
        "j = json.load(open(d + '/bilanz.json', encoding='utf-8'))\n"
        "for r in j['regionen']:\n"
        "    print('json', r['handle'], r['sonne_h'], r['direkt_kwh_m2'], r['diffus_kwh_m2'],\n"
        "          r['flaeche_m2'], len(r['umriss'][0]['punkte']))\n"
        "for s in csv.DictReader(open(d + '/bilanz.csv', encoding='utf-8')):\n"
        "    print('surface', s['kennung'], s['sonne_mittel_h'], s['beurteilungswert'])\n"
        "print('ort', j['bilanz']['max_sonne_h'], len(j['flaechen']))\n";
    std::ofstream(dir_ / "read.py") << py;
    const dxftest::ToolRun run =
        dxftest::runCommand("python3 " + (dir_ / "read.py").string() + " " + dir_.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto regions = xdata();
    std::istringstream lines(run.output);
    std::string kind, handle;
    int rows = 0;
    while (lines >> kind) {
        if (kind == "surface") {
            std::string kennung;
            double mean = 0, assessment = 0;
            lines >> kennung >> mean >> assessment;
            if (kennung == "A0") {
                EXPECT_NEAR(mean, 6.0, 1e-9);
                EXPECT_NEAR(assessment, 2.25, 1e-9);
            }
            continue;
        }
        if (kind == "ort") {
            double maxSonne = 0;
            int surfaces = 0;
            lines >> maxSonne >> surfaces;
            EXPECT_DOUBLE_EQ(maxSonne, 8.0);
            EXPECT_EQ(surfaces, 2);
            continue;
        }
        double sonne = 0, direkt = 0, diffus = 0, area = 0;
        int rings = 0;
        lines >> handle >> sonne >> direkt >> diffus >> area >> rings;
        ASSERT_TRUE(regions.count(handle)) << handle;
        const auto& x = regions.at(handle);
        EXPECT_NEAR(sonne, x.sonne, 1e-9 * std::max(1.0, x.sonne)) << kind;
        EXPECT_NEAR(direkt, x.direkt, 1e-9 * std::max(1.0, x.direkt)) << kind;
        EXPECT_NEAR(diffus, x.diffus, 1e-9 * std::max(1.0, x.diffus)) << kind;
        EXPECT_NEAR(area, 1.0, 1e-9) << kind;
        EXPECT_EQ(rings, kind == "csv" ? 1 : 4) << kind;  // one polygon; four corners
        ++rows;
    }
    EXPECT_EQ(rows, 6) << run.output;
}

TEST_F(BalanceOutput, NoBalanceNoTable) {
    BalanceTable t;
    EXPECT_FALSE(readBalanceTable(t));
    std::vector<fs::path> written;
    EXPECT_FALSE(writeBalanceExport(t, dir_ / "bilanz.txt", written).ok);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(fs::exists(dir_ / "bilanz.txt"));
}

TEST(SunPath, NoonOfTheSolsticeAtTheSolarModelsAltitude) {
    heliaris::ZeitEinstellungen zeit;
    zeit.BeginnTag = zeit.EndeTag = 21;
    zeit.BeginnMonat = zeit.EndeMonat = 6;
    zeit.Berechnungszeitraum = 1;
    zeit.Intervall = 60;
    heliaris::OrtEinstellungen ort{"Berlin", 13.405, 52.52};
    const SunPathData d = sunPathData(zeit, ort);

    const DayArc* june = nullptr;
    for (const DayArc& a : d.arcs)
        if (a.solstice && a.month == 6)
            june = &a;
    ASSERT_NE(june, nullptr);
    SkyPoint top;
    for (const auto& part : june->parts)
        for (const SkyPoint& p : part)
            if (p.altitude > top.altitude)
                top = p;
    std::int16_t h = 0, m = 0;
    const auto zone = static_cast<std::int16_t>(d.zoneHours);
    heliaris::solarNoon(h, m, 21, 6, ort.Laenge, ort.Breite, zone);
    const double noonAltitude = heliaris::sunAltitude(21, 6, h, m, zone, ort.Laenge, ort.Breite);
    EXPECT_NEAR(top.altitude, noonAltitude, 1e-9);
    EXPECT_NEAR(std::fabs(top.azimuth), 180.0, 1.0);  // due south
    EXPECT_NEAR(noonAltitude, 90.0 - 52.52 + 23.45, 0.5);

    // One dot per hourly step of the day, none above the noon.
    EXPECT_GE(d.steps.size(), 15u);
    EXPECT_LE(d.steps.size(), 18u);
    for (const SkyPoint& s : d.steps)
        EXPECT_LE(s.altitude, noonAltitude + 1e-9);

    // Drawn: the noon point lies on the 21 June arc's red, at the radius of its altitude.
    const int size = 800;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    cairo_t* cr = cairo_create(surface);
    const SkyChart chart = drawSunPathDiagram(cr, size, size, d);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto pixel = [&](const AcGePoint2d& c) {
        const unsigned char* row = cairo_image_surface_get_data(surface) +
                                   static_cast<int>(c.y) * cairo_image_surface_get_stride(surface);
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(c.x)];
        return std::array<int, 3>{int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    };
    const AcGePoint2d noon = chart.at(top);
    const AcGePoint2d zenith = chart.at({90.0, 0.0});
    EXPECT_NEAR(std::hypot(noon.x - zenith.x, noon.y - zenith.y), chart.radiusOf(noonAltitude),
                1e-9);
    EXPECT_NEAR(noon.x, zenith.x, 0.02 * size);  // straight below the zenith: south is down
    EXPECT_GT(noon.y, zenith.y);
    const auto red = pixel(chart.at({noonAltitude, 178.0}));
    EXPECT_GT(red[0], 180);
    EXPECT_LT(red[1], 90);
    EXPECT_LT(red[2], 90);
    const auto inside = pixel(chart.at({noonAltitude + 5.0, 150.0}));
    EXPECT_LT(inside[0] - inside[1], 40);  // off the arc: no red there
    cairo_surface_destroy(surface);
}

TEST_F(BalanceOutput, ReportPagesAndTexts) {
    if (!toolAvailable("pdftotext") || !toolAvailable("pdfinfo"))
        GTEST_SKIP() << "pdftotext / pdfinfo (poppler-utils) fehlen";
    balance();
    BalanceTable t;
    ASSERT_TRUE(readBalanceTable(t));
    heliaris::ZeitEinstellungen zeit;
    zeit.BeginnTag = zeit.EndeTag = 21;
    zeit.BeginnMonat = zeit.EndeMonat = 6;
    const SunPathData sun = sunPathData(zeit, {"Würzburg", 9.93, 49.79});
    ReportInput in;
    in.zeichnung = "Prüfung.dxf";
    in.table = &t;
    in.sunPath = &sun;
    in.db = &db();
    const fs::path pdf = dir_ / "bericht.pdf";
    ASSERT_TRUE(writeBalanceReport(in, pdf).ok);

    const auto pages = [](const fs::path& p) {
        const dxftest::ToolRun info = dxftest::runCommand("pdfinfo '" + p.string() + "'");
        const std::size_t at = info.output.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.output.substr(at + 6));
    };
    EXPECT_EQ(pages(pdf), 3);
    const dxftest::ToolRun text =
        dxftest::runCommand("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    for (const char* part :
         {"Heliaris: Bilanzbericht", "Zeichnung: Prüfung.dxf", "Sonnenbilanz",
          "Größte Sonnenscheindauer: 8:00 h an 1 Tag(en)", "Sonnenbahndiagramm Würzburg",
          "Bilanzflächen", "Beurteilungs", "A0", "A2", "6:00", "2.25", "Seite 3 von 3"})
        EXPECT_NE(text.output.find(part), std::string::npos) << part << "\n" << text.output;

    // A long table goes on over further pages.
    for (int i = 0; i < 45; ++i)
        addRegion({1.0, 1.0, 1.0});
    ASSERT_TRUE(readBalanceTable(t));
    ASSERT_EQ(t.surfaces.size(), 47u);
    ASSERT_TRUE(writeBalanceReport(in, pdf).ok);
    EXPECT_EQ(pages(pdf), reportPageCount(47));
    EXPECT_EQ(pages(pdf), 4);
}

TEST_F(BalanceOutput, CommandsThroughTheModule) {
    ASSERT_TRUE(load(fs::path(HX_BIN_DIR) / "Heliaris15.arx"));
    balance();
    const fs::path json = dir_ / "tabelle.json", svg = dir_ / "sonne.svg", pdf = dir_ / "b.pdf";
    type("Qent_Solbil_Export\n" + json.string() + "\nQent_Solbil_Sonnenbahn\n" + svg.string() +
         "\nQent_Solbil_Bericht\n" + pdf.string() + "\nQent_Solbil_Bericht\n" +
         (dir_ / "b.txt").string() + "\n");
    EXPECT_TRUE(contains(transcript(), "Tabelle geschrieben: " + json.string())) << transcript();
    EXPECT_TRUE(fs::exists(json));
    EXPECT_TRUE(fs::exists(svg));
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(contains(transcript(), "Dateiendung .pdf erwartet.")) << transcript();
    EXPECT_FALSE(fs::exists(dir_ / "b.txt"));
}

}  // namespace
