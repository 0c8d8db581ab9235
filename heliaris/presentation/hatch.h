#pragma once

#include "platform/cad/api/arx.h"

// Hatching an entity through the host's hatch command.
namespace heliaris::presentation {

// Hatches the entity (a region: its outline and holes) with the pattern ("SOLID", or any other
// pattern with scale and angle), gives the hatch the colour index and puts it on the layer. True
// and the hatch's id when the host made it; a refused command leaves nothing and gives false.
bool hatchSolid(AcDbObjectId& hatchId, AcDbObjectId entity, int colorIndex, double scale,
                double angle, const char* pattern, const char* layer);

}  // namespace heliaris::presentation
