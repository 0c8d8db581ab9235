#include "polyline.h"

CAD_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, "LWPOLYLINE")
CAD_DEFINE_MEMBERS(AcDbHeavyPolyline, AcDbCurve, "POLYLINE")
CAD_DEFINE_MEMBERS(AcDb2dPolyline, AcDbHeavyPolyline, "POLYLINE")
CAD_DEFINE_MEMBERS(AcDb3dPolyline, AcDbHeavyPolyline, "POLYLINE")
CAD_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbHeavyPolyline, "POLYLINE")

namespace {

// The object coordinate system of a planar entity, with its elevation along the normal.
AcGeMatrix3d ocsMatrix(const AcGeVector3d& normal, double elevation) {
    return AcGeMatrix3d::planeToWorld(normal) *
           AcGeMatrix3d::translation(AcGeVector3d(0, 0, elevation));
}

// After a transform of a planar entity: new normal, and the matrix from the old object
// coordinates to the new ones (for the 2D vertices). Reports false when the transform takes the
// entity out of a plane parallel to its new object coordinate system (it then cannot stay 2D).
bool remapOcs(const AcGeMatrix3d& m, const AcGeVector3d& oldNormal, double oldElevation,
              AcGeVector3d& newNormal, double& newElevation, AcGeMatrix3d& oldToNew) {
    const AcGeMatrix3d oldOcs = ocsMatrix(oldNormal, oldElevation);
    const AcGeVector3d n = (m * oldOcs * AcGeVector3d::kZAxis);
    // The normal of the image plane: image of two in-plane axes, crossed.
    const AcGeVector3d u = m * oldOcs * AcGeVector3d::kXAxis;
    const AcGeVector3d v = m * oldOcs * AcGeVector3d::kYAxis;
    newNormal = u.crossProduct(v).normal();
    if (newNormal.isZeroLength() || n.isZeroLength())
        return false;
    const AcGePoint3d origin = m * oldOcs * AcGePoint3d::kOrigin;
    newElevation = newNormal.dotProduct(origin.asVector());
    oldToNew = ocsMatrix(newNormal, newElevation).inverse() * m * oldOcs;
    return true;
}

}  // namespace

// --- lightweight polyline ---------------------------------------------------------------------

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& p, double bulge,
                                            double startWidth, double endWidth) {
    if (index > vertices_.size())
        return Acad::eInvalidIndex;
    vertices_.insert(vertices_.begin() + index, Vertex{p, bulge, startWidth, endWidth});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
    if (index >= vertices_.size())
        return Acad::eInvalidIndex;
    vertices_.erase(vertices_.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& p) const {
    if (index >= vertices_.size())
        return Acad::eInvalidIndex;
    p = vertices_[index].point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& p) const {
    if (index >= vertices_.size())
        return Acad::eInvalidIndex;
    const AcGePoint2d& q = vertices_[index].point;
    p = ocsToWorld() * AcGePoint3d(q.x, q.y, 0.0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    if (index >= vertices_.size())
        return Acad::eInvalidIndex;
    bulge = vertices_[index].bulge;
    return Acad::eOk;
}

AcGeMatrix3d AcDbPolyline::ocsToWorld() const {
    return ocsMatrix(normal_, elevation_);
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& m) {
    AcGeVector3d n;
    double e;
    AcGeMatrix3d map;
    if (!remapOcs(m, normal_, elevation_, n, e, map))
        return Acad::eNotApplicable;
    const bool mirrored = m.det() < 0.0;
    for (auto& v : vertices_) {
        const AcGePoint3d q = map * AcGePoint3d(v.point.x, v.point.y, 0.0);
        v.point = {q.x, q.y};
        if (mirrored)
            v.bulge = -v.bulge;
    }
    normal_ = n;
    elevation_ = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    for (unsigned i = 0; i < numVerts(); ++i) {
        AcGePoint3d p;
        getPointAt(i, p);
        ext.addPoint(p);
    }
    return ext.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}

// --- 2D polyline ------------------------------------------------------------------------------

AcDb2dPolyline::AcDb2dPolyline(const AcGePoint3dArray& ocsPoints, double elevation, bool closed,
                               const AcGeVector3d& normal)
    : elevation_(elevation), normal_(normal.normal()) {
    for (const auto& p : ocsPoints) {
        AcDbPolylineVertex v;
        v.position = AcGePoint3d(p.x, p.y, elevation);
        vertices_.push_back(v);
    }
    setClosed(closed);
}

AcGePoint3dArray AcDb2dPolyline::worldVertices() const {
    AcGePoint3dArray out;
    const AcGeMatrix3d ocs = ocsMatrix(normal_, elevation_);
    for (const auto& v : vertices_)
        out.append(ocs * AcGePoint3d(v.position.x, v.position.y, 0));
    return out;
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& m) {
    AcGeVector3d n;
    double e;
    AcGeMatrix3d map;
    if (!remapOcs(m, normal_, elevation_, n, e, map))
        return Acad::eNotApplicable;
    const bool mirrored = m.det() < 0.0;
    for (auto& v : vertices_) {
        const AcGePoint3d q = map * AcGePoint3d(v.position.x, v.position.y, 0.0);
        v.position = AcGePoint3d(q.x, q.y, e);
        if (mirrored)
            v.bulge = -v.bulge;
    }
    normal_ = n;
    elevation_ = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    for (const auto& p : worldVertices())
        ext.addPoint(p);
    return ext.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}

// --- 3D polyline ------------------------------------------------------------------------------

AcDb3dPolyline::AcDb3dPolyline(const AcGePoint3dArray& points, bool closed) {
    flags_ = 8;
    for (const auto& p : points) {
        AcDbPolylineVertex v;
        v.position = p;
        v.flags = 32;
        vertices_.push_back(v);
    }
    setClosed(closed);
}

AcGePoint3dArray AcDb3dPolyline::worldVertices() const {
    AcGePoint3dArray out;
    for (const auto& v : vertices_)
        out.append(v.position);
    return out;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& m) {
    for (auto& v : vertices_)
        v.position = m * v.position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    for (const auto& v : vertices_)
        ext.addPoint(v.position);
    return ext.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}

// --- polyface mesh ----------------------------------------------------------------------------

void AcDbPolyFaceMesh::appendVertex(const AcGePoint3d& p) {
    AcDbPolylineVertex v;
    v.position = p;
    v.flags = 64 | 128;
    vertices_.push_back(v);
}

void AcDbPolyFaceMesh::appendFace(int i0, int i1, int i2, int i3) {
    AcDbPolylineVertex v;
    v.flags = 128;
    v.faceIndices[0] = i0;
    v.faceIndices[1] = i1;
    v.faceIndices[2] = i2;
    v.faceIndices[3] = i3;
    vertices_.push_back(v);
}

int AcDbPolyFaceMesh::numVertices() const {
    int n = 0;
    for (const auto& v : vertices_)
        n += (v.flags & 64) ? 1 : 0;
    return n;
}

int AcDbPolyFaceMesh::numFaces() const {
    return static_cast<int>(vertices_.size()) - numVertices();
}

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& m) {
    for (auto& v : vertices_)
        if (v.flags & 64)
            v.position = m * v.position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& ext) const {
    ext = {};
    for (const auto& v : vertices_)
        if (v.flags & 64)
            ext.addPoint(v.position);
    return ext.isValid() ? Acad::eOk : Acad::eDegenerateGeometry;
}
