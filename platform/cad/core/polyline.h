#pragma once

#include <vector>

#include "curves.h"

// The lightweight polyline: 2D vertices in its object coordinate system, at an elevation.
class AcDbPolyline : public AcDbCurve {
    CAD_DECLARE_MEMBERS(AcDbPolyline)

  public:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
        friend bool operator==(const Vertex&, const Vertex&) = default;
    };

    AcDbPolyline() = default;
    CAD_DEFINE_CLONE(AcDbPolyline)

    unsigned int numVerts() const { return static_cast<unsigned int>(vertices_.size()); }
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& p, double bulge = 0.0,
                                  double startWidth = 0.0, double endWidth = 0.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    // The vertex in object coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& p) const;
    // The vertex in world coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& p) const;
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    const std::vector<Vertex>& vertices() const { return vertices_; }
    std::vector<Vertex>& vertices() { return vertices_; }

    bool isClosed() const override { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    double elevation() const { return elevation_; }
    void setElevation(double e) { elevation_ = e; }
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& n) { normal_ = n.normal(); }
    double constantWidth() const { return constantWidth_; }
    void setConstantWidth(double w) { constantWidth_ = w; }
    double thickness() const { return thickness_; }
    void setThickness(double t) { thickness_ = t; }
    bool hasPlinegen() const { return plinegen_; }
    void setPlinegen(bool on) { plinegen_ = on; }
    // Object coordinates to world.
    AcGeMatrix3d ocsToWorld() const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    std::vector<Vertex> vertices_;
    bool closed_ = false;
    bool plinegen_ = false;
    double elevation_ = 0.0;
    double constantWidth_ = 0.0;
    double thickness_ = 0.0;
    AcGeVector3d normal_{0, 0, 1};
};

// A vertex of the heavy polylines: kept inside its polyline, with its own handle.
struct AcDbPolylineVertex {
    AcGePoint3d position;  // object coordinates for 2D polylines, world for 3D and meshes
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    int flags = 0;                      // DXF group 70 of the VERTEX
    int faceIndices[4] = {0, 0, 0, 0};  // polyface mesh face records (groups 71-74)
    AcDbHandle handle;
    std::string layer;  // VERTEX entities carry a layer of their own
    cad::TypedValueList unmodelled;
};

// Common part of the heavy polylines (DXF POLYLINE with VERTEX and SEQEND entities).
class AcDbHeavyPolyline : public AcDbCurve {
    CAD_DECLARE_MEMBERS(AcDbHeavyPolyline)

  public:
    const std::vector<AcDbPolylineVertex>& vertexRecords() const { return vertices_; }
    std::vector<AcDbPolylineVertex>& vertexRecords() { return vertices_; }
    AcDbHandle seqendHandle() const { return seqend_; }
    void setSeqendHandle(AcDbHandle h) { seqend_ = h; }
    // DXF group 70 of the POLYLINE.
    int polylineFlags() const { return flags_; }
    void setPolylineFlags(int flags) { flags_ = flags; }
    bool isClosed() const override { return (flags_ & 1) != 0; }
    void setClosed(bool closed) { flags_ = closed ? (flags_ | 1) : (flags_ & ~1); }

  protected:
    AcDbHeavyPolyline() = default;
    AcDbHeavyPolyline(const AcDbHeavyPolyline&) = default;

    std::vector<AcDbPolylineVertex> vertices_;
    AcDbHandle seqend_;
    int flags_ = 0;
};

// 2D polyline: vertices in object coordinates at an elevation.
class AcDb2dPolyline : public AcDbHeavyPolyline {
    CAD_DECLARE_MEMBERS(AcDb2dPolyline)

  public:
    AcDb2dPolyline() = default;
    AcDb2dPolyline(const AcGePoint3dArray& ocsPoints, double elevation, bool closed,
                   const AcGeVector3d& normal = AcGeVector3d::kZAxis);
    CAD_DEFINE_CLONE(AcDb2dPolyline)

    double elevation() const { return elevation_; }
    void setElevation(double e) { elevation_ = e; }
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& n) { normal_ = n.normal(); }
    // Vertex positions in world coordinates, in order.
    AcGePoint3dArray worldVertices() const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    double elevation_ = 0.0;
    AcGeVector3d normal_{0, 0, 1};
};

// 3D polyline: vertices in world coordinates.
class AcDb3dPolyline : public AcDbHeavyPolyline {
    CAD_DECLARE_MEMBERS(AcDb3dPolyline)

  public:
    AcDb3dPolyline() { flags_ = 8; }
    AcDb3dPolyline(const AcGePoint3dArray& points, bool closed);
    CAD_DEFINE_CLONE(AcDb3dPolyline)

    AcGePoint3dArray worldVertices() const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;
};

// Polyface mesh: vertex positions and faces that index them (1-based, negative for a hidden
// edge).
class AcDbPolyFaceMesh : public AcDbHeavyPolyline {
    CAD_DECLARE_MEMBERS(AcDbPolyFaceMesh)

  public:
    AcDbPolyFaceMesh() { flags_ = 64; }
    CAD_DEFINE_CLONE(AcDbPolyFaceMesh)

    void appendVertex(const AcGePoint3d& p);
    void appendFace(int i0, int i1, int i2, int i3 = 0);
    int numVertices() const;
    int numFaces() const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;
};
