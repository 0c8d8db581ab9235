#pragma once

#include "building_model.h"
#include "heliaris/settings/ini_file.h"

// The building dialog's values in the section "Gebaeude" of the program INI file.
namespace heliaris::building {

inline constexpr const char* kGebaeudeSection = "Gebaeude";

struct GebaeudeWerte {
    Gebaeude gebaeude;
    bool alsBlock = true;
};

// The ten keys; a missing key reads as 0 (so a missing "Dachform" is a Pultdach). The ridge side
// is not stored: it is taken from `bisher`.
GebaeudeWerte readGebaeudeWerte(const IniFile& ini, const GebaeudeWerte& bisher);
void writeGebaeudeWerte(IniFile& ini, const GebaeudeWerte& werte);

}  // namespace heliaris::building
