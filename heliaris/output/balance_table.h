#pragma once

#include <string>
#include <vector>

#include "heliaris/presentation/display_values.h"
#include "heliaris/settings/settings.h"
#include "platform/cad/region/planar_region.h"

// A stored balance as tables: one row per balanced surface and one per balance region, with the
// settings and maxima of the run, as the export files and the report take them out.
namespace heliaris::output {

struct RegionRow {
    std::string kennung;                 // identifier of the surface the region belongs to
    std::string handle;                  // the region's own handle
    double flaeche = 0.0;                // m²
    presentation::SurfaceResult summen;  // the region's sums as it carries them
    double wert = 0.0;  // the value the display classes it by (stored balance kind)
    std::vector<cad::BoundaryLoop> umriss;  // world coordinates
};

struct SurfaceRow {
    std::string kennung;
    std::string layer;  // of the entity the surface came from; empty when it is gone
    int regionen = 0;
    double flaeche = 0.0;                                      // m²
    double azimut = 0.0;                                       // degrees, 0 south, 90 west
    double neigung = 0.0;                                      // degrees, 0 horizontal
    double sonneMittel = 0.0, sonneMin = 0.0, sonneMax = 0.0;  // hours, area-weighted mean
    double direktMittel = 0.0, diffusMittel = 0.0;             // kWh/m², area-weighted
    double strahlungMittel = 0.0, strahlungMax = 0.0;          // direct + diffuse, kWh/m²
    double beurteilung = 0.0;  // assessment value, as the surface information gives it
};

struct BalanceTable {
    ZeitEinstellungen zeit;
    OrtEinstellungen ort;
    WetterEinstellungen wetter;
    presentation::BalanceMaxima maxima;
    Bilanzart art = Sonnenbilanz;      // of the stored view
    std::vector<SurfaceRow> surfaces;  // in the order their first region was found
    std::vector<RegionRow> regions;    // in drawing order
};

// Reads the balance of the current drawing; false when the drawing holds no balance regions.
bool readBalanceTable(BalanceTable& table);

}  // namespace heliaris::output
