#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cad/api/arx.h"

// The 3D faces of a block (model space or a block definition) as plain values for checks.
namespace buildingtest {

struct FaceSeen {
    std::string layer;
    int colour = 0;
    int flags = 0;
    std::array<AcGePoint3d, 4> corners;
};

inline std::vector<FaceSeen> facesIn(const AcDbDatabase& db, const AcDbBlockTableRecord& block) {
    std::vector<FaceSeen> faces;
    for (const AcDbObjectId& id : block.entityIds()) {
        const auto* face = AcDbFace::cast(db.objectAt(id));
        if (!face)
            continue;
        FaceSeen f;
        f.layer = face->layer();
        f.colour = face->colorIndex();
        f.flags = face->invisibleEdgeFlags();
        for (int i = 0; i < 4; ++i)
            face->getVertexAt(i, f.corners[static_cast<std::size_t>(i)]);
        faces.push_back(f);
    }
    return faces;
}

inline ::testing::AssertionResult samePoint(const AcGePoint3d& a, const AcGePoint3d& b) {
    if (a.distanceTo(b) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace buildingtest
