#pragma once

#include <string>

// The texts the surface information dialog shows for one surface, each in the format it is shown
// in (UTF-8). The report file takes them as they are.
namespace heliaris::presentation {

struct SurfaceInfoTexts {
    std::string kennung;        // the surface identifier
    std::string azimut;         // "%.2f" degrees
    std::string neigung;        // "%.2f" degrees
    std::string flaeche;        // "%.2f" m²
    std::string x, y, z;        // "%11.2f" each
    std::string truebung;       // "%.2f"
    std::string wolken;         // "%i/8"
    std::string wolkenHinweis;  // "(auch bei Sonnenbilanz)" or "(nicht bei Sonnenbilanz)"
    std::string maximum;        // "%8.2f" kWh/m²
    std::string direkt;         // "%8.2f"
    std::string diffus;         // "%8.2f"
    std::string mittel;         // "%8.2f", the area-weighted mean
    std::string sonne1;         // sunshine line 1 (empty for a snapshot)
    std::string sonne2;         // sunshine line 2
    std::string sonne3;         // sunshine line 3
    std::string sonneMittel;    // mean sunshine line
    std::string beurteilung;    // "%.2f"
};

}  // namespace heliaris::presentation
