#pragma once

#include <string_view>

#include "heliaris/settings/ansicht.h"
#include "heliaris/settings/settings.h"
#include "platform/cad/api/resbuf.h"

// The settings groups as the value lists of their Xrecords: the first item is group 1 with the
// record's own key, then the values in the layout's order. Reading picks the items it knows by
// group code and ignores the rest and their order; an item that is missing (or of another type)
// keeps the group's default. Lists built here belong to the caller (acutRelRb).
namespace heliaris {

// Group codes of XREC_ZEIT.
namespace zeit_codes {
inline constexpr short BeginnMonat = 62, BeginnTag = 63, BeginnStunde = 64, BeginnMinute = 65,
                       EndeMonat = 66, EndeTag = 67, EndeStunde = 68, EndeMinute = 69,
                       Tageszeitraum = 70, Berechnungszeitraum = 71, Intervall = 72, Zone = 73,
                       Sommerzeit = 74, BerechnungGenau = 75, Restzeit = 76, TageIntervall = 77,
                       Bilanztoleranz = 40;
}

// The key of a record: "XREC_" + the name in upper case, + "_TEMP" for the provisional form.
std::string recordKey(std::string_view recordName, bool temp = false);

resbuf* zeitToList(const ZeitEinstellungen& zeit, bool temp = false);
ZeitEinstellungen zeitFromList(const resbuf* list);

resbuf* ortToList(const OrtEinstellungen& ort, bool temp = false);
OrtEinstellungen ortFromList(const resbuf* list);

resbuf* wetterToList(const WetterEinstellungen& wetter, bool temp = false);
WetterEinstellungen wetterFromList(const resbuf* list);

resbuf* maxwerteToList(const BilanzMaxwerte& max);
BilanzMaxwerte maxwerteFromList(const resbuf* list);

resbuf* ansichtToList(const Ansicht& ansicht);
Ansicht ansichtFromList(const resbuf* list);

}  // namespace heliaris
