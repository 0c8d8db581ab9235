#include "dictionary.h"

#include "database.h"

CAD_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, "DICTIONARY")
CAD_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, "XRECORD")

Acad::ErrorStatus AcDbDictionary::getAt(const std::string& key, AcDbObjectId& id) const {
    AcDbDatabase* db = database();
    for (const Entry& e : entries_) {
        if (!equalsNoCase(e.key, key))
            continue;
        const AcDbObject* obj = db ? db->objectAt(e.id) : nullptr;
        if (!obj || obj->isErased())
            return Acad::eKeyNotFound;
        id = e.id;
        return Acad::eOk;
    }
    return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const std::string& key) const {
    AcDbObjectId id;
    return getAt(key, id) == Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::setAt(const std::string& key, std::unique_ptr<AcDbObject> object,
                                        AcDbObjectId& id) {
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    if (!object || key.empty())
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = db->addObject(id, std::move(object), objectId());
    if (es != Acad::eOk)
        return es;
    return setAt(key, id);
}

Acad::ErrorStatus AcDbDictionary::setAt(const std::string& key, AcDbObjectId existing) {
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    AcDbObject* obj = db->objectAt(existing);
    if (!obj || key.empty())
        return Acad::eInvalidInput;
    obj->setOwnerId(objectId());
    for (Entry& e : entries_) {
        if (!equalsNoCase(e.key, key))
            continue;
        if (e.id != existing)
            db->setErased(e.id, true);
        e.id = existing;
        return Acad::eOk;
    }
    entries_.push_back({key, existing});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const std::string& key) {
    AcDbObjectId id;
    const Acad::ErrorStatus es = remove(key, id);
    if (es == Acad::eOk)
        database()->setErased(id, true);
    return es;
}

Acad::ErrorStatus AcDbDictionary::remove(const std::string& key, AcDbObjectId& id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!equalsNoCase(it->key, key))
            continue;
        id = it->id;
        entries_.erase(it);
        return Acad::eOk;
    }
    return Acad::eKeyNotFound;
}

int AcDbDictionary::numEntries() const {
    return static_cast<int>(entries().size());
}

std::vector<AcDbDictionary::Entry> AcDbDictionary::entries() const {
    std::vector<Entry> out;
    AcDbDatabase* db = database();
    for (const Entry& e : entries_) {
        const AcDbObject* obj = db ? db->objectAt(e.id) : nullptr;
        if (obj && !obj->isErased())
            out.push_back(e);
    }
    return out;
}
