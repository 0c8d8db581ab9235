#pragma once

#include <memory>
#include <vector>

#include "entity.h"
#include "symboltable.h"

// A block definition: model space, paper space, named and anonymous ("*U") blocks. It owns its
// entities, in drawing order.
class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
    CAD_DECLARE_MEMBERS(AcDbBlockTableRecord)

  public:
    AcDbBlockTableRecord() = default;
    CAD_DEFINE_CLONE(AcDbBlockTableRecord)

    // Appends an entity; the database takes it and gives it a handle.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, std::unique_ptr<AcDbEntity> entity);
    Acad::ErrorStatus appendAcDbEntity(std::unique_ptr<AcDbEntity> entity) {
        AcDbObjectId id;
        return appendAcDbEntity(id, std::move(entity));
    }
    // Entity ids in drawing order; erased ones left out unless asked for.
    std::vector<AcDbObjectId> entityIds(bool includeErased = false) const;
    // The most recently added entity that is not erased (null when there is none); looks from
    // the end, so it costs little in a large drawing.
    AcDbObjectId lastEntityId() const;
    // Attach an entity that is already in the database (used when a drawing is read).
    void attachEntity(AcDbObjectId id) { entities_.push_back(id); }
    void detachEntity(AcDbObjectId id);

    AcGePoint3d origin() const { return origin_; }
    void setOrigin(const AcGePoint3d& p) { origin_ = p; }
    bool isAnonymous() const { return (flags() & 1) != 0; }
    bool isLayout() const;
    const std::string& comments() const { return comments_; }
    void setComments(std::string c) { comments_ = std::move(c); }

    // Handles of the DXF BLOCK and ENDBLK entities that open and close the definition.
    AcDbHandle beginHandle() const { return begin_; }
    AcDbHandle endHandle() const { return end_; }
    void setBeginHandle(AcDbHandle h) { begin_ = h; }
    void setEndHandle(AcDbHandle h) { end_ = h; }
    const std::string& beginLayer() const { return beginLayer_; }
    void setBeginLayer(std::string layer) { beginLayer_ = std::move(layer); }
    // Unmodelled data of the BLOCK entity (the record's own lives in unmodelled()).
    cad::TypedValueList& beginUnmodelled() { return beginExtra_; }
    const cad::TypedValueList& beginUnmodelled() const { return beginExtra_; }

  private:
    std::vector<AcDbObjectId> entities_;
    AcGePoint3d origin_;
    std::string comments_;
    AcDbHandle begin_, end_;
    std::string beginLayer_ = "0";
    cad::TypedValueList beginExtra_;
};

// Names of the layout blocks.
inline constexpr const char* ACDB_MODEL_SPACE = "*Model_Space";
inline constexpr const char* ACDB_PAPER_SPACE = "*Paper_Space";
