// Entities of the current drawing: layer, pick, open, list items.
#include <strings.h>
#include <cstring>

#include "drawing_helpers.h"

namespace heliaris::services {

namespace {

// Group codes whose items carry text in an entity's list.
bool isTextGroup(int code) {
    return (code >= 0 && code <= 9) || code == 100 || code == 102 || code == 105 ||
           (code >= 300 && code <= 309) || (code >= 410 && code <= 419) ||
           (code >= 430 && code <= 439) || (code >= 470 && code <= 479) || code == 999 ||
           (code >= 1000 && code <= 1003) || code == 1005;
}

Acad::ErrorStatus setLayerOf(AcDbObjectId entity, const char* layer) {
    AcDbEntity* e = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(e, entity, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    es = e->setLayer(layer);
    e->close();
    return es;
}

// The text of the first item with a group code in the entity's list.
bool listText(AcDbObjectId id, int groupCode, std::string& text) {
    text.clear();
    ads_name name;
    if (id.isNull() || acdbGetAdsName(name, id) != Acad::eOk)
        return false;
    if (!isTextGroup(groupCode))
        return false;
    const AcResBufPtr list(acdbEntGet(name));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == groupCode && rb->resval.rstring) {
            text = rb->resval.rstring;
            return true;
        }
    return false;
}

}  // namespace

void moveEntityToLayer(AcDbObjectId entity, const char* layer) {
    if (!layer)
        return;
    Acad::ErrorStatus es = setLayerOf(entity, layer);
    if (es == Acad::eOk)
        return;
    ensureLayer(layer);
    es = setLayerOf(entity, layer);
    if (es != Acad::eOk)
        acutPrintf("\nVerschieben auf Layer %s nicht möglich! Fehler = %i", layer,
                   static_cast<int>(es));
}

AcDbObjectIdArray selectedObjects(const char* mode, const resbuf* filter) {
    AcDbObjectIdArray ids;
    ads_name ss;
    if (acedSSGet(mode, nullptr, nullptr, filter, ss) != RTNORM)
        return ids;
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    for (std::int32_t i = 0; i < n; ++i) {
        ads_name e;
        AcDbObjectId id;
        if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk)
            ids.append(id);
    }
    acedSSFree(ss);
    return ids;
}

int deleteSelected(const resbuf* filter) {
    ads_name ss;
    if (acedSSGet("X", nullptr, nullptr, filter, ss) != RTNORM)
        return 0;
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    int deleted = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (acedSSName(ss, i, e) == RTNORM && acdbEntDel(e) == RTNORM)
            ++deleted;
    }
    acedSSFree(ss);
    return deleted;
}

AcDbEntity* pickEntity(AcDb::OpenMode mode) {
    ads_name name;
    ads_point picked;
    if (acedEntSel("\nZeichnungsobjekt wählen: ", name, picked) != RTNORM) {
        acutPrintf("\nKein Objekt gewählt!");
        return nullptr;
    }
    AcDbObjectId id;
    Acad::ErrorStatus es = acdbGetObjectId(id, name);
    if (es != Acad::eOk) {
        acutPrintf("\nFolgendes Zeichnungselement nicht gefunden!");
        acutPrintf("\nen==(%lx,%lx), retStat==%d\n", static_cast<long>(name[0]),
                   static_cast<long>(name[1]), static_cast<int>(es));
        return nullptr;
    }
    AcDbEntity* entity = nullptr;
    es = acdbOpenAcDbEntity(entity, id, mode);
    if (es != Acad::eOk) {
        acutPrintf(
            "Zeichnungselement konnte nicht geöffnet werden: ename:(%lx,%lx), mode:%d "
            "retStat:%d",
            static_cast<long>(name[0]), static_cast<long>(name[1]), static_cast<int>(mode),
            static_cast<int>(es));
        return nullptr;
    }
    return entity;
}

AcDbEntity* openForRead(AcDbObjectId id) {
    if (id.isNull())
        return nullptr;
    AcDbEntity* entity = nullptr;
    return acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk ? entity : nullptr;
}

bool entityLayerName(AcDbObjectId id, std::string& name) {
    return listText(id, 8, name);
}

bool entityHandle(AcDbObjectId id, std::string& handle) {
    return listText(id, 5, handle);
}

bool entityTextEquals(const ads_name entity, const char* text, int groupCode) {
    if (!entity || acdbNameNil(entity) || !text || !isTextGroup(groupCode))
        return false;
    const AcResBufPtr list(acdbEntGet(entity));
    if (!list)
        return false;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == groupCode && rb->resval.rstring &&
            strcasecmp(rb->resval.rstring, text) == 0)
            return true;
    return false;
}

}  // namespace heliaris::services
