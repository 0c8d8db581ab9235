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
    // Boolean results: vertices closer than this to the line through their neighbours are removed
    // (topology kept), so that repeated splitting along the same edges does not pile up vertices;
    // result polygons narrower than minWidth are dropped. 0 keeps results as computed.
    double simplify = 1e-10;
};

}  // namespace cad
