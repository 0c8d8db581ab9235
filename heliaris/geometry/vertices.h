#pragma once

#include <string>

#include "platform/cad/api/arx.h"

// Vertices of the entities that can be balance surfaces or cast shadows.
namespace heliaris::geometry {

// A point moved by the linear part of the matrix (rows 0 to 2, columns 0 to 2), plus its
// translation column when applyTranslation is set. The fourth row is never used.
AcGePoint3d applyTransform(const AcGeMatrix3d& m, bool applyTranslation, const AcGePoint3d& p);

// The vertices of a 3D, 2D or lightweight polyline (not closed ones skipped with closedOnly), of
// a 3D face (corners 0 to 3) or of a line (only without closedOnly), each transformed. Also gives
// the entity's colour index and layer. Returns the number of points; other kinds give 0.
int entityVertices(const AcDbEntity* entity, const AcGeMatrix3d& m, bool applyTranslation,
                   bool closedOnly, AcGePoint3dArray& points, int& colorIndex, std::string& layer);

}  // namespace heliaris::geometry
