#include "balance_table.h"

#include <algorithm>
#include <map>

#include "heliaris/geometry/basics.h"
#include "heliaris/presentation/balance_regions.h"
#include "heliaris/presentation/info_analysis.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/record_lists.h"

namespace heliaris::output {

namespace {

template <class T>
T readRecord(const char* name, T (*fromList)(const resbuf*)) {
    resbuf* list = nullptr;
    if (!readXrecord(list, name))
        return fromList(nullptr);
    const AcResBufPtr owned(list);
    return fromList(list);
}

std::string layerOfHandle(const std::string& handle) {
    ads_name name;
    if (handle.empty() || acdbHandEnt(handle.c_str(), name) != RTNORM)
        return {};
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk)
        return {};
    AcDbEntityPointer entity(id, AcDb::kForRead);
    return entity ? entity.object()->layer() : std::string();
}

// What the rows of one surface add up to.
struct Sums {
    std::size_t row = 0;
    double weightedSonne = 0.0, weightedDirekt = 0.0, weightedDiffus = 0.0;
    bool first = true;
};

}  // namespace

bool readBalanceTable(BalanceTable& table) {
    table = BalanceTable{};
    ads_name ss;
    const int n = presentation::selectBalanceRegions(ss);
    if (n <= 0)
        return false;
    table.zeit = readRecord("Zeit", zeitFromList);
    table.ort = readRecord("Ort", ortFromList);
    table.wetter = readRecord("Einstellungen", wetterFromList);
    table.art = readRecord("Ansicht", ansichtFromList).bilanzart;
    presentation::readBalanceMaxima(table.maxima);

    std::map<std::string, Sums> bySurface;
    for (int i = 0; i < n; ++i) {
        AcDbEntityPointer entity(presentation::selectedId(ss, i), AcDb::kForRead);
        const auto* region = entity ? AcDbRegion::cast(entity.object()) : nullptr;
        if (!region)
            continue;
        RegionRow r;
        r.kennung = presentation::surfaceIdentifier(*region);
        r.handle = region->objectId().handle().text();
        presentation::readSurfaceResult(r.summen, *region);
        region->getArea(r.flaeche);
        r.wert = presentation::regionValue(table.art, r.summen, table.maxima).v;
        if (region->body())
            r.umriss = region->body()->boundaryLoops();

        auto [it, added] = bySurface.try_emplace(r.kennung);
        Sums& sums = it->second;
        if (added) {
            sums.row = table.surfaces.size();
            SurfaceRow s;
            s.kennung = r.kennung;
            s.layer = layerOfHandle(r.kennung);
            AcGeVector3d normal(0, 0, 1);
            region->getNormal(normal);
            const geometry::Orientation o = geometry::surfaceOrientation(normal);
            s.azimut = o.azimuth;
            s.neigung = o.tilt;
            table.surfaces.push_back(s);
        }
        SurfaceRow& s = table.surfaces[sums.row];
        const double strahlung = r.summen.direkt + r.summen.diffus;
        s.regionen += 1;
        s.flaeche += r.flaeche;
        s.sonneMin = sums.first ? r.summen.sonne : std::min(s.sonneMin, r.summen.sonne);
        s.sonneMax = sums.first ? r.summen.sonne : std::max(s.sonneMax, r.summen.sonne);
        s.strahlungMax = sums.first ? strahlung : std::max(s.strahlungMax, strahlung);
        sums.first = false;
        sums.weightedSonne += r.summen.sonne * r.flaeche;
        sums.weightedDirekt += r.summen.direkt * r.flaeche;
        sums.weightedDiffus += r.summen.diffus * r.flaeche;
        table.regions.push_back(std::move(r));
    }
    acedSSFree(ss);

    for (auto& [kennung, sums] : bySurface) {
        SurfaceRow& s = table.surfaces[sums.row];
        if (s.flaeche > 0.0) {
            s.sonneMittel = sums.weightedSonne / s.flaeche;
            s.direktMittel = sums.weightedDirekt / s.flaeche;
            s.diffusMittel = sums.weightedDiffus / s.flaeche;
            s.strahlungMittel = s.direktMittel + s.diffusMittel;
        }
        s.beurteilung = presentation::assessmentValue(s.strahlungMittel, table.maxima.maxSonne);
    }
    return !table.regions.empty();
}

}  // namespace heliaris::output
