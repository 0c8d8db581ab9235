#pragma once

#include <span>
#include <vector>

#include "platform/cad/core/database.h"
#include "platform/cad/dxf/diagnostic.h"
#include "platform/cad/dxf/tag.h"

// Conversion between the database's typed values and DXF tags: a point is one value but three
// tags, a reference is an object id but a handle in the file.
namespace cad::dxf {

// Appends the tags of one value.
void appendTags(const TypedValue& value, std::vector<Tag>& out);
void appendTags(const TypedValueList& values, std::vector<Tag>& out);
// The same, taking the texts of `values` instead of copying them (the list is left empty).
void appendTags(TypedValueList&& values, std::vector<Tag>& out);

// The values of a run of tags; handles become ids of `db`. A point whose y is missing is
// reported (as an error at the tag's line) and left out. A point without z becomes a point with
// z 0, or with `keepFlatPoints` two numbers (x and y), so that it is written back as it was.
TypedValueList toValues(std::span<const Tag> tags, AcDbDatabase* db, Diagnostics& diagnostics,
                        bool keepFlatPoints = false);

}  // namespace cad::dxf
