#pragma once

#include "platform/cad/api/arx.h"

// Small geometric operations shared by the surface conversion, the shadow casting and the
// shading search. Angles are radians unless a name says degrees.
namespace heliaris::geometry {

// Coordinate system codes of transPoint.
constexpr int kWorld = 0;
constexpr int kUcs = 1;

// True when p3 lies within 1e-5 of the line through p1 and p2. Two coincident points span no
// line: every third point then counts as collinear.
bool isCollinear(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

// The point converted from one system to another (kWorld, kUcs); coordinates below 1e-9 in
// magnitude become 0.
void transPoint(AcGePoint3d& out, int to, const AcGePoint3d& p, int from);

// Compass bearing of p2 - p1 in the XY plane: 0 north (+y), clockwise through east (+x), 0..2π.
double bearing(const AcGePoint3d& p1, const AcGePoint3d& p2);
// bearing(q, r) - bearing(q, p), brought into 0..2π.
double bearingDifference(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& r);

// A region normal with components below 1e-10 set to 0 and components above 0.9999999999 in
// magnitude set to ±1, keeping their sign.
AcGeVector3d cleanNormal(const AcGeVector3d& n);

struct Orientation {
    double azimuth = 0.0;  // degrees, 0 south, 90 west, 180 north, 270 east
    double tilt = 0.0;     // degrees, 0 horizontal, 90 vertical
};
// Orientation of a surface for reports, from its cleaned normal (not turned upward).
Orientation surfaceOrientation(const AcGeVector3d& normal);

// Tilt for the computation (radians) from a normal turned upward.
double computationTilt(const AcGeVector3d& upwardNormal);

}  // namespace heliaris::geometry
