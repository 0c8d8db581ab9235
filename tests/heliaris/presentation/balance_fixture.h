#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../host/host_session.h"
#include "heliaris/host/resource_switch.h"
#include "heliaris/presentation/balance_regions.h"
#include "heliaris/presentation/show_command.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/drawing_store.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/region.h"
#include "platform/ui/frontend.h"

// A host session whose command line and dialogs read one script, with a balanced drawing made by
// hand: square regions on "Bilanzen" carrying result data, and the settings Xrecords.
class BalancedDrawing : public HostSession {
  protected:
    BalancedDrawing() { ui::useScriptedFrontEnd(run_, transcript_); }
    ~BalancedDrawing() override { ui::useFrontEnd(nullptr); }

    // The sums of one region.
    struct Sums {
        double sonne = 0.0;
        double direkt = 0.0;
        double diffus = 0.0;
    };

    // A 1 m square region at x = 2·index in the plane z = 0 (or the wall y = 0).
    AcDbObjectId addRegion(const Sums& s, bool wall = false) {
        const double x0 = 2.0 * static_cast<double>(regions_.size());
        AcGePoint3dArray pts;
        if (wall)
            pts = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 0, 1}, {x0, 0, 1}};
        else
            pts = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}};
        AcDb3dPolyline outline(pts, true);
        std::vector<std::unique_ptr<AcDbRegion>> made;
        EXPECT_EQ(AcDbRegion::createFromCurves({&outline}, made), Acad::eOk);
        std::unique_ptr<AcDbRegion> region = std::move(made.at(0));
        db().ensureLayer(heliaris::kBilanzLayer);
        db().ensureRegApp(heliaris::kAppSonneUndEnergie);
        db().ensureRegApp(heliaris::kAppReferenz);
        region->setLayer(heliaris::kBilanzLayer);
        region->setXdata(
            heliaris::kAppSonneUndEnergie,
            {cad::TypedValue::point(1010, {x0, 0, 0}), cad::TypedValue::point(1011, {0.5, 0, 0}),
             cad::TypedValue::point(1012, {0, 0, 0}), cad::TypedValue::real(1040, s.sonne),
             cad::TypedValue::real(1041, s.direkt), cad::TypedValue::real(1042, s.diffus)});
        region->setXdata(heliaris::kAppReferenz,
                         {cad::TypedValue::text(1000, "A" + std::to_string(regions_.size()))});
        AcDbObjectId id;
        EXPECT_EQ(db().modelSpace()->appendAcDbEntity(id, std::move(region)), Acad::eOk);
        regions_.push_back(id);
        return id;
    }

    // The records of a completed balance; the view as the driver leaves it unless given.
    void storeRecords(double maxSonne, double maxDirekt, double maxDiffus, int tage, int wolken = 0,
                      bool wolkenBeiSonne = false,
                      heliaris::Ansicht view = {0.0, heliaris::Sonnenbilanz, heliaris::ZeigeAlles,
                                                heliaris::Schattiert}) {
        ASSERT_TRUE(heliaris::storeZeit(heliaris::ZeitEinstellungen{}));
        ASSERT_TRUE(heliaris::storeMaxwerte(maxDirekt, maxDiffus, maxSonne,
                                            static_cast<std::int16_t>(tage)));
        ASSERT_TRUE(heliaris::storeEinstellungen(0.2, 1, static_cast<std::int16_t>(wolken),
                                                 wolkenBeiSonne));
        ASSERT_TRUE(heliaris::storeAnsicht(view.Grenzwert, view.bilanzart, view.anzeigebereich,
                                           view.darstellungsart));
    }

    // Runs the display command's work with the script's dialog actions.
    void show(const std::string& lines) {
        script(lines);
        heliaris::presentation::showBalance(resources_, switch_);
        EXPECT_FALSE(run_.failed()) << run_.failure() << "\n" << transcript();
        EXPECT_TRUE(scriptDone()) << transcript();
    }

    // A legend block with one reference.
    void addLegend() {
        const ads_point origin = {0, 0, 0}, right = {1, 0, 0}, place = {0, 5, 0};
        const AcResBufPtr block(
            acutBuildList(RTDXF0, "BLOCK", 2, heliaris::kLegendenBlock, 70, 0, 10, origin, 0));
        ASSERT_EQ(acdbEntMake(block.get()), RTNORM);
        const AcResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, origin, 11, right, 0));
        ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
        const AcResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", 0));
        ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
        const AcResBufPtr insert(
            acutBuildList(RTDXF0, "INSERT", 2, heliaris::kLegendenBlock, 10, place, 0));
        ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
    }

    int colourOf(AcDbObjectId id) {
        AcDbEntityPointer e(id, AcDb::kForRead);
        return e ? e->colorIndex() : -1;
    }
    bool visible(AcDbObjectId id) {
        AcDbEntityPointer e(id, AcDb::kForRead);
        return e && e->visibility() == AcDb::kVisible;
    }
    // Live entities of a DXF type (on a layer, when given).
    std::vector<AcDbObjectId> entitiesOf(const char* type, const char* layer = nullptr) {
        const AcResBufPtr filter(layer ? acutBuildList(RTDXF0, type, 8, layer, 0)
                                       : acutBuildList(RTDXF0, type, 0));
        ads_name ss;
        std::vector<AcDbObjectId> ids;
        if (acedSSGet("X", nullptr, nullptr, filter.get(), ss) != RTNORM)
            return ids;
        std::int32_t n = 0;
        acedSSLength(ss, &n);
        for (int i = 0; i < n; ++i)
            ids.push_back(heliaris::presentation::selectedId(ss, i));
        acedSSFree(ss);
        return ids;
    }
    bool hasRecord(const char* name) {
        resbuf* list = nullptr;
        const bool found = heliaris::readXrecord(list, name);
        acutRelRb(list);
        return found;
    }
    bool legendBlockExists() {
        return AcResBufPtr(acdbTblSearch("BLOCK", heliaris::kLegendenBlock, 0)) != nullptr;
    }
    AcDbDatabase& db() { return doc().database(); }
    // Starts a script for what follows (dialog actions and message box answers).
    void script(const std::string& lines) {
        run_ = cad::script::Run(cad::script::Script::fromText(lines));
        clearTranscript();
    }
    bool scriptDone() { return run_.script().atEnd(); }

    std::vector<AcDbObjectId> regions_;
    ui::ResourceModule resources_{"Heliaris15.arx"};
    heliaris::host::ResourceSwitch switch_{&resources_};
};
