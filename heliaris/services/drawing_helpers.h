#pragma once

#include <string>

#include "platform/cad/api/arx.h"

// Small operations on the current drawing shared by the commands. Failures are results (false,
// none, an empty text); only the messages named here are shown.
namespace heliaris::services {

// --- layers ---

// Adds the layer when the layer table lacks it: linetype "CONTINUOUS" from the linetype table, the
// colour index when one is given (0 or more). True when the table holds the name afterwards.
bool ensureLayer(const char* name, int colorIndex = -1);
bool layerExists(const char* name);
// With CMDECHO at 0: ensures the layer, then "_clayer" with the name; true on RTNORM.
bool setCurrentLayer(const char* name);
// Switches a layer off or on.
void switchLayer(const char* name, bool on);

// --- entities ---

// Puts an entity on a layer; when that fails, ensures the layer and tries once more, then
// "\nVerschieben auf Layer %s nicht möglich! Fehler = %i".
void moveEntityToLayer(AcDbObjectId entity, const char* layer);
// The entities a selection takes (acedSSGet with `mode` and `filter`; a null mode lets the user
// pick them), in the selection's order; empty when nothing was selected.
AcDbObjectIdArray selectedObjects(const char* mode, const resbuf* filter);
// Deletes every entity of the drawing that the selection filter takes (acdbEntDel each); the
// number deleted.
int deleteSelected(const resbuf* filter);
// Lets the user pick one entity and opens it in the mode; null (after its message) when nothing
// was picked or the entity cannot be opened. The caller closes the entity.
AcDbEntity* pickEntity(AcDb::OpenMode mode);
// Opens an entity for reading; null for a null id or when the open fails. The caller closes it.
AcDbEntity* openForRead(AcDbObjectId id);
// Group 8 (layer) or 5 (handle) of the entity's list; false and an empty text without it.
bool entityLayerName(AcDbObjectId id, std::string& name);
bool entityHandle(AcDbObjectId id, std::string& handle);
// Whether the entity's list holds an item of the group code whose text equals `text` without
// regard to case (group 0: the entity type).
bool entityTextEquals(const ads_name entity, const char* text, int groupCode);

}  // namespace heliaris::services
