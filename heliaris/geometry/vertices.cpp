#include "vertices.h"

namespace heliaris::geometry {

AcGePoint3d applyTransform(const AcGeMatrix3d& m, bool applyTranslation, const AcGePoint3d& p) {
    AcGePoint3d out;
    for (int row = 0; row < 3; ++row) {
        double v = m(row, 0) * p.x + m(row, 1) * p.y + m(row, 2) * p.z;
        if (applyTranslation)
            v += m(row, 3);
        out[row] = v;
    }
    return out;
}

int entityVertices(const AcDbEntity* entity, const AcGeMatrix3d& m, bool applyTranslation,
                   bool closedOnly, AcGePoint3dArray& points, int& colorIndex, std::string& layer) {
    points.removeAll();
    if (!entity)
        return 0;
    colorIndex = entity->colorIndex();
    layer = entity->layer();
    AcGePoint3dArray raw(8);
    if (const auto* pl = AcDb3dPolyline::cast(entity)) {
        if (!closedOnly || pl->isClosed())
            raw = pl->worldVertices();
    } else if (const auto* pl2 = AcDb2dPolyline::cast(entity)) {
        if (!closedOnly || pl2->isClosed())
            raw = pl2->worldVertices();
    } else if (const auto* lw = AcDbPolyline::cast(entity)) {
        if (!closedOnly || lw->isClosed()) {
            for (unsigned int i = 0; i < lw->numVerts(); ++i) {
                AcGePoint3d p;
                lw->getPointAt(i, p);
                raw.append(p);
            }
        }
    } else if (const auto* face = AcDbFace::cast(entity)) {
        for (int i = 0; i < 4; ++i) {
            AcGePoint3d p;
            face->getVertexAt(i, p);
            raw.append(p);
        }
    } else if (const auto* line = AcDbLine::cast(entity)) {
        if (!closedOnly) {
            raw.append(line->startPoint());
            raw.append(line->endPoint());
        }
    }
    for (const AcGePoint3d& p : raw)
        points.append(applyTransform(m, applyTranslation, p));
    return points.length();
}

}  // namespace heliaris::geometry
