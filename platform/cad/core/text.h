#pragma once

#include <string>

#include "entity.h"

// Multi-line text: its contents keep the host's inline format codes.
class AcDbMText : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbMText)

  public:
    enum AttachmentPoint {
        kTopLeft = 1,
        kTopCenter,
        kTopRight,
        kMiddleLeft,
        kMiddleCenter,
        kMiddleRight,
        kBottomLeft,
        kBottomCenter,
        kBottomRight
    };

    AcDbMText() = default;
    CAD_DEFINE_CLONE(AcDbMText)

    AcGePoint3d location() const { return location_; }
    void setLocation(const AcGePoint3d& p) { location_ = p; }
    const std::string& contents() const { return contents_; }
    void setContents(std::string s) { contents_ = std::move(s); }
    double textHeight() const { return height_; }
    void setTextHeight(double h) { height_ = h; }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    AttachmentPoint attachment() const { return attachment_; }
    void setAttachment(AttachmentPoint a) { attachment_ = a; }
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& n) { normal_ = n.normal(); }
    // Direction of the text's X axis in world coordinates.
    AcGeVector3d direction() const { return direction_; }
    void setDirection(const AcGeVector3d& d) { direction_ = d.normal(); }
    const std::string& textStyle() const { return style_; }
    void setTextStyle(std::string s) { style_ = std::move(s); }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    AcGePoint3d location_;
    std::string contents_;
    double height_ = 2.5;
    double width_ = 0.0;
    AttachmentPoint attachment_ = kTopLeft;
    AcGeVector3d normal_{0, 0, 1};
    AcGeVector3d direction_{1, 0, 0};
    std::string style_ = "Standard";
};

// Single-line text. Positions are in world coordinates.
class AcDbText : public AcDbEntity {
    CAD_DECLARE_MEMBERS(AcDbText)

  public:
    AcDbText() = default;
    AcDbText(const AcGePoint3d& position, std::string text, double height = 2.5,
             double rotation = 0.0)
        : position_(position), text_(std::move(text)), height_(height), rotation_(rotation) {}
    CAD_DEFINE_CLONE(AcDbText)

    AcGePoint3d position() const { return position_; }
    void setPosition(const AcGePoint3d& p) { position_ = p; }
    AcGePoint3d alignmentPoint() const { return alignment_; }
    void setAlignmentPoint(const AcGePoint3d& p) { alignment_ = p; }
    const std::string& textString() const { return text_; }
    void setTextString(std::string s) { text_ = std::move(s); }
    double height() const { return height_; }
    void setHeight(double h) { height_ = h; }
    double rotation() const { return rotation_; }
    void setRotation(double r) { rotation_ = r; }
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& n) { normal_ = n.normal(); }
    int horizontalMode() const { return hmode_; }
    void setHorizontalMode(int m) { hmode_ = m; }
    int verticalMode() const { return vmode_; }
    void setVerticalMode(int m) { vmode_ = m; }
    const std::string& textStyle() const { return style_; }
    void setTextStyle(std::string s) { style_ = std::move(s); }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& ext) const override;

  private:
    AcGePoint3d position_;
    AcGePoint3d alignment_;
    std::string text_;
    double height_ = 2.5;
    double rotation_ = 0.0;
    AcGeVector3d normal_{0, 0, 1};
    int hmode_ = 0;
    int vmode_ = 0;
    std::string style_ = "Standard";
};
