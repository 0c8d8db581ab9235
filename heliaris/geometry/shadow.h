#pragma once

#include "caster_list.h"
#include "plane_line.h"
#include "platform/cad/api/arx.h"

// Shadow casting with entities of the drawing: every shadow outline, union and cut is a scratch
// entity. The balance steps use SurfaceShading (surface_shading.h) instead, which gives the
// same lit parts in memory.
namespace heliaris::geometry {

// The vertices moved along the sun vector onto the surface plane, in the current UCS (z = 0 when
// the UCS lies in the surface plane, as the caller arranges).
AcGePoint3dArray projectShadow(const AcGePoint3dArray& vertices, const cPlane& surfacePlane,
                               const AcGeVector3d& sun);

// The sunlit part of the surface region as a new region of the drawing: the shadows of the
// candidates (except the surface region itself and its source entity) are united, intersected
// with a copy of the surface and subtracted from another copy. With no shadow the result is a
// copy of the surface. Shadow regions go on `layer`, visible or not. Null id when the surface
// cannot be copied or nothing remains.
AcDbObjectId shadowOfCandidates(AcDbObjectId surfaceRegion, AcDbObjectId surfaceSource,
                                const cPlane& surfacePlane, const AcGeVector3d& sun,
                                const cShadowCasterList& candidates, const char* layer,
                                bool visible);

// A copy of an entity in model space (deep clone); null id on failure.
AcDbObjectId cloneEntity(AcDbObjectId id);

}  // namespace heliaris::geometry
