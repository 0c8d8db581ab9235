#pragma once

#include <string>
#include <vector>

#include "heliaris/settings/settings.h"
#include "info_texts.h"
#include "platform/cad/api/arx.h"

// The analysis of one balanced surface: every balance region that carries its identifier,
// evaluated together.
namespace heliaris::presentation {

struct SurfaceAnalysis {
    std::vector<AcDbObjectId> regions;  // every region of the surface, in selection order
    double flaeche = 0.0;               // total area, m²
    double maxStrahlung = 0.0;          // greatest direct + diffuse of one region
    double maxDirekt = 0.0;             // that region's direct sum
    double maxDiffus = 0.0;             // that region's diffuse sum
    double maxSonne = 0.0;              // greatest sunshine of one region, hours
    double mittelStrahlung = 0.0;       // area-weighted mean of direct + diffuse
    double mittelSonne = 0.0;           // area-weighted mean sunshine
    AcGePoint3d referenz;               // of the last region read
    AcGeVector3d normal{0, 0, 1};       // of the first region
};

// The identifier of an entity: the text (1000) of its "QENT_Heliaris_Referenz" Xdata; empty
// without one.
std::string surfaceIdentifier(const AcDbEntity& entity);

// Finds every region of the drawing whose identifier equals `kennung` and sums its results;
// false when there is none. Drives the status-bar meter "Analysiere gewählte Fläche...".
bool analyseSurface(const std::string& kennung, SurfaceAnalysis& analysis);

// The dialog's texts for an analysis, with the weather of the balance and the greatest sunshine
// G and day count D of the maxima record.
SurfaceInfoTexts infoTexts(const std::string& kennung, const SurfaceAnalysis& analysis,
                           const WetterEinstellungen& wetter, double maxSonneG, int tageD);

// The assessment value of a surface: its mean irradiation per hour of the greatest sunshine G of
// the balance (the mean itself when G is 0).
double assessmentValue(double mittelStrahlung, double maxSonneG);

// Hours and minutes of decimal hours, "%i:%.2i" with truncated minutes.
std::string hoursAndMinutes(double hours);

}  // namespace heliaris::presentation
