#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/cad/api/arx.h"

// Ear cutting of outlines that are not planar, so that each triangle can become a surface.
namespace heliaris::geometry {

// A triangle as 1-based indices into the outline's vertex list.
using Triangle = std::array<int, 3>;

// The number of distinct points in which the segment p1-p2 meets a polyline, from the points the
// host reported: with more than two, p1 and p2 count once each in all, every other point once.
int countDistinctCrossings(const AcGePoint3dArray& points, const AcGePoint3d& p1,
                           const AcGePoint3d& p2);

// Crossings of the segment p1-p2 with a polyline of the drawing: a line is appended to model
// space for the host's intersection, then erased. "\nKeine Schnittpunkte erzeugt!" when the host
// cannot intersect them.
int countIntersections(const AcGePoint3d& p1, const AcGePoint3d& p2, AcDbObjectId polyline);

// Triangulates an outline of any number of 3D vertices (the last not repeating the first). It is
// projected into the plane of its first three non-collinear vertices or onto the world XY plane,
// whichever does not cross itself (else the larger); the triangles index the given points.
// Prints "\nObjekt war Gerade!\n" and fails for an outline that is a straight line. The
// crossing tests use temporary entities in the drawing, which are erased again.
bool triangulateOutline(const AcGePoint3dArray& points, std::vector<Triangle>& triangles);

// The same without touching the drawing (crossings through entities that are not in it), and
// without messages; for shading objects prepared in memory.
bool triangulateOutlineInMemory(const AcGePoint3dArray& points, std::vector<Triangle>& triangles);

}  // namespace heliaris::geometry
