#pragma once

// Deleting and hiding a balance as a whole.
namespace heliaris::presentation {

// Asks "Soll die vorhandene Bilanz wirklich gelöscht werden?"; with "Ja" erases the balance
// regions, the legend and XREC_MAXWERTE (the other records stay) and hides what is left. A
// drawing without balance regions gives true when `silent`, else "Zeichnung ist nicht
// bilanziert!" and false. False when the person said "Nein".
bool deleteBalance(bool silent);

// Prints "\nHeliaris: blende bilanzierte Flächen aus\n", erases hatches and legend and makes
// every balance region invisible. Always true.
bool hideBalance();

}  // namespace heliaris::presentation
