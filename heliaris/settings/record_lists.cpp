#include "heliaris/settings/record_lists.h"

#include <string>

#include "heliaris/settings/drawing_names.h"

namespace heliaris {

namespace {

// The first item of a group code with the value kind the layout gives it; null otherwise.
const resbuf* find(const resbuf* list, short code) {
    for (; list; list = list->rbnext)
        if (list->restype == code)
            return list;
    return nullptr;
}

void pick(const resbuf* list, short code, std::int16_t& out) {
    if (const resbuf* rb = find(list, code))
        out = rb->resval.rint;
}

void pick(const resbuf* list, short code, int& out) {
    if (const resbuf* rb = find(list, code))
        out = rb->resval.rint;
}

void pick(const resbuf* list, short code, bool& out) {
    if (const resbuf* rb = find(list, code))
        out = rb->resval.rint != 0;
}

void pick(const resbuf* list, short code, double& out) {
    if (const resbuf* rb = find(list, code))
        out = rb->resval.rreal;
}

void pick(const resbuf* list, short code, std::string& out) {
    if (const resbuf* rb = find(list, code); rb && rb->resval.rstring)
        out = rb->resval.rstring;
}

std::int16_t flag(bool on) {
    return on ? 1 : 0;
}

// int fields are stored truncated to 16 bits.
int int16(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::string recordKey(std::string_view recordName, bool temp) {
    std::string key = "XREC_";
    for (const char c : recordName)
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (temp)
        key += kTempSuffix;
    return key;
}

resbuf* zeitToList(const ZeitEinstellungen& z, bool temp) {
    using namespace zeit_codes;
    const std::string key = recordKey(kRecZeit, temp);
    return acutBuildList(
        1, key.c_str(), BeginnMonat, int(z.BeginnMonat), BeginnTag, int(z.BeginnTag), BeginnStunde,
        int(z.BeginnStunde), BeginnMinute, int(z.BeginnMinute), EndeMonat, int(z.EndeMonat),
        EndeTag, int(z.EndeTag), EndeStunde, int(z.EndeStunde), EndeMinute, int(z.EndeMinute),
        Tageszeitraum, int16(z.Tageszeitraum), Berechnungszeitraum, int16(z.Berechnungszeitraum),
        Intervall, int(z.Intervall), Zone, int(z.Zone), Sommerzeit, int(flag(z.Sommerzeit)),
        BerechnungGenau, int(flag(z.BerechnungGenau)), Restzeit, int(z.Restzeit), TageIntervall,
        int(z.TageIntervall), Bilanztoleranz, z.Bilanztoleranz, 0);
}

ZeitEinstellungen zeitFromList(const resbuf* list) {
    using namespace zeit_codes;
    ZeitEinstellungen z;
    pick(list, BeginnMonat, z.BeginnMonat);
    pick(list, BeginnTag, z.BeginnTag);
    pick(list, BeginnStunde, z.BeginnStunde);
    pick(list, BeginnMinute, z.BeginnMinute);
    pick(list, EndeMonat, z.EndeMonat);
    pick(list, EndeTag, z.EndeTag);
    pick(list, EndeStunde, z.EndeStunde);
    pick(list, EndeMinute, z.EndeMinute);
    pick(list, Tageszeitraum, z.Tageszeitraum);
    pick(list, Berechnungszeitraum, z.Berechnungszeitraum);
    pick(list, Intervall, z.Intervall);
    pick(list, Zone, z.Zone);
    pick(list, Sommerzeit, z.Sommerzeit);
    pick(list, BerechnungGenau, z.BerechnungGenau);
    pick(list, Restzeit, z.Restzeit);
    pick(list, TageIntervall, z.TageIntervall);
    pick(list, Bilanztoleranz, z.Bilanztoleranz);
    return z;
}

resbuf* ortToList(const OrtEinstellungen& o, bool temp) {
    const std::string key = recordKey(kRecOrt, temp);
    return acutBuildList(1, key.c_str(), 40, o.Laenge, 41, o.Breite, 1000, o.Ort.c_str(), 0);
}

OrtEinstellungen ortFromList(const resbuf* list) {
    OrtEinstellungen o;
    pick(list, 40, o.Laenge);
    pick(list, 41, o.Breite);
    pick(list, 1000, o.Ort);
    return o;
}

resbuf* wetterToList(const WetterEinstellungen& w, bool temp) {
    const std::string key = recordKey(kRecEinstellungen, temp);
    return acutBuildList(1, key.c_str(), 59, w.Truebungsfaktor, 60, int(w.PosTF), 61,
                         int16(w.Wolken), 62, int(flag(w.WolkenBeiSonne)), 0);
}

WetterEinstellungen wetterFromList(const resbuf* list) {
    WetterEinstellungen w;
    pick(list, 59, w.Truebungsfaktor);
    pick(list, 60, w.PosTF);
    pick(list, 61, w.Wolken);
    pick(list, 62, w.WolkenBeiSonne);
    return w;
}

resbuf* maxwerteToList(const BilanzMaxwerte& m) {
    const std::string key = recordKey(kRecMaxwerte);
    return acutBuildList(1, key.c_str(), 38, m.Sonne, 39, m.Direkt, 40, m.Diffus, 61, int(m.Tage),
                         0);
}

BilanzMaxwerte maxwerteFromList(const resbuf* list) {
    BilanzMaxwerte m;
    pick(list, 38, m.Sonne);
    pick(list, 39, m.Direkt);
    pick(list, 40, m.Diffus);
    pick(list, 61, m.Tage);
    return m;
}

resbuf* ansichtToList(const Ansicht& a) {
    const std::string key = recordKey(kRecAnsicht);
    return acutBuildList(1, key.c_str(), 40, a.Grenzwert, 74, int(a.bilanzart), 75,
                         int(a.anzeigebereich), 76, int(a.darstellungsart), 0);
}

Ansicht ansichtFromList(const resbuf* list) {
    Ansicht a;
    std::int16_t v = a.bilanzart;
    pick(list, 40, a.Grenzwert);
    pick(list, 74, v);
    a.bilanzart = static_cast<Bilanzart>(v);
    v = a.anzeigebereich;
    pick(list, 75, v);
    a.anzeigebereich = static_cast<Anzeigebereich>(v);
    v = a.darstellungsart;
    pick(list, 76, v);
    a.darstellungsart = static_cast<Darstellungsart>(v);
    return a;
}

}  // namespace heliaris
