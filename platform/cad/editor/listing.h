#pragma once

#include <string>

#include "platform/cad/core/database.h"

namespace cad::editor {

// A typed item as the command line shows it ("Gruppe 10: 1.0000,2.0000,0.0000").
std::string describeItem(const cad::TypedValue& item);
// What an entity holds: type, handle, owner, its group-code items and its Xdata, one item a line.
std::string describeEntity(const AcDbEntity& entity);
// The drawing per layer and entity kind: "Layer "0": 3 LINE, 1 CIRCLE" lines and a total.
std::string drawingSummary(const AcDbDatabase& db);

}  // namespace cad::editor
