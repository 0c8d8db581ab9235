#pragma once

#include "platform/cad/ge/array.h"
#include "region_status.h"

namespace cad {

// Straight-line approximation of circular arcs for regions made from curves. The chord tolerance
// is the largest distance between the arc and its chords (the sagitta); the points lie on the arc.
// At least one chord per quarter turn; at most 4096 chords per arc.

// The arc from `start` about the axis through `center` along `normal`, turning by `sweep` radians
// (counter-clockwise seen from the normal, negative for clockwise). The result holds the start
// and end points. Empty when the input is degenerate (zero radius or normal, tolerance <= 0).
AcGePoint3dArray approximateArc(const AcGePoint3d& center, const AcGeVector3d& normal,
                                const AcGePoint3d& start, double sweep, double chordTol);

// The arc of a polyline segment from p0 to p1 with the given bulge (tan of a quarter of the
// included angle, positive counter-clockwise about `normal`). A bulge of 0 gives the two points.
AcGePoint3dArray approximateBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge,
                                  const AcGeVector3d& normal, double chordTol);

}  // namespace cad
