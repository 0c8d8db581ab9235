#pragma once

#include "caster_list.h"
#include "platform/cad/api/arx.h"

// Which objects can shade a surface: collected once per run, split at each surface's plane,
// filtered by the sun view at each step.
namespace heliaris::geometry {

// Every entity of the drawing; a block reference contributes the outlines made from its block
// (surfacesFromBlock). Progress "Suche alle möglichen Schattenbildenende Flächen...".
AcDbObjectIdArray collectShadingCandidates();

// The vertices (closed polylines and 3D faces only) of every candidate, in order; a candidate
// without vertices stays with an empty list. Progress "Bereite Flächen für Suchfunktion vor...".
cShadowCasterList prepareSearch(const AcDbObjectIdArray& candidates);

// Splits every candidate that still exists at the surface plane, heights taken in the current
// UCS (its XY plane the surface, Z on the side of the upward normal): the part with z ≥ 0 goes
// to `front`, the part with z ≤ 0 to `back`, each as an invisible closed 3D polyline on layer
// "0". A candidate lying in the plane goes to neither.
void splitAtSurfacePlane(const cShadowCasterList& candidates, cShadowCasterList& front,
                         cShadowCasterList& back, const AcGePoint3d& planePoint,
                         const AcGeVector3d& normal);

// Appends to `target` (with a copy of its vertices) every record of `source` that still exists
// and whose box in the current UCS (the sun view) overlaps the surface's box. Progress "Suche
// alle schattenbildenden Elemente...".
void filterBySunView(cShadowCasterList& target, const cShadowCasterList& source,
                     const AcGePoint3d& minCorner, const AcGePoint3d& maxCorner);

// The corners of the points' box; both at the origin for an empty list.
void boundingBox(const AcGePoint3dArray& points, AcGePoint3d& minCorner, AcGePoint3d& maxCorner);
// True when the boxes overlap in x and y; boxes that only touch do not.
bool boxesOverlap(const AcGePoint3d& minA, const AcGePoint3d& maxA, const AcGePoint3d& minB,
                  const AcGePoint3d& maxB);

}  // namespace heliaris::geometry
