#pragma once

#include <string>

#include "heliaris/settings/settings.h"
#include "info_texts.h"

// The block the surface report file gets for one surface.
namespace heliaris::presentation {

// The whole block in UTF-8, lines ending in "\n", closed by 75 hyphens and an empty line. Dates
// and times come from the time record, the place from the location record.
std::string reportBlock(const SurfaceInfoTexts& info, const std::string& bemerkung,
                        const ZeitEinstellungen& zeit, const OrtEinstellungen& ort);

// A date or time number with "%i" and a leading "0" below 10.
std::string twoDigits(int value);

}  // namespace heliaris::presentation
