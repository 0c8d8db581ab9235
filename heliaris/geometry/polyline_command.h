#pragma once

#include "platform/cad/api/arx.h"

namespace heliaris::geometry {

// Draws a closed polyline through the points (current UCS) with the host's "_pline" command,
// CMDECHO at 0 meanwhile; makes it invisible unless `visible`. The id of the new polyline, or the
// null id when the command made none (fewer than two points, a rejected point).
AcDbObjectId createPolylineByCommand(const AcGePoint3dArray& points, bool visible);

// The last entity of the drawing; null when there is none.
AcDbObjectId lastEntity();

// Erases an entity; false when it cannot be opened for write.
bool eraseEntity(AcDbObjectId id);

}  // namespace heliaris::geometry
