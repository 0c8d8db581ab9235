#include "protocol_text.h"

#include <cstdarg>
#include <cstdio>
#include "platform/text/printf_text.h"

namespace heliaris::balance {

namespace {

// "0%i" below 10, "%i" otherwise, with a suffix.
std::string twoDigits(int value, const char* suffix = "") {
    return text::printfText(value < 10 ? "0%i%s" : "%i%s", value, suffix);
}

void splitHours(double hours, int& h, int& m) {
    h = static_cast<int>(hours);
    m = static_cast<int>((hours - h) * 60.0);
}

const char* kLine76 =
    "----------------------------------------------------------------------------\n\n";

}  // namespace

std::string timeStamp(const std::tm& now) {
    return text::printfText(" %i", now.tm_year + 1900) + twoDigits(now.tm_mon + 1) +
           twoDigits(now.tm_mday) + "-" + twoDigits(now.tm_hour) + twoDigits(now.tm_min) +
           twoDigits(now.tm_sec);
}

std::string runTimeText(long long seconds) {
    if (seconds < 0)
        seconds = 0;
    const long long days = seconds / 86400;
    const int rest = static_cast<int>(seconds % 86400);
    std::string text =
        days > 0 ? text::printfText("%i Tag(e) ", static_cast<int>(days)) : std::string();
    text += twoDigits(rest / 3600);
    text += text::printfText((rest / 60) % 60 < 10 ? ":0%i" : ":%i", (rest / 60) % 60);
    text += text::printfText(rest % 60 < 10 ? ":0%i" : ":%i", rest % 60);
    return text + "[hh:mm:ss]";
}

std::string hoursText(double hours) {
    int h = 0, m = 0;
    splitHours(hours, h, m);
    return text::printfText("%i:%.2i", h, m);
}

std::string protocolHead(const ZeitEinstellungen& z, const OrtEinstellungen& ort,
                         const WetterEinstellungen& w) {
    std::string t = "   Heliaras - Protokollierung der Berechnung\n";
    t += "   =========================================\n\n";
    t += "Berechnungsgrundlagen:\n";
    t += "    Berechnungsbeginn: " + twoDigits(z.BeginnTag, ".") + twoDigits(z.BeginnMonat, ".") +
         " um " + twoDigits(z.BeginnStunde, ":") + twoDigits(z.BeginnMinute) + "\n";
    t += "    Berechnungsende:   " + twoDigits(z.EndeTag, ".") + twoDigits(z.EndeMonat, ".") +
         " um " + twoDigits(z.EndeStunde, ":") + twoDigits(z.EndeMinute) + "\n";
    t += text::printfText("    Berechnungsintervall = %i Minuten     Tagesintervall = %i Tag(e)\n",
                          static_cast<int>(z.Intervall), static_cast<int>(z.TageIntervall));
    t += text::printfText("    Bilanztoleranz = %.2f %%\n\n", z.Bilanztoleranz);
    t += "Geographische Angaben:\n";
    if (ort.Laenge > 0)
        t += text::printfText("%s (Länge = %8.4f ö.L.", ort.Ort.c_str(), ort.Laenge);
    else
        t += text::printfText("%s (Länge = %8.4f w.L.", ort.Ort.c_str(), -ort.Laenge + 0.0);
    if (ort.Breite > 0)
        t += text::printfText(", Breite = %7.4f n.B.)\n\n", ort.Breite);
    else
        t += text::printfText(", Breite = %8.4f s.B.)\n\n", -ort.Breite + 0.0);
    t += "Wetterdaten:\n";
    t += text::printfText("Lufttrübung = %.2f     Bewölkungsgrad = %.0f/8\n", w.Truebungsfaktor,
                          static_cast<double>(w.Wolken));
    t += w.WolkenBeiSonne
             ? "Vorhandene Bewölkung wird bei Sonnenbilanz berücksichtigt!\n\n"
             : "Keine Berücksichtigung vorhandener Bewölkung bei der Sonnenbilanz!\n\n";
    t += kLine76;
    t += "Auflistung der einzeln betrachteten Flächen:\n";
    t += "============================================\n\n";
    return t;
}

std::string protocolSurface(const SurfaceReport& r) {
    std::string t =
        text::printfText("Flächenkennung: %s     lfde Nr.= %i\n\n", r.handle.c_str(), r.number);
    t += "Geometrische Angaben (aus der Zeichnung):\n";
    t += text::printfText("    Lage: X = %10.2f m       Azimut  = %6.2f °\n", r.position.x,
                          r.azimuth);
    t += text::printfText("          Y = %10.2f m       Neigung = %6.2f °\n", r.position.y, r.tilt);
    t += text::printfText("          Z = %10.2f m       Fläche  = %.2f m²\n\n", r.position.z,
                          r.area);
    t += "Strahlungsbilanz:\n";
    t += text::printfText("    Größter aufgetretener Wert = %.3f kWh/m²\n", r.maxEnergy);
    t += text::printfText("         davon Direktstrahlung = %.3f kWh/m²\n", r.maxDirect);
    t += text::printfText("               Diffusstrahlung = %.3f kWh/m²\n\n", r.maxDiffuse);
    t += text::printfText("     Mittelerer Strahlungswert = %.3f kWh/m²\n\n", r.meanEnergy);
    t += "Sonnenbilanz:\n";
    if (r.snapshot) {
        t += "    Momentaufnahme.\n\n";
    } else {
        t += "    Maximal " + hoursText(r.maxSunshine) + " h";
        t += " von " + hoursText(r.runMaxSunshine) +
             text::printfText(" h Sonne auf dieser Fläche an %i Tag(en).\n\n", r.days);
        t += "    ==> Mittelwert: " + hoursText(r.meanSunshine) + " h\n\n";
    }
    t += "Beurteilung der Fläche:\n";
    t += text::printfText("    Beurteilungswert = %.2f\n\n",
                          r.maxSunshine > 0 ? r.meanEnergy / r.maxSunshine : r.meanEnergy);
    t += kLine76;
    return t;
}

std::string protocolClosing(double maxEnergy, double maxSunshine, const std::string& runTime) {
    std::string t = "Maximalwerte der Bilanzen:\n";
    t += "==========================\n\n";
    if (maxSunshine > 0)
        t += text::printfText("Größter Energiewert: %.3f kWh/m² bei ", maxEnergy) +
             hoursText(maxSunshine) + " h Sonne.\n\n";
    else
        t +=
            text::printfText("Größter Energiewert: %.3f kWh/m² bei Momentaufnahme.\n\n", maxEnergy);
    t += "Berechnungsdauer: " + runTime + "\n\n";
    t += "============================================================================\n\n";
    return t;
}

}  // namespace heliaris::balance
