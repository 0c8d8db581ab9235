#include "symboltable.h"

#include "block.h"
#include "database.h"

CAD_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject, "")
CAD_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, "LAYER")
CAD_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, "LTYPE")
CAD_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, "APPID")
CAD_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord, "UCS")
CAD_DEFINE_MEMBERS(AcDbGenericTableRecord, AcDbSymbolTableRecord, "")
CAD_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject, "TABLE")

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const std::string& name) {
    if (name.empty())
        return Acad::eInvalidInput;
    // A name already used by another record of the same table is refused.
    if (AcDbDatabase* db = database()) {
        if (auto* table = AcDbSymbolTable::cast(db->objectAt(ownerId()))) {
            AcDbObjectId other;
            if (table->getAt(name, other) == Acad::eOk && other != objectId())
                return Acad::eDuplicateKey;
        }
    }
    name_ = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setColorIndex(int c) {
    if (c < 1 || c > 255)
        return Acad::eBadColorIndex;
    color_ = c;
    return Acad::eOk;
}

bool AcDbSymbolTable::has(const std::string& name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const std::string& name, AcDbObjectId& id,
                                         bool getErased) const {
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    for (const AcDbObjectId& rid : records_) {
        const auto* rec = AcDbSymbolTableRecord::cast(db->objectAt(rid));
        if (!rec || (rec->isErased() && !getErased))
            continue;
        if (equalsNoCase(rec->getName(), name)) {
            id = rid;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id,
                                       std::unique_ptr<AcDbSymbolTableRecord> record) {
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    if (!record || record->getName().empty())
        return Acad::eInvalidInput;
    if (has(record->getName()))
        return Acad::eDuplicateKey;
    const Acad::ErrorStatus es = db->addObject(id, std::move(record), objectId());
    if (es == Acad::eOk)
        records_.push_back(id);
    return es;
}

std::vector<AcDbObjectId> AcDbSymbolTable::recordIds(bool includeErased) const {
    std::vector<AcDbObjectId> out;
    AcDbDatabase* db = database();
    for (const AcDbObjectId& id : records_) {
        const AcDbObject* obj = db ? db->objectAt(id) : nullptr;
        if (obj && (includeErased || !obj->isErased()))
            out.push_back(id);
    }
    return out;
}
