#pragma once

#include "colour_scale.h"
#include "display_values.h"
#include "heliaris/settings/ansicht.h"

// Showing a stored balance in the drawing.
namespace heliaris::presentation {

// Erases every hatch on the balance layer, every reference of the legend block and its
// definition, then regenerates the drawing.
void clearBalanceDisplay();

// The colour a region gets for its value in the range of the view, or nothing when the region
// is not shown: zeige alles by the colour scale, "ab Wert" the top class for v ≥ limit, "bis
// Wert" class 1 for v ≤ limit.
struct RegionLook {
    bool visible = true;
    int colour = ColourScale::kZeroColour;
};
RegionLook regionLook(const Ansicht& view, const ValueAndMaximum& value, const ColourScale& scale);

// Colours every balance region by its value class (hidden outside the range), with solid hatches
// for "Darstellung schraffiert"; the hatches of an earlier display and the legend go first.
// Gives the number of regions worked on.
int applyDisplay(const Ansicht& view, const BalanceMaxima& maxima);

}  // namespace heliaris::presentation
