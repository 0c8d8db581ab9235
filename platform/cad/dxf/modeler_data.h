#pragma once

#include "platform/cad/core/database.h"

// Bodies of 3D solids, regions and surfaces that files of AutoCAD 2013 and later keep as binary
// modeler data in the ACDSDATA section: after the section's schemas one record per body, whose
// "AcDbDs::ID" item names the entity (group 320) and whose "ASM_Data" item holds the bytes (94,
// then 310 in pieces). The host keeps the section as read and writes it back with its bodies.
namespace cad::dxf {

// The kept section of `db` without the records of entities the drawing no longer has (erased,
// or not in the file); empty when no record of a body is left, so that nothing needs the
// section any more.
TypedValueList liveModelerData(const AcDbDatabase& db);
// Whether that section is left: a record of a body of an entity the drawing has (without
// copying the section).
bool hasLiveModelerData(const AcDbDatabase& db);

}  // namespace cad::dxf
