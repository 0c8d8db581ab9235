#pragma once

#include <cstdint>

// How a balance was last displayed (Xrecord XREC_ANSICHT).
namespace heliaris {

enum Bilanzart : std::int16_t { Sonnenbilanz = 0, Strahlungsbilanz = 1 };
enum Anzeigebereich : std::int16_t { ZeigeAlles = 0, AbWert = 1, BisWert = 2 };
enum Darstellungsart : std::int16_t { Transparent = 0, Schattiert = 1, Schraffiert = 2 };

struct Ansicht {
    double Grenzwert = 0.0;  // limit of the "ab Wert" / "bis Wert" ranges, hours or kWh/m²
    Bilanzart bilanzart = Sonnenbilanz;
    Anzeigebereich anzeigebereich = ZeigeAlles;
    Darstellungsart darstellungsart = Schattiert;

    friend bool operator==(const Ansicht&, const Ansicht&) = default;
};

}  // namespace heliaris
