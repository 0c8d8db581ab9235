#include "shade.h"

namespace heliaris::geometry {

int cShade::appendToDb(AcDbObjectId& id, std::unique_ptr<AcDbEntity>& entity, const char* layer,
                       bool visible) {
    id.setNull();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db) {
        acutPrintf("cShade::appendToDb: no current Dwg\n");
        return 0;
    }
    if (!entity)
        return 0;
    AcDbBlockTable* table = nullptr;
    if (db->openObject(table, db->blockTableId(), AcDb::kForRead) != Acad::eOk) {
        acutPrintf("cShade::appendToDb: can't open BlockTable for read\n");
        return 0;
    }
    AcDbObjectId spaceId;
    const Acad::ErrorStatus found = table->getAt(ACDB_MODEL_SPACE, spaceId);
    table->close();
    AcDbBlockTableRecord* space = nullptr;
    if (found != Acad::eOk || db->openObject(space, spaceId, AcDb::kForWrite) != Acad::eOk) {
        acutPrintf("cShade::appendToDb: can't open BlockTableRecord for write\n");
        return 0;
    }
    Acad::ErrorStatus es = entity->setLayer(layer ? layer : "");
    if (es != Acad::eOk)
        acutPrintf("cShade::appendToDb: can't set Layer es %d\n", static_cast<int>(es));
    es = entity->setColorIndex(kColorByLayer);
    if (es != Acad::eOk)
        acutPrintf("cShade::postToDb: can't set Color es %d\n", static_cast<int>(es));
    es = entity->setLinetype("ByLayer");
    if (es == Acad::eOk)
        es = entity->setVisibility(visible ? AcDb::kVisible : AcDb::kInvisible);
    if (es != Acad::eOk)
        acutPrintf("cShade::postToDb: can't set LineType es %d\n", static_cast<int>(es));
    es = space->appendAcDbEntity(id, std::move(entity));
    space->close();
    if (es != Acad::eOk) {
        acutPrintf("cShade::appendToDb: appendAcDbEntity failed: %d\n", static_cast<int>(es));
        id.setNull();
        return 0;
    }
    return 1;
}

}  // namespace heliaris::geometry
