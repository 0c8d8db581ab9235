#pragma once

namespace cad {

// Tolerances of the region engine, in drawing units (metres).
struct RegionTolerance {
    // Two points closer than this are the same point (duplicate vertices, segment end matching).
    double equalPoint = 1e-9;
    // A point farther than this from a plane is not in it (loop planarity, coplanar operands).
    double planarity = 1e-6;
    // A loop whose mean width (2 * area / perimeter) is below this is a sliver.
    double minWidth = 1e-9;
};

}  // namespace cad
