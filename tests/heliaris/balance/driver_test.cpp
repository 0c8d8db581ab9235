// The balance driver on small drawings: periods and windows, shadow and balance regions,
// cancel, solids and block references.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "balance_fixture.h"
#include "heliaris/geometry/basics.h"
#include "heliaris/geometry/caster_list.h"
#include "heliaris/geometry/surface_shading.h"
#include "heliaris/solar/calendar.h"
#include "heliaris/solar/irradiance.h"
#include "heliaris/solar/sun.h"

using namespace heliaris;

namespace {

// What a horizontal surface at height 0 receives at the equator (universal time) in a step.
Irradiance expectedStep(int dayNumber, int hour, int minute, int days,
                        std::optional<double> weight) {
    std::int16_t day = 0, month = 0;
    dateFromDayOfYear(dayNumber, day, month);
    StepIrradianceInput in;
    in.day = day;
    in.month = month;
    in.sun = sunPosition(day, month, static_cast<std::int16_t>(hour),
                         static_cast<std::int16_t>(minute), 0, 0.0, 0.0);
    in.normal = AcGeVector3d(0, 0, 1);
    in.horizontal = true;
    in.days = static_cast<std::int16_t>(days);
    in.weight = weight;
    return stepIrradiance(in);
}

class DriverTest : public BalanceTest {
  protected:
    void remove(AcDbObjectId id) {
        ads_name name;
        ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
        ASSERT_EQ(acdbEntDel(name), RTNORM);
    }
};

// Periods and windows on an unshaded surface: one region carrying the sum of the steps.
TEST_F(DriverTest, PeriodsAndWindowsOnAnUnshadedSurface) {
    struct Sample {
        int dayNumber, hour, minute, days;
        double weight;
    };
    const struct {
        const char* name;
        int endDay, interval, endHour, endMinute;
        bool exact;
        int restzeit;
        double sunshine;
        int days;
        std::vector<Sample> samples;
    } cases[] = {
        {"8:00-9:00", 1, 1, 9, 0, false, 0, 1.0, 1, {{1, 8, 30, 1, 1.0}}},
        {"8:00-9:20 exact, Restzeit 10",
         1,
         1,
         9,
         20,
         true,
         10,
         1.0 + 20.0 / 60,
         1,
         {{1, 8, 30, 1, 1.0}, {1, 9, 10, 1, 20.0 / 60}}},
        {"8:00-9:20 exact, Restzeit 20", 1, 1, 9, 20, true, 20, 1.0, 1, {{1, 8, 30, 1, 1.0}}},
        {"8:00-9:20 not exact", 1, 1, 9, 20, false, 0, 1.0, 1, {{1, 8, 30, 1, 1.0}}},
        {"1-10 January, interval 7",
         10,
         7,
         9,
         0,
         false,
         0,
         10.0,
         10,
         {{4, 8, 30, 7, 1.0}, {7, 8, 30, 3, 1.0}}},
        {"1-8 January, interval 7", 8, 7, 9, 0, false, 0, 8.0, 8, {{5, 8, 30, 8, 1.0}}},
    };
    for (const auto& c : cases) {
        const AcDbObjectId face = square(0, 0, 10);
        zeit.EndeTag = static_cast<std::int16_t>(c.endDay);
        zeit.TageIntervall = static_cast<std::int16_t>(c.interval);
        zeit.EndeStunde = static_cast<std::int16_t>(c.endHour);
        zeit.EndeMinute = static_cast<std::int16_t>(c.endMinute);
        zeit.BerechnungGenau = c.exact;
        zeit.Restzeit = static_cast<std::int16_t>(c.restzeit);
        ASSERT_TRUE(runBalance({face})) << c.name;
        double direct = 0, diffuse = 0;
        for (const Sample& s : c.samples) {
            const Irradiance i = expectedStep(s.dayNumber, s.hour, s.minute, s.days, s.weight);
            direct += i.direct;
            diffuse += i.diffuse;
        }
        const auto regions = balanceRegions();
        ASSERT_EQ(regions.size(), 1u) << c.name;
        EXPECT_NEAR(regions[0].area, 100.0, 1e-9);
        EXPECT_NEAR(regions[0].sunshine, c.sunshine, 1e-12) << c.name;
        EXPECT_NEAR(regions[0].direct, direct, 1e-12) << c.name;
        EXPECT_NEAR(regions[0].diffuse, diffuse, 1e-12) << c.name;
        EXPECT_EQ(regions[0].source, handleOf(face));
        // pk of the face: its third corner.
        EXPECT_NEAR(regions[0].reference.x, 10.0, 1e-12);
        EXPECT_NEAR(regions[0].reference.y, 10.0, 1e-12);
        const BilanzMaxwerte m = storedMaxima();
        EXPECT_EQ(m.Tage, c.days) << c.name;
        EXPECT_NEAR(m.Sonne, c.sunshine, 1e-12) << c.name;
        EXPECT_NEAR(m.Direkt, direct, 1e-12) << c.name;
        EXPECT_TRUE(contains(transcript(), "Bilanzierungsdauer: 00:00:0")) << c.name;
        // The next case starts on a clean layer; the face was converted into outlines only.
        EXPECT_FALSE(erased(face));
        for (AcDbObjectId id : onLayer("Bilanzen"))
            remove(id);
        remove(face);
    }
}

// The command line's front end of the test, keeping every position of the progress meter.
class MeterWatch : public cad::editor::FrontEnd {
  public:
    explicit MeterWatch(cad::editor::FrontEnd& inner) : inner_(inner) {}
    void print(std::string_view text) override { inner_.print(text); }
    void alert(std::string_view text) override { inner_.alert(text); }
    cad::editor::Reply read(std::string_view prompt, bool atCommand) override {
        return inner_.read(prompt, atCommand);
    }
    bool rejected(const std::string& message) override { return inner_.rejected(message); }
    bool userBreak() override { return inner_.userBreak(); }
    void progressStart(std::string_view label) override {
        watching_ = label == std::string_view("Berechne Bilanz...");
        inner_.progressStart(label);
    }
    void progressPosition(int percent) override {
        if (watching_)
            positions.push_back(percent);
    }
    void progressEnd() override { inner_.progressEnd(); }
    std::vector<int> positions;  // of the balance's own meter

  private:
    cad::editor::FrontEnd& inner_;
    bool watching_ = false;
};

TEST_F(DriverTest, TheMeterMovesWithTheStepsOfOneLongSurface) {
    // One surface through thirty days: the meter does not wait for the surface to be done.
    zeit.Berechnungszeitraum = 2;
    zeit.EndeTag = 30;
    zeit.BeginnStunde = 8;
    zeit.EndeStunde = 16;
    const AcDbObjectId face = square(0, 0, 10);
    MeterWatch watch(fe_);
    session_.setFrontEnd(&watch);
    const bool done = runBalance({face});
    session_.setFrontEnd(&fe_);
    ASSERT_TRUE(done);
    const std::vector<int>& p = watch.positions;
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    EXPECT_EQ(p.back(), 100);
    const long within = std::count_if(p.begin(), p.end(), [](int x) { return x > 0 && x < 100; });
    EXPECT_GE(within, 20);  // about one a day of thirty
}

TEST_F(DriverTest, SnapshotIsOneInstantWithoutTimeWeight) {
    zeit.Berechnungszeitraum = 0;
    zeit.BeginnStunde = zeit.EndeStunde = 12;
    const AcDbObjectId face = square(0, 0, 10);
    ASSERT_TRUE(runBalance({face}));
    const Irradiance i = expectedStep(1, 12, 0, 1, std::nullopt);
    const auto regions = balanceRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].sunshine, 0.0);
    EXPECT_NEAR(regions[0].direct, i.direct, 1e-12);
    EXPECT_GT(i.direct, 0.1);  // kW/m² at noon
    EXPECT_EQ(storedMaxima().Tage, 0);
}

// A wall east of a ground square: the morning shadow cuts it into regions whose
// area-weighted sums equal the lit area of every step.
TEST_F(DriverTest, PartlyShadedSurfaceSplitsIntoRegionsThatAddUp) {
    zeit.BeginnStunde = 7;
    zeit.EndeStunde = 12;
    zeit.Intervall = 30;
    const AcGePoint3dArray wall = {{10.5, -5, 0}, {10.5, 15, 0}, {10.5, 15, 3}, {10.5, -5, 3}};
    addFace(wall[0], wall[1], wall[2], wall[3]);
    const AcDbObjectId face = square(0, 0, 10);
    ASSERT_TRUE(runBalance({face}));
    const auto regions = balanceRegions();
    ASSERT_GT(regions.size(), 2u);

    // The lit area of each step, from the shadow of the wall alone.
    geometry::cShadowCasterList casters;
    casters.append(AcDbObjectId(), wall);
    const geometry::ShadingPieces pieces(casters);
    cad::PlanarRegion surface(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1)),
                              {cad::Polygon2d{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}});
    const geometry::SurfaceShading shading(surface, {0, 0, 1}, pieces);
    double litHours = 0, diffuse = 0;
    cSun sun;
    for (int k = 0; k < 10; ++k) {
        const int minutes = 7 * 60 + 15 + 30 * k;
        const AcGeVector3d s = sun.sunVector(1, 1, static_cast<std::int16_t>(minutes / 60),
                                             static_cast<std::int16_t>(minutes % 60), 0, 0, 0);
        litHours += shading.litPart(s).litArea * 0.5;
        diffuse += expectedStep(1, minutes / 60, minutes % 60, 1, 0.5).diffuse;
    }
    double area = 0, weighted = 0, maxSun = 0, minSun = 1e9;
    for (const auto& r : regions) {
        area += r.area;
        weighted += r.area * r.sunshine;
        maxSun = std::max(maxSun, r.sunshine);
        minSun = std::min(minSun, r.sunshine);
        EXPECT_NEAR(r.diffuse, diffuse, 1e-9);  // every piece existed in every step
    }
    EXPECT_NEAR(area, 100.0, 1e-6);
    EXPECT_NEAR(weighted, litHours, 1e-6);
    EXPECT_LT(minSun, maxSun);
    EXPECT_NEAR(storedMaxima().Sonne, 5.0, 1e-12);  // possible sunshine ignores the shadow
}

// Deciding wholly lit and wholly shaded regions without a boolean gives the regions of
// splitting every region by the engine.
TEST_F(DriverTest, ShortcutsGiveTheResultsOfSplittingEveryRegion) {
    zeit.Bilanztoleranz = 0.0;  // every distinct history a region
    zeit.BeginnStunde = 7;
    zeit.EndeStunde = 17;
    zeit.Intervall = 20;
    zeit.EndeTag = 60;
    zeit.TageIntervall = 20;
    addFace({10.5, -5, 0}, {10.5, 15, 0}, {10.5, 15, 3}, {10.5, -5, 3});
    addFace({-3, 2, 0}, {-3, 8, 0}, {-3, 8, 4}, {-3, 2, 4});
    std::vector<RegionSeen> results[2];
    long shortcuts[2] = {0, 0};
    for (int exhaustive = 0; exhaustive < 2; ++exhaustive) {
        const AcDbObjectId face = square(0, 0, 10);
        balance::BilanzStatistik stats;
        stats.exhaustive = exhaustive == 1;
        ASSERT_TRUE(runBalance({face}, "", &stats));
        shortcuts[exhaustive] = stats.shortcuts;
        results[exhaustive] = balanceRegions();
        std::sort(results[exhaustive].begin(), results[exhaustive].end(),
                  [](const auto& a, const auto& b) {
                      return std::tie(a.sunshine, a.direct, a.area) <
                             std::tie(b.sunshine, b.direct, b.area);
                  });
        for (AcDbObjectId id : onLayer("Bilanzen"))
            remove(id);
        remove(face);
    }
    EXPECT_GT(shortcuts[0], 0);
    EXPECT_EQ(shortcuts[1], 0);
    ASSERT_GT(results[0].size(), 2u);
    ASSERT_EQ(results[0].size(), results[1].size());
    for (std::size_t i = 0; i < results[0].size(); ++i) {
        EXPECT_NEAR(results[0][i].area, results[1][i].area, 1e-6) << i;
        EXPECT_NEAR(results[0][i].sunshine, results[1][i].sunshine, 1e-9) << i;
        EXPECT_NEAR(results[0][i].direct, results[1][i].direct, 1e-9) << i;
        EXPECT_NEAR(results[0][i].diffuse, results[1][i].diffuse, 1e-9) << i;
    }
}

// The default tolerance keeps far fewer regions; the surface's area-weighted sums stay those of
// the exact partition, and no region lies below the least area where the tolerance allows.
TEST_F(DriverTest, ToleranceKeepsTheSurfaceSums) {
    zeit.BeginnStunde = 7;
    zeit.EndeStunde = 17;
    zeit.Intervall = 20;
    zeit.EndeTag = 60;
    zeit.TageIntervall = 5;
    addFace({10.5, -5, 0}, {10.5, 15, 0}, {10.5, 15, 3}, {10.5, -5, 3});
    addFace({-3, 2, 0}, {-3, 8, 0}, {-3, 8, 4}, {-3, 2, 4});
    std::vector<RegionSeen> results[2];
    for (const double tolerance : {0.0, 1.0}) {
        zeit.Bilanztoleranz = tolerance;
        const AcDbObjectId face = square(0, 0, 10);
        ASSERT_TRUE(runBalance({face}));
        results[tolerance > 0] = balanceRegions();
        for (AcDbObjectId id : onLayer("Bilanzen"))
            remove(id);
        remove(face);
    }
    ASSERT_GT(results[0].size(), 50u);
    EXPECT_LT(5 * results[1].size(), results[0].size())
        << results[1].size() << " of " << results[0].size();
    double sums[2][4] = {};
    for (int k = 0; k < 2; ++k)
        for (const RegionSeen& r : results[k]) {
            sums[k][0] += r.area;
            sums[k][1] += r.area * r.sunshine;
            sums[k][2] += r.area * r.direct;
            sums[k][3] += r.area * r.diffuse;
        }
    for (int v = 0; v < 4; ++v)
        EXPECT_NEAR(sums[1][v], sums[0][v], 1e-9 * sums[0][v]) << v;
}

TEST_F(DriverTest, StepWhollyInShadowChangesNoRegion) {
    zeit.BeginnStunde = 11;
    zeit.BeginnMinute = 30;
    zeit.EndeStunde = 12;
    zeit.EndeMinute = 30;
    square(-50, -50, 110, 3.0);  // a roof over everything
    const AcDbObjectId face = square(0, 0, 10);
    ASSERT_TRUE(runBalance({face}));
    EXPECT_TRUE(balanceRegions().empty());
    const BilanzMaxwerte m = storedMaxima();
    EXPECT_EQ(m.Direkt, 0.0);  // taken back out
    EXPECT_GT(m.Diffus, 0.0);
}

TEST_F(DriverTest, CancelLeavesNothingOnTheLayerAndNoProtocol) {
    // A region of an earlier balance on the layer goes too.
    const AcDbObjectId old = square(20, 0, 1);
    heliaris::services::moveEntityToLayer(old, "Bilanzen");
    zeit.EndeTag = 20;
    protokoll.Schreiben = true;
    protokoll.Fragen = true;
    const std::string path = (temp_.path / "cancel.hxj").string();
    const AcDbObjectId face = square(0, 0, 10);
    EXPECT_FALSE(runBalance({face}, "@file " + path + "\n@answer yes\n@break\n"));
    EXPECT_TRUE(onLayer("Bilanzen").empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(contains(transcript(), "Abbruch durch Bediener!"));
    resbuf* list = nullptr;
    EXPECT_FALSE(heliaris::readXrecord(list, "Maxwerte"));
}

TEST_F(DriverTest, PolarNightAndPolarDayCancelTheRun) {
    const struct {
        int month;
        const char* text;
    } cases[] = {{1, "Berechnungszeitraum tangiert Wintersonnenwende."},
                 {6, "Berechnungszeitraum tangiert Sommersonnenwende."}};
    for (const auto& c : cases) {
        ort = {"Spitzbergen", 15.0, 80.0};
        zeit.BeginnMonat = zeit.EndeMonat = static_cast<std::int16_t>(c.month);
        zeit.BeginnTag = zeit.EndeTag = 21;
        clearTranscript();
        const AcDbObjectId face = square(0, 0, 10);
        EXPECT_FALSE(runBalance({face})) << c.text;
        EXPECT_TRUE(contains(transcript(), c.text)) << transcript();
        EXPECT_TRUE(contains(transcript(), "Die Berechnung wird abgebrochen."));
        EXPECT_TRUE(onLayer("Bilanzen").empty());
        remove(face);
    }
}

TEST_F(DriverTest, SolidGivesNoSurfaceAndABlockReferenceOneSurfacePerOutline) {
    const AcDbObjectId solid = add(std::make_unique<AcDb3dSolid>());
    AcDbSymbolTable* blocks = nullptr;
    ASSERT_EQ(acdbOpenObject(blocks, db()->blockTableId(), AcDb::kForWrite), Acad::eOk);
    auto block = std::make_unique<AcDbBlockTableRecord>();
    block->setName("FELD");
    AcDbObjectId blockId;
    ASSERT_EQ(blocks->add(blockId, std::move(block)), Acad::eOk);
    blocks->close();
    auto* record = AcDbBlockTableRecord::cast(db()->objectAt(blockId));
    record->appendAcDbEntity(std::make_unique<AcDbFace>(
        AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0), AcGePoint3d(0, 4, 0)));
    record->appendAcDbEntity(
        std::make_unique<AcDbFace>(AcGePoint3d(10, 0, 0), AcGePoint3d(12, 0, 0),
                                   AcGePoint3d(12, 2, 0), AcGePoint3d(10, 2, 0)));
    const AcDbObjectId ref =
        add(std::make_unique<AcDbBlockReference>(AcGePoint3d(100, 0, 0), blockId));
    ASSERT_TRUE(runBalance({solid, ref}));
    auto regions = balanceRegions();
    ASSERT_EQ(regions.size(), 2u);
    std::sort(regions.begin(), regions.end(),
              [](const auto& a, const auto& b) { return a.area > b.area; });
    EXPECT_NEAR(regions[0].area, 16.0, 1e-9);
    EXPECT_NEAR(regions[1].area, 4.0, 1e-9);
    EXPECT_NEAR(regions[0].reference.x, 104.0, 1e-9);
    EXPECT_NE(regions[0].source, regions[1].source);
    EXPECT_NE(regions[0].source, handleOf(ref));
    // The surfaces are made in memory: their source handles are handles of their own, which no
    // object of the drawing has ever had, erased or not.
    for (const auto& r : regions) {
        EXPECT_FALSE(r.source.empty());
        EXPECT_EQ(db()->objectAt(AcDbHandle::fromText(r.source)), nullptr) << r.source;
    }
    EXPECT_EQ(onLayer("Bilanzen").size(), 2u);
    // The outlines of the block drawn for the shading search leave the UCS as the run found it:
    // the world's.
    AcGePoint3d q;
    geometry::transPoint(q, geometry::kUcs, AcGePoint3d(1, 2, 3), geometry::kWorld);
    EXPECT_EQ(q, AcGePoint3d(1, 2, 3));
}

}  // namespace
