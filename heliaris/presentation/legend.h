#pragma once

// The legend command's work: the block "Heliaris-Legende" in the plane of the current view,
// inserted where the user picks. One legend per drawing.
namespace heliaris::presentation {

// Builds the legend block of the current drawing from its records and inserts it; false (after
// "Keine Bilanz in dieser Zeichnung vorhanden!") when the drawing has no balance or no stored
// view.
bool insertLegend();

}  // namespace heliaris::presentation
