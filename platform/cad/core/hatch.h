#pragma once

#include <string>
#include <vector>

#include "entity.h"
#include "polyline.h"
#include "region.h"

// A hatch: a fill pattern or solid fill inside boundary loops, in its object coordinate system.
class AcDbHatch : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbHatch)

  public:
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchLoopType {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 16
    };

    // One boundary loop. A polyline loop keeps its vertices and bulges; a loop of edges (lines,
    // arcs, ellipses, splines) keeps its edge data as read.
    struct Loop {
        int type = kExternal | kPolyline;
        std::vector<AcGePoint2d> vertices;
        std::vector<double> bulges;  // empty or one per vertex
        bool closed = true;
        cad::TypedValueList edgeData;
        std::vector<AcDbObjectId> sources;
        friend bool operator==(const Loop&, const Loop&) = default;
    };

    AcDbHatch() = default;
    CAD_DEFINE_CLONE(AcDbHatch)

    Acad::ErrorStatus setPattern(HatchPatternType type, const std::string& name);
    const std::string& patternName() const { return pattern_; }
    HatchPatternType patternType() const { return patternType_; }
    bool isSolidFill() const { return pattern_ == "SOLID"; }
    double patternScale() const { return scale_; }
    Acad::ErrorStatus setPatternScale(double s);
    // Pattern angle, radians.
    double patternAngle() const { return angle_; }
    Acad::ErrorStatus setPatternAngle(double a) { return angle_ = a, Acad::eOk; }
    bool associative() const { return associative_; }
    Acad::ErrorStatus setAssociative(bool on) { return associative_ = on, Acad::eOk; }
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    double elevation() const { return elevation_; }
    Acad::ErrorStatus setElevation(double e) { return elevation_ = e, Acad::eOk; }
    int hatchStyle() const { return style_; }
    void setHatchStyle(int s) { style_ = s; }

    // Definition lines of a non-solid pattern (group 78 and what follows), as read or made.
    const cad::TypedValueList& patternDefinition() const { return patternLines_; }
    void setPatternDefinition(cad::TypedValueList lines) { patternLines_ = std::move(lines); }
    const std::vector<AcGePoint2d>& seedPoints() const { return seeds_; }
    void setSeedPoints(std::vector<AcGePoint2d> seeds) { seeds_ = std::move(seeds); }

    int numLoops() const { return static_cast<int>(loops_.size()); }
    const std::vector<Loop>& loops() const { return loops_; }
    std::vector<Loop>& loops() { return loops_; }
    // A loop from world points that lie in the hatch plane.
    Acad::ErrorStatus appendLoop(int type, const AcGePoint3dArray& worldPoints);
    void appendLoop(Loop loop) { loops_.push_back(std::move(loop)); }
    // Loops from a region's boundary (outer loops and holes) or a closed lightweight polyline
    // (with its arcs); the hatch takes the plane of the first boundary it gets.
    Acad::ErrorStatus appendLoopsFrom(const AcDbRegion& region);
    Acad::ErrorStatus appendLoopFrom(const AcDbPolyline& polyline);
    // Object coordinates (with the elevation) to world.
    AcGeMatrix3d ocsToWorld() const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    std::string pattern_ = "SOLID";
    HatchPatternType patternType_ = kPreDefined;
    double scale_ = 1.0;
    double angle_ = 0.0;
    bool associative_ = false;
    AcGeVector3d normal_{0, 0, 1};
    double elevation_ = 0.0;
    int style_ = 0;
    std::vector<Loop> loops_;
    cad::TypedValueList patternLines_;
    std::vector<AcGePoint2d> seeds_;
};
