#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "modeler.h"
#include "platform/cad/region/planar_region.h"

using AcDbVoidPtrArray = AcArray<void*>;

// A planar region: a plane and polygons with holes. Its body is the planar region engine's; a
// region read from a file whose modeler data is not a planar body with straight edges keeps
// that data unchanged instead (and has no body).
class AcDbRegion : public AcDbModelerEntity {
    CAD_DECLARE_MEMBERS(AcDbRegion)

  public:
    // Arcs and circles of the boundary become chords no farther than this from the arc (m).
    static constexpr double kArcChordTolerance = 0.001;

    AcDbRegion() = default;
    explicit AcDbRegion(cad::PlanarRegion body) : body_(std::move(body)) {}
    CAD_DEFINE_CLONE(AcDbRegion)

    // Regions from closed loops of curves (lines, arcs of polylines, circles, 2D and 3D
    // polylines): one region per outer loop, with the loops inside it as holes. The new regions
    // are the caller's (the host's form hands out pointers to delete or append).
    static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                              AcDbVoidPtrArray& regions);
    static Acad::ErrorStatus createFromCurves(const std::vector<const AcDbEntity*>& curves,
                                              std::vector<std::unique_ptr<AcDbRegion>>& regions);

    // No body at all (distinct from an empty body, which has no loops and area 0).
    bool isNull() const { return !body_.has_value(); }
    const cad::PlanarRegion* body() const { return body_ ? &*body_ : nullptr; }
    void setBody(cad::PlanarRegion body);

    Acad::ErrorStatus getArea(double& area) const;
    Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
    Acad::ErrorStatus getPlane(AcGePlane& plane) const;
    // This region becomes the result; the other is emptied. Regions in different planes give
    // eNonCoplanarGeometry and stay as they were.
    Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDbRegion* otherRegion);
    // The boundary as lines (new objects, the caller's).
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    Acad::ErrorStatus explode(std::vector<std::unique_ptr<AcDbEntity>>& entities) const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    std::optional<cad::PlanarRegion> body_;
};

// The host status of a region engine status.
Acad::ErrorStatus toErrorStatus(cad::RegionStatus status);
