#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "object.h"
#include "platform/cad/ge/plane.h"

// A named record of a symbol table (layer, linetype, block, application, UCS, ...).
class AcDbSymbolTableRecord : public AcDbObject {
    CAD_DECLARE_MEMBERS(AcDbSymbolTableRecord)

  public:
    const std::string& getName() const { return name_; }
    Acad::ErrorStatus getName(std::string& out) const { return out = name_, Acad::eOk; }
    Acad::ErrorStatus setName(const std::string& name);
    // DXF group 70 of the record.
    int flags() const { return flags_; }
    void setFlags(int f) { flags_ = f; }

  protected:
    AcDbSymbolTableRecord() = default;
    AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;

  private:
    std::string name_;
    int flags_ = 0;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
    CAD_DECLARE_MEMBERS(AcDbLayerTableRecord)

  public:
    AcDbLayerTableRecord() = default;
    CAD_DEFINE_CLONE(AcDbLayerTableRecord)

    int colorIndex() const { return color_; }
    Acad::ErrorStatus setColorIndex(int c);
    const std::string& linetype() const { return linetype_; }
    void setLinetype(std::string name) { linetype_ = std::move(name); }
    bool isOff() const { return off_; }
    void setIsOff(bool off) { off_ = off; }
    bool isFrozen() const { return (flags() & 1) != 0; }
    void setIsFrozen(bool frozen) { setFlags(frozen ? (flags() | 1) : (flags() & ~1)); }
    bool isLocked() const { return (flags() & 4) != 0; }
    void setIsLocked(bool locked) { setFlags(locked ? (flags() | 4) : (flags() & ~4)); }

  private:
    int color_ = 7;
    std::string linetype_ = "Continuous";
    bool off_ = false;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
    CAD_DECLARE_MEMBERS(AcDbLinetypeTableRecord)

  public:
    AcDbLinetypeTableRecord() = default;
    CAD_DEFINE_CLONE(AcDbLinetypeTableRecord)
    const std::string& comments() const { return comments_; }
    void setComments(std::string c) { comments_ = std::move(c); }
    // Dash lengths; an empty pattern is a continuous line.
    const std::vector<double>& dashes() const { return dashes_; }
    void setDashes(std::vector<double> d) { dashes_ = std::move(d); }

  private:
    std::string comments_;
    std::vector<double> dashes_;
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
    CAD_DECLARE_MEMBERS(AcDbRegAppTableRecord)

  public:
    AcDbRegAppTableRecord() = default;
    CAD_DEFINE_CLONE(AcDbRegAppTableRecord)
};

// A named user coordinate system.
class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
    CAD_DECLARE_MEMBERS(AcDbUCSTableRecord)

  public:
    AcDbUCSTableRecord() = default;
    CAD_DEFINE_CLONE(AcDbUCSTableRecord)
    AcGePoint3d origin() const { return origin_; }
    void setOrigin(const AcGePoint3d& p) { origin_ = p; }
    AcGeVector3d xAxis() const { return x_; }
    void setXAxis(const AcGeVector3d& v) { x_ = v; }
    AcGeVector3d yAxis() const { return y_; }
    void setYAxis(const AcGeVector3d& v) { y_ = v; }

  private:
    AcGePoint3d origin_;
    AcGeVector3d x_{1, 0, 0};
    AcGeVector3d y_{0, 1, 0};
};

// A record of a table the host does not model in detail (text styles, views, viewports,
// dimension styles): its DXF data is kept whole.
class AcDbGenericTableRecord : public AcDbSymbolTableRecord {
    CAD_DECLARE_MEMBERS(AcDbGenericTableRecord)

  public:
    explicit AcDbGenericTableRecord(std::string dxfType = {}) : type_(std::move(dxfType)) {}
    CAD_DEFINE_CLONE(AcDbGenericTableRecord)
    const std::string& dxfType() const { return type_; }

  private:
    std::string type_;
};

class AcDbBlockTableRecord;

// A symbol table: its records by name (case-insensitive), in the order they were added.
class AcDbSymbolTable : public AcDbObject {
    CAD_DECLARE_MEMBERS(AcDbSymbolTable)

  public:
    explicit AcDbSymbolTable(std::string dxfTableName = {}) : table_(std::move(dxfTableName)) {}
    CAD_DEFINE_CLONE(AcDbSymbolTable)

    // The DXF name of the table ("LAYER", "BLOCK_RECORD", ...).
    const std::string& tableName() const { return table_; }

    bool has(const std::string& name) const;
    Acad::ErrorStatus getAt(const std::string& name, AcDbObjectId& id,
                            bool getErased = false) const;
    // Adds a new record; the database takes it. A duplicate name gives eDuplicateRecordName.
    Acad::ErrorStatus add(AcDbObjectId& id, std::unique_ptr<AcDbSymbolTableRecord> record);
    Acad::ErrorStatus add(std::unique_ptr<AcDbSymbolTableRecord> record) {
        AcDbObjectId id;
        return add(id, std::move(record));
    }
    // Record ids in order, erased ones left out unless asked for.
    std::vector<AcDbObjectId> recordIds(bool includeErased = false) const;
    // Attach an existing record (used when a drawing is read).
    void attachRecord(AcDbObjectId id);
    // Keeps the name index right when a record of this table is renamed.
    void recordRenamed(AcDbObjectId id, const std::string& oldName, const std::string& newName);

  private:
    void index(AcDbObjectId id, const std::string& name);

    std::string table_;
    std::vector<AcDbObjectId> records_;
    // Record ids by upper-case name, in the order added (erased records stay listed), so that a
    // name is found without walking the whole table.
    std::unordered_map<std::string, std::vector<AcDbObjectId>> byName_;
};

using AcDbLayerTable = AcDbSymbolTable;
using AcDbLinetypeTable = AcDbSymbolTable;
using AcDbBlockTable = AcDbSymbolTable;
using AcDbRegAppTable = AcDbSymbolTable;
using AcDbUCSTable = AcDbSymbolTable;
