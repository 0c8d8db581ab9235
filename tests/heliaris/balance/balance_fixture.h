#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "heliaris/balance/bilanzierung.h"
#include "heliaris/dialogs/balance_run.h"
#include "heliaris/geometry/cleanup.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/record_lists.h"
#include "heliaris/settings/settings_ini.h"
#include "platform/ui/frontend.h"
#include "tests/heliaris/geometry/drawing_fixture.h"

// A host session with the service module, a user settings folder of its own and the scripted
// dialog front end; settings written to the INI file, the driver run, its regions read back.
class BalanceTest : public DrawingTest {
  protected:
    struct RegionSeen {
        double area = 0, sunshine = 0, direct = 0, diffuse = 0;
        AcGePoint3d reference;
        std::string source;
    };

    void SetUp() override {
        ASSERT_TRUE(load(std::filesystem::path(HX_BIN_DIR) / "brax.arx"));
        ui::useScriptedFrontEnd(run_, transcript_);
        std::filesystem::create_directories(temp_.path / "home");
        zeit.BeginnTag = zeit.EndeTag = 1;
        zeit.BeginnMonat = zeit.EndeMonat = 1;
        zeit.BeginnStunde = 8;
        zeit.EndeStunde = 9;
        zeit.BeginnMinute = zeit.EndeMinute = 0;
        zeit.Berechnungszeitraum = 1;
        zeit.Tageszeitraum = 1;
        zeit.Intervall = 60;
        zeit.TageIntervall = 1;
        zeit.Zone = 8;  // universal time
        zeit.Sommerzeit = false;
        zeit.BerechnungGenau = false;
        ort = {"Null", 0.0, 0.0};
        wetter = {0.15, 0, 0, false};
    }
    void TearDown() override { ui::useFrontEnd(nullptr); }

    void writeIni() {
        heliaris::IniFile ini((temp_.path / "home" / "Heliaris.ini").string(), true, false);
        heliaris::writeZeit(ini, zeit);
        heliaris::writeOrt(ini, ort);
        heliaris::writeWetter(ini, wetter);
        heliaris::writeProtokoll(ini, protokoll);
        heliaris::writeRechner(ini, rechner);
        ini.Save();
    }
    // Runs the driver with the dialog and command-line answers of `script`.
    bool runBalance(const AcDbObjectIdArray& selection, const std::string& script = "",
                    heliaris::balance::BilanzStatistik* stats = nullptr) {
        writeIni();
        run_ = cad::script::Run(cad::script::Script::fromText(script, "test"));
        const bool ok = heliaris::dialogs::runBalance(selection, false, "Bilanzen", true, stats,
                                                      stats && stats->exhaustive);
        EXPECT_FALSE(run_.failed()) << run_.failure() << "\n" << transcript();
        EXPECT_TRUE(run_.script().atEnd()) << transcript();
        return ok;
    }
    std::vector<RegionSeen> balanceRegions() {
        std::vector<RegionSeen> result;
        for (AcDbObjectId id : onLayer("Bilanzen")) {
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
                continue;
            RegionSeen r;
            if (auto* region = AcDbRegion::cast(e))
                region->getArea(r.area);
            if (const cad::TypedValueList* items = e->xdataFor(heliaris::geometry::kResultApp))
                for (const cad::TypedValue& v : *items) {
                    if (v.code == 1010)
                        r.reference.x = v.asPoint()->x;
                    if (v.code == 1011)
                        r.reference.y = v.asPoint()->x;
                    if (v.code == 1012)
                        r.reference.z = v.asPoint()->x;
                    if (v.code == 1040)
                        r.sunshine = *v.asReal();
                    if (v.code == 1041)
                        r.direct = *v.asReal();
                    if (v.code == 1042)
                        r.diffuse = *v.asReal();
                }
            if (const cad::TypedValueList* items = e->xdataFor("QENT_Heliaris_Referenz"))
                r.source = *items->front().asText();
            e->close();
            result.push_back(r);
        }
        return result;
    }
    std::vector<AcDbObjectId> onLayer(const char* layer) {
        std::unique_ptr<resbuf, ResbufDeleter> filter(acutBuildList(8, layer, 0));
        AcDbObjectIdArray found = heliaris::services::selectedObjects("X", filter.get());
        return {found.begin(), found.end()};
    }
    heliaris::BilanzMaxwerte storedMaxima() {
        resbuf* list = nullptr;
        if (!heliaris::readXrecord(list, "Maxwerte"))
            return {};
        const heliaris::BilanzMaxwerte m = heliaris::maxwerteFromList(list);
        acutRelRb(list);
        return m;
    }
    AcDbObjectId square(double x0, double y0, double size, double z = 0) {
        return addFace({x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z},
                       {x0, y0 + size, z});
    }
    std::string handleOf(AcDbObjectId id) {
        std::string h;
        heliaris::services::entityHandle(id, h);
        return h;
    }

    TempFolder temp_;
    ScopedEnv home_{"HELIARIS_HOME", (temp_.path / "home").c_str()};
    heliaris::ZeitEinstellungen zeit;
    heliaris::OrtEinstellungen ort;
    heliaris::WetterEinstellungen wetter;
    heliaris::ProtokollEinstellungen protokoll;
    // One thread unless a test asks for more: the runs poll the break and move the meter in
    // the order of their steps.
    heliaris::RechnerEinstellungen rechner{1};
};
