#include "heliaris/settings/settings.h"

#include <cmath>
#include <cstdio>

namespace heliaris {

namespace {

// The value as the user typed it into the INI file would show it ("nan", "inf", "1e+20").
std::string shown(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

bool within(double v, double limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

}  // namespace

std::string settingsFault(const OrtEinstellungen& ort, const WetterEinstellungen& wetter) {
    if (!within(ort.Laenge, 180.0))
        return "Ungültige Ortsdaten: Länge = " + shown(ort.Laenge) +
               "!\nDie Länge muss zwischen -180 und 180 Grad liegen.\nBitte den Ort neu wählen.";
    if (!within(ort.Breite, 90.0))
        return "Ungültige Ortsdaten: Breite = " + shown(ort.Breite) +
               "!\nDie Breite muss zwischen -90 und 90 Grad liegen.\nBitte den Ort neu wählen.";
    if (!std::isfinite(wetter.Truebungsfaktor))
        return "Ungültiger Trübungsfaktor: " + shown(wetter.Truebungsfaktor) +
               "!\nBitte die Trübung der Luft neu wählen.";
    return {};
}

const std::array<const char*, kZoneCount>& zoneNames() {
    static constexpr std::array<const char*, kZoneCount> names = {
        "PST",     "MSZ",   "CST",        "MST",    "Neufundl.", "GMT-3",  "GMT-2",  "GMT-1",
        "GMT/WET", "MEZ",   "EET",        "W-GUS",  "GMT+4",     "GMT+5",  "GMT+6",  "GMT+7",
        "Taiwan",  "Japan", "Queensland", "GMT+11", "GMT+12",    "GMT-11", "GMT-10", "Alaska"};
    return names;
}

std::optional<int> zoneOffsetHours(int zone, bool sommerzeit) {
    if (zone < 0 || zone >= kZoneCount)
        return std::nullopt;
    // 0 to 20 run from 8 hours behind to 12 hours ahead; the last three were added later
    // for the zones further west.
    int offset = zone - 8;
    if (zone == 21)
        offset = -11;
    else if (zone == 22)
        offset = -10;
    else if (zone == 23)
        offset = -9;
    return offset + (sommerzeit ? 1 : 0);
}

const std::array<TruebungsEintrag, kTruebungCount>& truebungsListe() {
    static constexpr std::array<TruebungsEintrag, kTruebungCount> list = {{
        {"Mittelwert (0.15)", 0.15},
        {"klare Luft im Winter (0.05)", 0.05},
        {"Landluft bei schönem Wetter (0.1)", 0.1},
        {"Stadtluft bei schönem Wetter (0.15)", 0.15},
        {"Luft bei starkem Dunstgehalt (0.2)", 0.2},
        {"sehr dustige Luft, schwüler Sommertag (0.25)", 0.25},
    }};
    return list;
}

const std::array<const char*, kWolkenCount>& wolkenListe() {
    static constexpr std::array<const char*, kWolkenCount> list = {"0/8 (wolkenlos)",
                                                                   "1/8 (fast wolkenlos)",
                                                                   "2/8 (sehr leicht bewölkt)",
                                                                   "3/8 (leicht bewölkt)",
                                                                   "4/8 (bewölkt)",
                                                                   "5/8 (stärker bewölkt)",
                                                                   "6/8 (stark bewölkt)",
                                                                   "7/8 (sehr stark bewölkt)",
                                                                   "8/8 (bedeckt)"};
    return list;
}

}  // namespace heliaris
