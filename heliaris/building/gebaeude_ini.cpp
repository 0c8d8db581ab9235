#include "gebaeude_ini.h"

namespace heliaris::building {

GebaeudeWerte readGebaeudeWerte(const IniFile& ini, const GebaeudeWerte& bisher) {
    const char* s = kGebaeudeSection;
    GebaeudeWerte w = bisher;
    Gebaeude& g = w.gebaeude;
    g.laenge = ini.ReadDouble(s, "Laenge");
    g.breite = ini.ReadDouble(s, "Breite");
    g.azimut = ini.ReadDouble(s, "Azimut");
    g.dachform = ini.ReadInt(s, "Dachform") == 0 ? Dachform::Pultdach : Dachform::Satteldach;
    g.traufe = ini.ReadDouble(s, "Trauf");
    g.first = ini.ReadDouble(s, "First");
    g.einfuegepunkt =
        AcGePoint3d(ini.ReadDouble(s, "X"), ini.ReadDouble(s, "Y"), ini.ReadDouble(s, "Z"));
    w.alsBlock = ini.ReadInt(s, "alsBlock") != 0;
    return w;
}

void writeGebaeudeWerte(IniFile& ini, const GebaeudeWerte& w) {
    const char* s = kGebaeudeSection;
    const Gebaeude& g = w.gebaeude;
    ini.WriteDouble(s, "Laenge", g.laenge);
    ini.WriteDouble(s, "Breite", g.breite);
    ini.WriteDouble(s, "Azimut", g.azimut);
    ini.WriteInt(s, "Dachform", g.dachform == Dachform::Satteldach ? 1 : 0);
    ini.WriteDouble(s, "Trauf", g.traufe);
    ini.WriteDouble(s, "First", g.first);
    ini.WriteDouble(s, "X", g.einfuegepunkt.x);
    ini.WriteDouble(s, "Y", g.einfuegepunkt.y);
    ini.WriteDouble(s, "Z", g.einfuegepunkt.z);
    ini.WriteInt(s, "alsBlock", w.alsBlock ? 1 : 0);
}

}  // namespace heliaris::building
