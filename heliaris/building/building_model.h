#pragma once

#include <array>
#include <vector>

#include "platform/cad/api/arx.h"

// The simple house model: a rectangular floor plan of length and width turned by an azimuth,
// walls up to the eaves and a gable (Satteldach) or mono-pitch (Pultdach) roof, as 3D faces.
namespace heliaris::building {

enum class Dachform { Pultdach = 0, Satteldach = 1 };

// Which long side carries the ridge of a mono-pitch roof, seen from P0 along the length.
enum class FirstSeite { Rechts, Links };

struct Gebaeude {
    double laenge = 0.0;  // L, m
    double breite = 0.0;  // B, m
    double azimut = 0.0;  // a, degrees clockwise from +Y
    Dachform dachform = Dachform::Satteldach;
    FirstSeite firstSeite = FirstSeite::Rechts;
    double traufe = 0.0;        // T, eaves height above Z
    double first = 0.0;         // F, ridge height above Z
    AcGePoint3d einfuegepunkt;  // P0, the lower left corner
};

enum class FlaechenArt { Wand, Dach };

struct Flaeche {
    FlaechenArt art = FlaechenArt::Wand;
    std::array<AcGePoint3d, 4> ecken;  // groups 10, 11, 12, 13
    int kantenFlags = 0;               // group 70: edges not shown
};

inline constexpr const char* kDachLayer = "Dach Heliaris-Geb";
inline constexpr const char* kWandLayer = "Wand Heliaris-Geb";
inline constexpr int kDachFarbe = 1;
inline constexpr int kWandFarbe = 2;

inline const char* layerOf(FlaechenArt art) {
    return art == FlaechenArt::Dach ? kDachLayer : kWandLayer;
}
inline int colourOf(FlaechenArt art) {
    return art == FlaechenArt::Dach ? kDachFarbe : kWandFarbe;
}

// Whether a house can be made of the values: length, width and ridge height above zero (and all
// values finite). The eaves height plays no part.
bool isBuildable(const Gebaeude& g);

// The faces in creation order, corners in world coordinates: eight for a Satteldach (four walls,
// the gable walls split into rectangle and triangle, two roof planes), five for a Pultdach. No
// floor face.
std::vector<Flaeche> gebaeudeFlaechen(const Gebaeude& g);

}  // namespace heliaris::building
