#include "symboltable.h"

#include <algorithm>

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
    AcDbSymbolTable* table = nullptr;
    if (AcDbDatabase* db = database())
        table = AcDbSymbolTable::cast(db->objectAt(ownerId()));
    if (table) {
        AcDbObjectId other;
        if (table->getAt(name, other) == Acad::eOk && other != objectId())
            return Acad::eDuplicateKey;
    }
    std::string old = std::move(name_);
    name_ = name;
    if (table)
        table->recordRenamed(objectId(), old, name_);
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
    const auto bucket = byName_.find(toUpperAscii(name));
    if (bucket == byName_.end())
        return Acad::eKeyNotFound;
    for (const AcDbObjectId& rid : bucket->second) {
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
    const std::string name = record->getName();
    const Acad::ErrorStatus es = db->addObject(id, std::move(record), objectId());
    if (es == Acad::eOk) {
        records_.push_back(id);
        index(id, name);
    }
    return es;
}

void AcDbSymbolTable::attachRecord(AcDbObjectId id) {
    records_.push_back(id);
    AcDbDatabase* db = database();
    if (const auto* rec = db ? AcDbSymbolTableRecord::cast(db->objectAt(id)) : nullptr)
        index(id, rec->getName());
}

void AcDbSymbolTable::index(AcDbObjectId id, const std::string& name) {
    if (!name.empty())
        byName_[toUpperAscii(name)].push_back(id);
}

void AcDbSymbolTable::recordRenamed(AcDbObjectId id, const std::string& oldName,
                                    const std::string& newName) {
    if (std::find(records_.begin(), records_.end(), id) == records_.end())
        return;  // not attached yet: it is indexed under its name when it is
    if (const auto bucket = byName_.find(toUpperAscii(oldName)); bucket != byName_.end()) {
        std::erase(bucket->second, id);
        if (bucket->second.empty())
            byName_.erase(bucket);
    }
    // Keep the table's order within a bucket: a renamed record goes where its place in the
    // table puts it.
    std::vector<AcDbObjectId>& ids = byName_[toUpperAscii(newName)];
    const auto place = std::find(records_.begin(), records_.end(), id);
    auto at = ids.begin();
    while (at != ids.end() && std::find(records_.begin(), place, *at) != place)
        ++at;
    ids.insert(at, id);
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
