#pragma once

#include <array>

#include "platform/web/channel.h"

class AcDbDatabase;

namespace web {

// The red, green and blue of a host colour index 1 to 255 (the host's standard palette); white
// for any other index.
std::array<int, 3> paletteColour(int colourIndex);

// Model space as the page draws it, one item per visible entity whose layer is on and thawed:
//   {"h": handle, "kind": "face"|"region"|"hatch"|"line", "layer": name, "aci": colour index,
//    "rgb": "#rrggbb", "polys": [{"outer": [x,y,z,...], "holes": [[x,y,z,...], ...]}, ...]
//    (faces, regions, solid hatches), "lines": [x,y,z, x,y,z, ...] (segment ends),
//    "xdata": {application: [[group, value], ...]} (only numbers and texts)}
// Coordinates are world coordinates in drawing units, rounded to 0.1 mm.
Json exportDrawing(const AcDbDatabase& db);

}  // namespace web
