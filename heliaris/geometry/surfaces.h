#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cad/api/arx.h"
#include "platform/cad/region/planar_region.h"

// Balance surfaces: planar closed outlines made from the user's entities, and the regions made
// from them.
namespace heliaris::geometry {

// Planarity limit of an outline: every vertex within this of the plane of its first three
// non-collinear vertices.
constexpr double kPlanarity = 0.001;

// Makes invisible closed outlines in model space from a closed polyline or a 3D face (vertices
// transformed by `m`, its translation only with applyTranslation) and appends their ids: one
// outline when the vertices lie in a plane, else one per triangle of its triangulation. Changes
// the current UCS (left at the plane of the last outline drawn). Returns the length of the list.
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

// The same outlines kept in memory instead of drawn: each a closed lightweight polyline in the
// coordinates of its own plane, as the polyline command draws it. The drawing, the UCS and the
// handles stay as they are.
std::vector<std::unique_ptr<AcDbPolyline>> outlinesOfEntity(AcDbObjectId entity,
                                                            const AcGeMatrix3d& m,
                                                            bool applyTranslation);
std::vector<std::unique_ptr<AcDbPolyline>> outlinesOfBlock(AcDbObjectId reference);

// The region of a surface and its cleaned normal.
struct SurfaceRegion {
    cad::PlanarRegion body;
    AcGeVector3d normal;
};
// The region of an outline made in memory (the outline may be in the drawing or not; it is not
// changed); none (after "    pRegion    = 0\n") when no region can be made.
std::optional<SurfaceRegion> regionOfOutline(const AcDbEntity& outline);

}  // namespace heliaris::geometry
