#include "block.h"

#include <algorithm>

#include "database.h"

CAD_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, "BLOCK_RECORD")

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id,
                                                         std::unique_ptr<AcDbEntity> entity) {
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    if (!entity)
        return Acad::eNullEntityPointer;
    if (!entity->objectId().isNull())
        return Acad::eAlreadyInDb;
    // An entity on a layer the drawing does not know yet brings its layer along.
    if (const Acad::ErrorStatus es = db->ensureLayer(entity->layer()); es != Acad::eOk)
        return es;
    const Acad::ErrorStatus es = db->addObject(id, std::move(entity), objectId());
    if (es == Acad::eOk)
        entities_.push_back(id);
    return es;
}

std::vector<AcDbObjectId> AcDbBlockTableRecord::entityIds(bool includeErased) const {
    std::vector<AcDbObjectId> out;
    AcDbDatabase* db = database();
    out.reserve(entities_.size());
    for (const AcDbObjectId& id : entities_) {
        const AcDbObject* obj = db ? db->objectAt(id) : nullptr;
        if (obj && (includeErased || !obj->isErased()))
            out.push_back(id);
    }
    return out;
}

AcDbObjectId AcDbBlockTableRecord::lastEntityId() const {
    AcDbDatabase* db = database();
    for (auto it = entities_.rbegin(); it != entities_.rend(); ++it) {
        const AcDbObject* obj = db ? db->objectAt(*it) : nullptr;
        if (obj && !obj->isErased())
            return *it;
    }
    return {};
}

void AcDbBlockTableRecord::detachEntity(AcDbObjectId id) {
    entities_.erase(std::remove(entities_.begin(), entities_.end(), id), entities_.end());
}

bool AcDbBlockTableRecord::isLayout() const {
    return equalsNoCase(getName(), ACDB_MODEL_SPACE) ||
           toUpperAscii(getName()).rfind("*PAPER_SPACE", 0) == 0;
}
