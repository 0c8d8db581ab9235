#include "bilanzierung.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "balance_job.h"
#include "heliaris/geometry/basics.h"
#include "heliaris/geometry/cleanup.h"
#include "heliaris/geometry/search.h"
#include "heliaris/geometry/surfaces.h"
#include "heliaris/geometry/vertices.h"
#include "heliaris/host/command_env.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/record_lists.h"
#include "heliaris/settings/time_checks.h"
#include "protocol_file.h"
#include "protocol_text.h"
#include "region_output.h"

namespace heliaris::balance {

namespace {

using RbPtr = std::unique_ptr<resbuf, ResbufDeleter>;

std::tm localNow(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

BalanceInputs inputsOf(const BilanzEinstellungen& settings) {
    BalanceInputs in;
    in.zeit = settings.Zeit;
    in.ort = settings.Ort;
    in.wetter = settings.Wetter;
    in.zoneHours = zoneOffsetHours(in.zeit.Zone, in.zeit.Sommerzeit).value_or(0);
    return in;
}

// The surfaces of one selected entity, made in memory: a lightweight polyline is its own outline;
// a polyline or 3D face gives its planar outlines, a block reference those of its contents.
// Each surface of a block has a handle of its own as its source, taken from the drawing's
// handles so that no entity will ever have it.
void addSurfacesOf(AcDbObjectId entity, std::vector<SurfaceInput>& surfaces) {
    ads_name name;
    if (entity.isNull() || acdbGetAdsName(name, entity) != Acad::eOk)
        return;
    std::string handle;
    services::entityHandle(entity, handle);
    const auto add = [&surfaces](const AcDbEntity& outline, AcDbObjectId sourceId,
                                 std::string source) {
        SurfaceInput in;
        in.sourceId = sourceId;
        in.source = std::move(source);
        int colour = 0;
        std::string layer;
        geometry::entityVertices(&outline, AcGeMatrix3d::kIdentity, true, false, in.outline, colour,
                                 layer);
        if (std::optional<geometry::SurfaceRegion> region = geometry::regionOfOutline(outline)) {
            in.body = std::move(region->body);
            in.normal = region->normal;
            in.hasRegion = true;
        }
        surfaces.push_back(std::move(in));
    };
    if (services::entityTextEquals(name, "LWPOLYLINE", 0)) {
        if (AcDbEntity* own = nullptr;
            acdbOpenAcDbEntity(own, entity, AcDb::kForRead) == Acad::eOk) {
            add(*own, entity, handle);
            own->close();
        }
    } else if (services::entityTextEquals(name, "POLYLINE", 0) ||
               services::entityTextEquals(name, "3DFACE", 0)) {
        for (const auto& outline :
             geometry::outlinesOfEntity(entity, AcGeMatrix3d::kIdentity, true))
            add(*outline, AcDbObjectId(), handle);
    } else if (services::entityTextEquals(name, "INSERT", 0)) {
        for (const auto& outline : geometry::outlinesOfBlock(entity))
            add(*outline, AcDbObjectId(), entity.database()->allocateHandle().text());
    }
}

// The statistics of a surface block from its pieces.
SurfaceReport evaluate(const SurfaceOutcome& s, const AcGeVector3d& normal, bool hasRegion) {
    SurfaceReport r;
    r.position = s.reference;
    if (hasRegion) {
        const geometry::Orientation o = geometry::surfaceOrientation(normal);
        r.azimuth = o.azimuth;
        r.tilt = o.tilt;
    }
    double energy = 0.0, sunshine = 0.0;
    bool first = true;
    for (const BalancePiece& p : s.pieces) {
        const double e = p.sums.direct + p.sums.diffuse;
        r.area += p.area;
        energy += p.area * e;
        sunshine += p.area * p.sums.sunshine;
        if (first || e > r.maxEnergy) {
            r.maxEnergy = e;
            r.maxDirect = p.sums.direct;
            r.maxDiffuse = p.sums.diffuse;
        }
        if (first || p.sums.sunshine > r.maxSunshine)
            r.maxSunshine = p.sums.sunshine;
        first = false;
    }
    if (r.area > 0) {
        r.meanEnergy = energy / r.area;
        r.meanSunshine = sunshine / r.area;
    }
    return r;
}

// The meter of the surfaces, taken down however the run ends.
class Meter {
  public:
    Meter(RunContext& context, const char* title) : context_(context) {
        context_.progressStart(title);
    }
    ~Meter() { context_.progressEnd(); }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

  private:
    RunContext& context_;
};

}  // namespace

std::string balanceRefusal(const BilanzEinstellungen& settings) {
    // Settings that are no numbers (or no place on earth) would run through the sun's model as
    // garbage and end up in the drawing.
    if (std::string fault = settingsFault(settings.Ort, settings.Wetter); !fault.empty())
        return fault + "\nDie Bilanzierung wird nicht ausgeführt.";
    // A period the time page refuses would run into an empty or meaningless balance.
    if (std::string fault = checkZeit(settings.Zeit, settings.Ort.Laenge, settings.Ort.Breite);
        !fault.empty())
        return fault;
    return dayArcFault(inputsOf(settings));
}

std::unique_ptr<BalanceJob> prepareBalance(const AcDbObjectIdArray& selection,
                                           const BilanzEinstellungen& settings, const char* layer,
                                           bool screenLog, bool exhaustive, RunContext& context) {
    services::ensureLayer(layer);
    if (!screenLog)
        services::switchLayer(layer, false);
    host::ucsToWorld();
    auto job = std::make_unique<BalanceJob>();
    job->pieces =
        geometry::ShadingPieces(geometry::prepareSearch(geometry::collectShadingCandidates()));
    host::ucsToWorld();  // the outlines of block contents were drawn in their own planes
    job->inputs = inputsOf(settings);
    job->inputs.pieces = &job->pieces;
    job->steps = runSteps(job->inputs.zeit, job->inputs.ort, job->inputs.zoneHours);
    job->inputs.steps = &job->steps;
    job->inputs.exhaustive = exhaustive;
    for (int e = 0; e < selection.length(); ++e) {
        addSurfacesOf(selection[e], job->surfaces);
        if (context.userBreak())
            return nullptr;
    }
    return job;
}

bool CBilanzierung::Bilanzieren(const AcDbObjectIdArray& selection,
                                const BilanzEinstellungen& settings, const BilanzOptionen& options,
                                RunContext& context, BilanzStatistik* statistik) {
    const char* layer =
        options.resultLayer.empty() ? geometry::kBalanceLayer : options.resultLayer.c_str();
    if (const std::string refusal = balanceRefusal(settings); !refusal.empty()) {
        context.notice(refusal);
        return false;
    }
    const auto startClock = std::chrono::steady_clock::now();
    const ProtokollEinstellungen& protokoll = settings.Protokoll;
    ProtocolFile protocol;
    if (protokoll.Schreiben)
        protocol.setPath(options.protocolPath.empty()
                             ? defaultProtocolPath(localNow(std::time(nullptr)))
                             : options.protocolPath);

    BilanzStatistik stats;
    stats.exhaustive = options.exhaustive;
    BilanzMaxwerte maxima;
    int balanceDays = 0;
    double greatestEnergy = 0.0;
    int surfaceNumber = 0;
    bool protocolFailed = false;
    RunEnd end = RunEnd::broken;
    const std::unique_ptr<BalanceJob> job =
        prepareBalance(selection, settings, layer, options.screenLog, options.exhaustive, context);
    if (job) {
        ThreadRunner threads(settings.Rechner.Threads);
        SurfaceRunner& runner = options.runner ? *options.runner : threads;
        stats.threads = options.runner ? 0 : threads.threads();
        const Meter meter(context, "Berechne Bilanz...");
        const auto compute = [&job](std::size_t i, const SurfaceWatch& watch) {
            return computeSurface(job->inputs, job->surfaces[i], watch);
        };
        const auto take = [&](std::size_t i, SurfaceOutcome&& outcome) {
            const SurfaceInput& in = job->surfaces[i];
            if (in.hasRegion) {
                const AcDbObjectIdArray made = writeBalanceRegions(
                    outcome.pieces, outcome.reference, in.source, layer, options.screenLog);
                stats.regions += made.length();
            }
            ++stats.surfaces;
            const SurfaceCounters& c = outcome.counters;
            stats.steps += c.steps;
            stats.splits += c.splits;
            stats.shortcuts += c.shortcuts;
            stats.failures += c.failures;
            stats.cells += c.cells;
            stats.rings += c.rings;
            stats.shadowSeconds += c.shadowSeconds;
            stats.regionSeconds += c.regionSeconds;
            stats.finishSeconds += c.finishSeconds;
            if (in.hasRegion)
                balanceDays = outcome.balanceDays;
            maxima.Sonne = std::max(maxima.Sonne, outcome.possibleSunshine);
            maxima.Direkt = std::max(maxima.Direkt, outcome.direct);
            maxima.Diffus = std::max(maxima.Diffus, outcome.diffuse);
            if (protokoll.Schreiben) {
                if (!protocol.isOpen()) {
                    if (!protocol.open(context)) {
                        protocolFailed = true;
                        return false;
                    }
                    protocol.write(protocolHead(settings.Zeit, settings.Ort, settings.Wetter));
                }
                SurfaceReport report = evaluate(outcome, in.normal, in.hasRegion);
                report.handle = in.source;
                report.number = ++surfaceNumber;
                report.runMaxSunshine = maxima.Sonne;
                report.days = balanceDays;
                report.snapshot = job->inputs.snapshot();
                greatestEnergy = std::max(greatestEnergy, report.maxEnergy);
                protocol.write(protocolSurface(report));
            }
            return true;
        };
        end = runner.run(job->surfaces.size(), compute, take, context);
    }
    maxima.Tage = static_cast<std::int16_t>(balanceDays);
    const bool userBreak = end == RunEnd::broken;

    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - startClock)
                             .count();
    const std::string runTime = runTimeText(seconds);
    context.print("\nBilanzierungsdauer: " + runTime + "\n");

    bool completed = end == RunEnd::completed && !protocolFailed;
    // A protocol that cannot be written ends the run as one that cannot be opened does.
    if (completed && protocol.isOpen()) {
        protocol.write(protocolClosing(greatestEnergy, maxima.Sonne, runTime));
        completed = protocol.close(context);
        if (completed)
            context.print("\nProtokoll geschrieben: " + protocol.path());
    }
    if (!completed) {
        if (userBreak)
            context.notice(
                "Abbruch durch Bediener! Die Bilanzierung wurde nicht komplett erstellt!");
        deleteLayerContents(geometry::kBalanceLayer);
        if (std::string(layer) != geometry::kBalanceLayer)
            deleteLayerContents(layer);
        protocol.discard();
    } else {
        const RbPtr zeitList(zeitToList(settings.Zeit));
        storeZeitList(zeitList.get());
        storeAnsicht(0.0, Sonnenbilanz, ZeigeAlles, Schattiert);
        storeOrt(settings.Ort.Laenge, settings.Ort.Breite, settings.Ort.Ort);
        storeMaxwerte(maxima.Direkt, maxima.Diffus, maxima.Sonne, maxima.Tage);
        std::int16_t posTF = settings.Wetter.PosTF;
        if (resbuf* existing = nullptr; readXrecord(existing, "Einstellungen")) {
            posTF = wetterFromList(existing).PosTF;
            acutRelRb(existing);
        }
        storeEinstellungen(settings.Wetter.Truebungsfaktor, posTF,
                           static_cast<std::int16_t>(settings.Wetter.Wolken),
                           settings.Wetter.WolkenBeiSonne);
    }
    geometry::cleanupBalanceLayer();
    geometry::deleteBlockPolygons();
    services::switchLayer(layer, true);
    if (statistik)
        *statistik = stats;
    return completed;
}

}  // namespace heliaris::balance
