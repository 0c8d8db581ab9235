/*
 * DrawingTest is a host session fixture that fills the working drawing and reads it back. Every
 * entity goes through add, which hands it to cShade::appendToDb on layer "0" by default and
 * expects a result of 1. The face and 3D polyline helpers only build the entity and pass it on.
 * regionArea and outlineOf open an object for reading, close it before returning, and yield -1 or
 * an empty array when it cannot be opened.
 */
#pragma once

#include <memory>
#include <string>

#include "../host/host_session.h"
#include "heliaris/geometry/shade.h"

// A host session with a new drawing, and helpers to put entities into it.
class DrawingTest : public HostSession {
  protected:
    AcDbObjectId add(std::unique_ptr<AcDbEntity> entity, const char* layer = "0") {
        AcDbObjectId id;
        // A result other than 1 fails the test, but the id is still returned so the caller can
        // carry on.
        EXPECT_EQ(heliaris::geometry::cShade::appendToDb(id, entity, layer, true), 1);
        return id;
    }
    AcDbObjectId addFace(AcGePoint3d a, AcGePoint3d b, AcGePoint3d c, AcGePoint3d d) {
        return add(std::make_unique<AcDbFace>(a, b, c, d));
    }
    AcDbObjectId add3dPolyline(const AcGePoint3dArray& points, bool closed) {
        return add(std::make_unique<AcDb3dPolyline>(points, closed));
    }
    AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }
    bool erased(AcDbObjectId id) { return id.isErased(); }
    double regionArea(AcDbObjectId id) {
        AcDbRegion* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk)
            return -1.0;
        double area = -1.0;
        r->getArea(area);
        r->close();
        return area;
    }
    // The world vertices of a polyline entity.
    AcGePoint3dArray outlineOf(AcDbObjectId id) {
        AcDbEntity* e = nullptr;
        AcGePoint3dArray points;
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
            return points;
        // Only 2D and lightweight polylines give points; any other entity gives an empty array.
        if (const auto* pl = AcDb2dPolyline::cast(e))
            points = pl->worldVertices();
        else if (const auto* lw = AcDbPolyline::cast(e))
            for (unsigned int i = 0; i < lw->numVerts(); ++i) {
                AcGePoint3d p;
                lw->getPointAt(i, p);
                points.append(p);
            }
        e->close();
        return points;
    }
};
