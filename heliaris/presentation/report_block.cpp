#include "report_block.h"

#include <cmath>
#include <cstdio>
#include "platform/text/printf_text.h"

namespace heliaris::presentation {

namespace {

std::string placeLine(const OrtEinstellungen& ort) {
    std::string line =
        ort.Laenge > 0.0
            ? text::printfText("%s (Länge = %8.4f ö.L.", ort.Ort.c_str(), ort.Laenge)
            : text::printfText("%s (Länge = %8.4f w.L.", ort.Ort.c_str(), std::fabs(ort.Laenge));
    line += ort.Breite > 0.0
                ? text::printfText(", Breite = %7.4f n.B.)\n\n", ort.Breite)
                : text::printfText(", Breite = %8.4f s.B.)\n\n", std::fabs(ort.Breite));
    return line;
}

}  // namespace

std::string twoDigits(int value) {
    const std::string text = std::to_string(value);
    return value < 10 && value >= 0 ? "0" + text : text;
}

std::string reportBlock(const SurfaceInfoTexts& info, const std::string& bemerkung,
                        const ZeitEinstellungen& zeit, const OrtEinstellungen& ort) {
    std::string out;
    out += "Heliaris: Bilanzierungsangaben von Flächen\n\n";
    out += "Flächenkennung: " + info.kennung + "\n\n";
    out += "Bemerkungen zur Fläche:\n";
    out += bemerkung + "\n\n";
    out += "Berechnungsgrundlagen:\n";
    out += "    Berechnungsbeginn: " + twoDigits(zeit.BeginnTag) + "." +
           twoDigits(zeit.BeginnMonat) + "." + " um " + twoDigits(zeit.BeginnStunde) + ":" +
           twoDigits(zeit.BeginnMinute) + "\n";
    out += "     Berechnungsende: " + twoDigits(zeit.EndeTag) + "." + twoDigits(zeit.EndeMonat) +
           "." + " um " + twoDigits(zeit.EndeStunde) + ":" + twoDigits(zeit.EndeMinute) + "\n";
    out += text::printfText(
        "    Berechnungsintervall = %i Minuten      Tagesintervall = %i Tag(e)\n\n",
        static_cast<int>(zeit.Intervall), static_cast<int>(zeit.TageIntervall));
    out += "Wetterdaten:  Lufttrübung = " + info.truebung + "     Bewölkungsgrad = " + info.wolken +
           "\n\n";
    out += "Geographische Angaben:\n";
    out += placeLine(ort);
    out += "Geometrische Angaben (aus der Zeichnung):\n";
    out += "    Lage: X = " + info.x + "m       Azimut  = " + info.azimut + "°\n";
    out += "          Y = " + info.y + "m       Neigung = " + info.neigung + "°\n";
    out += "          Z = " + info.z + "m       Fläche  = " + info.flaeche + "m²\n\n";
    out += "Strahlungsbilanz:\n";
    out += "    Größter aufgetretener Wert = " + info.maximum + "kWh/m²\n";
    out += "         davon Direktstrahlung = " + info.direkt + "kWh/m²\n";
    out += "               Diffusstrahlung = " + info.diffus + "kWh/m²\n\n";
    out += "     Mittelerer Strahlungswert = " + info.mittel + "kWh/m²\n\n";
    out += "Sonnenbilanz:\n";
    if (!info.sonne1.empty()) {
        out += "    " + info.sonne1 + " " + info.sonne3 + " " + info.sonne2 + "\n\n";
        out += "    " + info.sonneMittel + "\n\n";
    } else {
        out += "    " + info.sonne3 + " (" + info.sonne2 + ")\n\n";
    }
    out += "Beurteilung der Fläche:\n";
    out += "    Beurteilungswert = " + info.beurteilung + "\n\n";
    out += std::string(75, '-') + "\n\n";
    return out;
}

}  // namespace heliaris::presentation
