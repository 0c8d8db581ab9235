#pragma once

#include <cstddef>

#include "platform/cad/api/arx.h"

// Balance surfaces: planar closed outlines made from the user's entities, and the regions made
// from them.
namespace heliaris::geometry {

// Planarity limit of an outline: every vertex within this of the plane of its first three
// non-collinear vertices.
constexpr double kPlanarity = 0.001;

// Makes invisible closed outlines in model space from a closed polyline or a 3D face (vertices
// transformed by `m`, its translation only with applyTranslation) and appends their ids: one
// outline when the vertices lie in a plane, else one per triangle of its triangulation. Changes
// the current UCS (left at the plane of the last outline, or the world). Returns the length of
// the list.
int surfacesFromEntity(AcDbObjectIdArray& surfaces, AcDbObjectId entity, const AcGeMatrix3d& m,
                       bool applyTranslation);

// Deepest nesting of block references that is expanded.
constexpr std::size_t kMaxBlockNesting = 64;

// The outlines of the planar contents of a block reference, nested references included; every
// entity is placed by the composed transforms of all references above it. Prints
// "\nEs OpenObject Block" with the status when the reference or its block cannot be opened (the
// result is then 0). A reference to a block that is already being expanded (a block inserting
// itself, directly or through others) or one nested deeper than kMaxBlockNesting is passed over
// with a message naming the block. Returns the length of the list.
int surfacesFromBlock(AcDbObjectIdArray& surfaces, AcDbObjectId reference);
// The same below an enclosing transform (block coordinates of the enclosing level to world).
int surfacesFromBlock(AcDbObjectIdArray& surfaces, AcDbObjectId reference,
                      const AcGeMatrix3d& enclosing);

// Builds the region of an outline (opened for write by the caller) on the layer, visible or
// not, appends it to model space and erases the outline. Gives the region's cleaned normal and
// id; 1 on success, 0 (after "    pRegion    = 0\n") when no region could be made.
int regionFromSurface(AcDbEntity* outline, const char* layer, bool visible, AcGeVector3d& normal,
                      AcDbObjectId& regionId);

}  // namespace heliaris::geometry
