#pragma once

#include "entity.h"

// Base of the curve entities (lines, circles, polylines).
class AcDbCurve : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbCurve)

  public:
    virtual bool isClosed() const { return false; }

  protected:
    AcDbCurve() = default;
    AcDbCurve(const AcDbCurve&) = default;
};

class AcDbLine : public AcDbCurve {
    CAD_DECLARE_MEMBERS(AcDbLine)

  public:
    AcDbLine() = default;
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : start_(start), end_(end) {}
    CAD_DEFINE_CLONE(AcDbLine)

    AcGePoint3d startPoint() const { return start_; }
    AcGePoint3d endPoint() const { return end_; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& p) { return start_ = p, Acad::eOk; }
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& p) { return end_ = p, Acad::eOk; }
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& n) { normal_ = n; }
    double thickness() const { return thickness_; }
    void setThickness(double t) { thickness_ = t; }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    AcGePoint3d start_, end_;
    AcGeVector3d normal_{0, 0, 1};
    double thickness_ = 0.0;
};

class AcDbCircle : public AcDbCurve {
    CAD_DECLARE_MEMBERS(AcDbCircle)

  public:
    AcDbCircle() = default;
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : center_(center), normal_(normal.normal()), radius_(radius) {}
    CAD_DEFINE_CLONE(AcDbCircle)

    bool isClosed() const override { return true; }
    AcGePoint3d center() const { return center_; }
    void setCenter(const AcGePoint3d& c) { center_ = c; }
    double radius() const { return radius_; }
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& n) { normal_ = n.normal(); }
    double thickness() const { return thickness_; }
    void setThickness(double t) { thickness_ = t; }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    AcGePoint3d center_;
    AcGeVector3d normal_{0, 0, 1};
    double radius_ = 0.0;
    double thickness_ = 0.0;
};

// A 3D face: three or four corners in world coordinates, each edge visible or not.
class AcDbFace : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbFace)

  public:
    AcDbFace() = default;
    // A triangle repeats its third corner as the fourth.
    AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
             const AcGePoint3d& p3, bool e0 = true, bool e1 = true, bool e2 = true, bool e3 = true);
    AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, bool e0 = true,
             bool e1 = true, bool e2 = true)
        : AcDbFace(p0, p1, p2, p2, e0, e1, e2, true) {}
    CAD_DEFINE_CLONE(AcDbFace)

    Acad::ErrorStatus getVertexAt(int index, AcGePoint3d& p) const;
    Acad::ErrorStatus setVertexAt(int index, const AcGePoint3d& p);
    Acad::ErrorStatus isEdgeVisibleAt(int index, bool& visible) const;
    Acad::ErrorStatus makeEdgeVisibleAt(int index);
    Acad::ErrorStatus makeEdgeInvisibleAt(int index);
    // The invisible-edge flags as DXF group 70 keeps them (bit i: edge i invisible).
    int invisibleEdgeFlags() const { return invisible_; }
    void setInvisibleEdgeFlags(int flags) { invisible_ = flags & 0xF; }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    AcGePoint3d corners_[4];
    int invisible_ = 0;
};
