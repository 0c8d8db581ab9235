#pragma once

#include <string>
#include <vector>

#include "object.h"
#include "platform/cad/ge/matrix3d.h"

// Colour index of the host: 0 ByBlock, 1-255 the palette, 256 ByLayer.
constexpr int kColorByBlock = 0;
constexpr int kColorByLayer = 256;

// Bounding box of an entity in world coordinates.
struct AcDbExtents {
    AcGePoint3d minPoint{1e300, 1e300, 1e300};
    AcGePoint3d maxPoint{-1e300, -1e300, -1e300};
    bool isValid() const { return minPoint.x <= maxPoint.x; }
    void addPoint(const AcGePoint3d& p);
    void addExt(const AcDbExtents& e);
};

// Base of every graphical object: layer, colour, linetype and visibility.
class AcDbEntity : public AcDbObject {
    CAD_DECLARE_MEMBERS(AcDbEntity)

  public:
    AcDbEntity() = default;

    AcDbObjectId blockId() const { return ownerId(); }

    const std::string& layer() const { return layer_; }
    Acad::ErrorStatus setLayer(const std::string& name);
    int colorIndex() const { return color_; }
    Acad::ErrorStatus setColorIndex(int color);
    const std::string& linetype() const { return linetype_; }
    Acad::ErrorStatus setLinetype(const std::string& name);
    AcDb::Visibility visibility() const { return visibility_; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility v) {
        visibility_ = v;
        return Acad::eOk;
    }
    // Copies layer, colour, linetype and visibility from another entity.
    void setPropertiesFrom(const AcDbEntity& other);

    // Applies a transform to the geometry; kinds that cannot take it report eNotApplicable.
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& m);
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    // The points where this entity's straight edges meet those of another (lines, polylines
    // without arcs, 3D faces), each point once. Only kOnBothOperands is supported; other kinds,
    // arcs and the extending modes give eNotApplicable and no points.
    Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points) const;

    // A point in object coordinates as a file gave it, with the normal and the world point made
    // of it: written back as it was read while the world point and normal are unchanged, so
    // that a drawing saved again gives the same file.
    struct OcsAsRead {
        int code = 0;
        AcGeVector3d normal;
        AcGePoint3d ocs, wcs;
    };
    const std::vector<OcsAsRead>& ocsAsRead() const { return ocsAsRead_; }
    std::vector<OcsAsRead>& ocsAsRead() { return ocsAsRead_; }

  protected:
    AcDbEntity(const AcDbEntity&) = default;

  private:
    std::vector<OcsAsRead> ocsAsRead_;
    std::string layer_ = "0";
    int color_ = kColorByLayer;
    std::string linetype_ = "ByLayer";
    AcDb::Visibility visibility_ = AcDb::kVisible;
};

// An entity of a kind the host does not model: its DXF data is kept whole and written back.
class AcDbUnknownEntity : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbUnknownEntity)

  public:
    explicit AcDbUnknownEntity(std::string dxfType = {}) : type_(std::move(dxfType)) {}
    CAD_DEFINE_CLONE(AcDbUnknownEntity)
    const std::string& dxfType() const { return type_; }

  private:
    std::string type_;
};

// A non-graphical object of a kind the host does not model, kept whole.
class AcDbUnknownObject : public AcDbObject {
    CAD_DECLARE_MEMBERS(AcDbUnknownObject)

  public:
    explicit AcDbUnknownObject(std::string dxfType = {}) : type_(std::move(dxfType)) {}
    CAD_DEFINE_CLONE(AcDbUnknownObject)
    const std::string& dxfType() const { return type_; }

  private:
    std::string type_;
};
