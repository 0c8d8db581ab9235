// Layers of the current drawing.
#include <memory>

#include "drawing_helpers.h"
#include "heliaris/host/command_env.h"

namespace heliaris::services {

namespace {

AcDbDatabase* currentDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

// The name of the linetype "CONTINUOUS" as the linetype table spells it; empty without it.
std::string continuousLinetype(AcDbDatabase& db) {
    AcDbObjectPointer<AcDbSymbolTable> table(db.linetypeTableId(), AcDb::kForRead);
    AcDbObjectId id;
    if (!table || table->getAt("CONTINUOUS", id) != Acad::eOk)
        return {};
    AcDbObjectPointer<AcDbLinetypeTableRecord> linetype(id, AcDb::kForRead);
    return linetype ? linetype->getName() : std::string();
}

}  // namespace

bool layerExists(const char* name) {
    AcDbDatabase* db = currentDatabase();
    if (!db || !name || !*name)
        return false;
    AcDbObjectPointer<AcDbSymbolTable> table(db->layerTableId(), AcDb::kForRead);
    return table && table->has(name);
}

bool ensureLayer(const char* name, int colorIndex) {
    AcDbDatabase* db = currentDatabase();
    if (!db || !name || !*name)
        return false;
    const std::string linetype = continuousLinetype(*db);
    AcDbObjectPointer<AcDbSymbolTable> table(db->layerTableId(), AcDb::kForRead);
    if (!table)
        return false;
    if (table->has(name))
        return true;
    if (table->upgradeOpen() != Acad::eOk)
        return false;
    auto record = std::make_unique<AcDbLayerTableRecord>();
    if (record->setName(name) != Acad::eOk)
        return false;
    if (!linetype.empty())
        record->setLinetype(linetype);
    if (colorIndex >= 0 && record->setColorIndex(colorIndex) != Acad::eOk)
        return false;
    table->add(std::move(record));
    return table->has(name);
}

bool setCurrentLayer(const char* name) {
    if (!name || !*name)
        return false;
    const host::QuietCommands quiet;
    if (!layerExists(name))
        ensureLayer(name);
    return acedCommand(RTSTR, "_clayer", RTSTR, name, RTNONE) == RTNORM;
}

void switchLayer(const char* name, bool on) {
    AcDbDatabase* db = currentDatabase();
    if (!db || !name || !*name)
        return;
    const AcDbObjectId id = db->layerId(name);
    if (id.isNull())
        return;
    AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForWrite);
    if (layer)
        layer->setIsOff(!on);
}

}  // namespace heliaris::services
