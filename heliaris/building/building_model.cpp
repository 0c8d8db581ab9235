#include "building_model.h"

#include <cmath>
#include <numbers>

namespace heliaris::building {

bool isBuildable(const Gebaeude& g) {
    const bool finite = std::isfinite(g.laenge) && std::isfinite(g.breite) &&
                        std::isfinite(g.azimut) && std::isfinite(g.traufe) &&
                        std::isfinite(g.first) && std::isfinite(g.einfuegepunkt.x) &&
                        std::isfinite(g.einfuegepunkt.y) && std::isfinite(g.einfuegepunkt.z);
    return finite && g.breite > 0.0 && g.laenge > 0.0 && g.first > 0.0;
}

namespace {

AcGePoint3d raised(const AcGePoint3d& p, double h) {
    return AcGePoint3d(p.x, p.y, p.z + h);
}

Flaeche wand(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d,
             int flags) {
    return Flaeche{FlaechenArt::Wand, {a, b, c, d}, flags};
}

Flaeche dach(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
             const AcGePoint3d& d) {
    return Flaeche{FlaechenArt::Dach, {a, b, c, d}, 0};
}

}  // namespace

std::vector<Flaeche> gebaeudeFlaechen(const Gebaeude& g) {
    const double a = g.azimut * std::numbers::pi / 180.0;
    const AcGeVector3d l(std::sin(a), std::cos(a), 0.0);
    const AcGeVector3d w(std::cos(a), -std::sin(a), 0.0);

    const AcGePoint3d p0 = g.einfuegepunkt;
    const AcGePoint3d p1 = p0 + l * g.laenge;
    const AcGePoint3d p2 = p1 + w * g.breite;
    const AcGePoint3d p3 = p0 + w * g.breite;

    const bool sattel = g.dachform == Dachform::Satteldach;
    double hA = g.traufe;
    double hB = g.traufe;
    if (!sattel) {
        if (g.firstSeite == FirstSeite::Links)
            hA = g.first;
        else
            hB = g.first;
    }
    const AcGePoint3d p0a = raised(p0, hA), p1a = raised(p1, hA);
    const AcGePoint3d p2b = raised(p2, hB), p3b = raised(p3, hB);

    std::vector<Flaeche> faces;
    faces.push_back(wand(p0, p1, p1a, p0a, 0));
    if (sattel) {
        const AcGePoint3d r0 = raised(p0 + w * (g.breite / 2.0), g.first);
        const AcGePoint3d r1 = raised(p1 + w * (g.breite / 2.0), g.first);
        faces.push_back(wand(p2, p2b, p1a, p1, 2));
        faces.push_back(wand(p2b, r1, p1a, p1a, 8));
        faces.push_back(wand(p2, p2b, p3b, p3, 0));
        faces.push_back(wand(p3, p3b, p0a, p0, 2));
        faces.push_back(wand(p3b, r0, p0a, p0a, 8));
        faces.push_back(dach(p0a, p1a, r1, r0));
        faces.push_back(dach(p2b, p3b, r0, r1));
    } else {
        faces.push_back(wand(p2, p2b, p1a, p1, 0));
        faces.push_back(wand(p2, p2b, p3b, p3, 0));
        faces.push_back(wand(p3, p3b, p0a, p0, 0));
        faces.push_back(dach(p0a, p1a, p2b, p3b));
    }
    return faces;
}

}  // namespace heliaris::building
