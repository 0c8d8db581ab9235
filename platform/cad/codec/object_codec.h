#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/core/database.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/region/sat_writer.h"

// The group-code form of database objects: one list of typed items per object, in DXF order
// with the subclass markers (100), points as single items, references to other objects as ids.
// The same form serves the entity lists of the host API (entget, entmod, entmake) and the DXF
// files; neither has its own table of group codes.
//
// Not part of the form: the type (0), the handle (5), the owner (330), "{...}" groups (102)
// and Xdata; callers add those.
namespace cad::codec {

using Problems = std::vector<std::string>;

// The DXF type of an object ("LINE", "LAYER", "XRECORD", ...); empty for kinds without one.
std::string dxfTypeOf(const AcDbObject& object);

// Whether objects of this DXF type are modelled (others are kept as unknown objects).
bool isModelledType(std::string_view dxfType);
bool isEntityType(std::string_view dxfType);

// A new, empty object for a DXF type, chosen with the help of its data where one type name
// covers several classes (POLYLINE: 2D, 3D or polyface mesh by its flags). Unmodelled types
// give an AcDbUnknownEntity or AcDbUnknownObject that keeps the data.
std::unique_ptr<AcDbObject> create(std::string_view dxfType, const TypedValueList& data,
                                   bool isEntity);

// Appends the object's data.
void encode(const AcDbObject& object, TypedValueList& out);

// The planar body of a region, for a writer that writes its text straight into a file: `at` is
// the index of the list before which the body's groups (1 and 3) belong, written with `options`.
struct RegionBody {
    const cad::PlanarRegion* body = nullptr;
    std::size_t at = 0;
    cad::SatWriteOptions options;
};
// The same, except that a region's planar body is left out of the list and handed to `body`
// (whose `body` stays null for every other object).
void encode(const AcDbObject& object, TypedValueList& out, RegionBody& body);

// Sets the object's data from a list: the fields present are set, the others keep their values.
// Items the kind does not model are kept with the object (with their subclass), to be written
// back. `db` resolves names of other objects (the block of an INSERT); it may be null. An item
// whose value does not fit its field is reported in `problems` (German text) and not taken; the
// result is false then.
bool decode(AcDbObject& object, const TypedValueList& data, AcDbDatabase* db, Problems& problems);

// VERTEX and SEQEND entities of a heavy polyline, as DXF files list them after the POLYLINE.
void encodeVertex(const AcDbHeavyPolyline& polyline, const AcDbPolylineVertex& vertex,
                  TypedValueList& out);
bool decodeVertex(AcDbPolylineVertex& vertex, const TypedValueList& data, Problems& problems);
// The subclass marker of the vertices of this polyline kind.
const char* vertexMarker(const AcDbHeavyPolyline& polyline, const AcDbPolylineVertex& vertex);

}  // namespace cad::codec
