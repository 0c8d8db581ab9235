#include "object_codec.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>

#include "kind_codec.h"
#include "platform/cad/core/polyline.h"

namespace cad::codec {

using namespace detail;

namespace {

const KindCodec* codecFor(const AcDbObject& o) {
    if (auto* g = AcDbGenericTableRecord::cast(&o)) {
        for (const KindCodec& c : tableCodecs())
            if (c.dxfType == g->dxfType())
                return &c;
        return nullptr;
    }
    for (auto list : {entityCodecs(), tableCodecs(), objectCodecs()})
        for (const KindCodec& c : list)
            if (c.is(o))
                return &c;
    return nullptr;
}

const KindCodec* codecFor(std::string_view type) {
    for (auto list : {entityCodecs(), tableCodecs(), objectCodecs()})
        for (const KindCodec& c : list)
            if (type == c.dxfType)
                return &c;
    return nullptr;
}

// Unmodelled items in their order, with their markers, leaving out the subclasses already
// written.
void replayUnmodelled(const AcDbObject& o, Out& out, std::string_view skip) {
    std::string_view current;
    bool open = false;
    for (const TypedValue& v : o.unmodelled()) {
        if (v.code == 100 && v.asText()) {
            current = *v.asText();
            open = current != skip;
            if (open)
                out.item(v);
            continue;
        }
        if (current.empty() || open)
            out.item(v);
    }
}

// Subclasses the kind does not know (a newer version's, a writer's own) follow its data as they
// were read, with their markers: the kind writes only those it knows.
void appendUnwrittenSubclasses(const AcDbObject& o, const TypedValueList& list, std::size_t start,
                               Out& out) {
    // Nearly every object has none: no subclass marker among its unmodelled items.
    const TypedValueList& extra = o.unmodelled();
    if (std::none_of(extra.begin(), extra.end(), [](const TypedValue& v) { return v.code == 100; }))
        return;
    std::set<std::string, std::less<>> written;
    for (std::size_t i = start; i < list.size(); ++i)
        if (list[i].code == 100 && list[i].asText())
            written.insert(*list[i].asText());
    std::string_view current;
    bool open = false;
    for (const TypedValue& v : o.unmodelled()) {
        if (v.code == 100 && v.asText()) {
            current = *v.asText();
            open = !current.empty() && !written.count(current);
            if (open)
                out.item(v);
            continue;
        }
        if (open)
            out.item(v);
    }
}

// Starts a subclass among the items the kind does not model, unless it is the last one begun.
void keepMarker(AcDbObject& o, const std::string& subclass) {
    TypedValueList& extra = o.unmodelled();
    std::string_view last;
    for (auto it = extra.rbegin(); it != extra.rend(); ++it)
        if (it->code == 100 && it->asText()) {
            last = *it->asText();
            break;
        }
    if (last != subclass)
        extra.push_back(TypedValue::text(100, subclass));
}

// The subclasses of entity kinds kept as read, for their lists from files without markers
// (R12): each subclass with the codes that belong to it. Codes of no subclass go to the first.
struct MarkerPart {
    const char* marker;
    std::initializer_list<int> codes;
};

std::vector<MarkerPart> markersOf(std::string_view type, const TypedValueList& items) {
    if (type == "ARC")
        return {{"AcDbCircle", {10, 39, 40, 210}}, {"AcDbArc", {50, 51}}};
    if (type == "POINT")
        return {{"AcDbPoint", {}}};
    if (type == "SOLID" || type == "TRACE")
        return {{"AcDbTrace", {}}};
    if (type == "SHAPE")
        return {{"AcDbShape", {}}};
    if (type != "DIMENSION")
        return {};
    std::int64_t kind = 0;
    for (const TypedValue& v : items)
        if (v.code == 70)
            v.asInteger(kind);
    std::vector<MarkerPart> parts = {{"AcDbDimension", {}}};
    switch (kind & 7) {
        case 0:
            parts.push_back({"AcDbAlignedDimension", {13, 14, 50, 52}});
            parts.push_back({"AcDbRotatedDimension", {}});
            break;
        case 1:
            parts.push_back({"AcDbAlignedDimension", {13, 14, 50, 52}});
            break;
        case 2:
            parts.push_back({"AcDb2LineAngularDimension", {13, 14, 15, 16}});
            break;
        case 3:
            parts.push_back({"AcDbDiametricDimension", {15, 40}});
            break;
        case 4:
            parts.push_back({"AcDbRadialDimension", {15, 40}});
            break;
        case 5:
            parts.push_back({"AcDb3PointAngularDimension", {13, 14, 15}});
            break;
        default:
            parts.push_back({"AcDbOrdinateDimension", {13, 14}});
            break;
    }
    return parts;
}

// An entity kept as read, from a list without subclass markers: its items under the markers of
// its kind, in their order within each subclass. False when the kind has no known markers or
// the list has markers of its own.
bool replayWithMarkers(const AcDbObject& o, std::string_view type, Out& out) {
    for (const TypedValue& v : o.unmodelled())
        if (v.code == 100)
            return false;
    const std::vector<MarkerPart> parts = markersOf(type, o.unmodelled());
    if (parts.empty())
        return false;
    auto partOf = [&](int code) {
        for (std::size_t k = 1; k < parts.size(); ++k)
            for (int c : parts[k].codes)
                if (c == code)
                    return k;
        return std::size_t{0};
    };
    for (std::size_t k = 0; k < parts.size(); ++k) {
        out.marker(parts[k].marker);
        for (const TypedValue& v : o.unmodelled())
            if (partOf(v.code) == k)
                out.item(v);
    }
    return true;
}

// Records an item the kind does not model, under the subclass it came in.
void keepUnknown(AcDbObject& o, const TypedValue& v, const std::string& subclass) {
    keepMarker(o, subclass);
    o.unmodelled().push_back(v);
}

}  // namespace

std::string dxfTypeOf(const AcDbObject& object) {
    if (auto* u = AcDbUnknownEntity::cast(&object))
        return u->dxfType();
    if (auto* u = AcDbUnknownObject::cast(&object))
        return u->dxfType();
    const KindCodec* c = codecFor(object);
    return c ? c->dxfType : "";
}

bool isModelledType(std::string_view type) {
    return codecFor(type) != nullptr;
}

bool isEntityType(std::string_view type) {
    const KindCodec* c = codecFor(type);
    return c && c->isEntity;
}

std::unique_ptr<AcDbObject> create(std::string_view type, const TypedValueList& data,
                                   bool isEntity) {
    if (const KindCodec* c = codecFor(type); c && c->isEntity == isEntity)
        return c->make(data);
    if (isEntity)
        return std::make_unique<AcDbUnknownEntity>(std::string(type));
    return std::make_unique<AcDbUnknownObject>(std::string(type));
}

namespace {

void encodeInto(const AcDbObject& object, TypedValueList& list, RegionBody* body) {
    Out out(list, body);
    const std::size_t start = list.size();
    const auto* entity = AcDbEntity::cast(&object);
    if (entity)
        encodeEntityCommon(*entity, out);
    if (const KindCodec* c = codecFor(object)) {
        c->encode(object, out);
        appendUnwrittenSubclasses(object, list, start, out);
        return;
    }
    if (entity && replayWithMarkers(object, dxfTypeOf(object), out))
        return;
    replayUnmodelled(object, out, entity ? "AcDbEntity" : "");
}

}  // namespace

void encode(const AcDbObject& object, TypedValueList& list) {
    encodeInto(object, list, nullptr);
}

void encode(const AcDbObject& object, TypedValueList& list, RegionBody& body) {
    body.body = nullptr;
    encodeInto(object, list, &body);
}

bool decode(AcDbObject& object, const TypedValueList& data, AcDbDatabase* db, Problems& problems) {
    In in;
    in.db = db;
    in.problems = &problems;
    auto* entity = AcDbEntity::cast(&object);
    const KindCodec* c = codecFor(object);
    const std::string mainMarker = c ? c->marker : "";
    const std::string noSubclass, entityMarker = "AcDbEntity";
    bool markerKept = false;  // a subclass marker is among the kept items
    for (const TypedValue& v : data) {
        if (v.code == 100) {
            if (const std::string* s = v.asText()) {
                in.subclass = *s;
                // A kind kept as it was read keeps its markers, also those of subclasses
                // without data of their own.
                if (!c && !(entity && *s == "AcDbEntity")) {
                    keepMarker(object, *s);
                    markerKept = true;
                }
            }
            continue;
        }
        // An embedded object (the columns of an MTEXT) repeats codes of the kind's own data:
        // from its 101 on, the items are kept as read.
        if (v.code == 101)
            in.embedded = true;
        if (in.embedded) {
            keepUnknown(object, v, !in.subclass.empty() ? in.subclass : mainMarker);
            continue;
        }
        // Lists without markers (older files, host entity lists): the common part by its codes.
        const bool inCommon =
            in.subclass == "AcDbEntity" || (in.subclass.empty() && isEntityCommonCode(v.code));
        if (entity && inCommon && takeEntityCommon(*entity, v, in) == Take::Taken)
            continue;
        if (c && !(entity && in.subclass == "AcDbEntity") && c->take(object, v, in) == Take::Taken)
            continue;
        // A layer, colour, linetype or visibility item that a list puts after the kind's own
        // items (as an entity list changed by a program often does) is still the entity's.
        if (c && entity && !inCommon && isEntityCommonCode(v.code) &&
            takeEntityCommon(*entity, v, in) == Take::Taken)
            continue;
        // An entity kept as read whose data stands in AcDbEntity (it has no subclass of its
        // own) keeps that data after the common part, where it is written, so that a second
        // save gives the same file.
        const bool ownDataInCommon = !c && entity && in.subclass == "AcDbEntity" &&
                                     !isEntityCommonCode(v.code) && !markerKept;
        const std::string& subclass = ownDataInCommon                          ? noSubclass
                                      : !in.subclass.empty()                   ? in.subclass
                                      : (entity && isEntityCommonCode(v.code)) ? entityMarker
                                                                               : mainMarker;
        markerKept = markerKept || !subclass.empty();
        keepUnknown(object, v, subclass);
    }
    if (c)
        c->finish(object, in);
    return !in.failed;
}

// --- polyline vertices ---------------------------------------------------------------------------

const char* vertexMarker(const AcDbHeavyPolyline& polyline, const AcDbPolylineVertex& vertex) {
    if (AcDbPolyFaceMesh::cast(&polyline))
        return (vertex.flags & 64) ? "AcDbPolyFaceMeshVertex" : "AcDbFaceRecord";
    if (AcDb3dPolyline::cast(&polyline))
        return "AcDb3dPolylineVertex";
    return "AcDb2dVertex";
}

void encodeVertex(const AcDbHeavyPolyline& polyline, const AcDbPolylineVertex& vertex,
                  TypedValueList& list) {
    Out out(list);
    out.marker("AcDbEntity");
    out.text(8, vertex.layer.empty() ? polyline.layer() : vertex.layer);
    out.marker("AcDbVertex");
    out.marker(vertexMarker(polyline, vertex));
    out.point(10, vertex.position);
    if (vertex.startWidth != 0.0 || vertex.endWidth != 0.0) {
        out.real(40, vertex.startWidth);
        out.real(41, vertex.endWidth);
    }
    out.realIf(42, vertex.bulge, 0.0);
    int flags = vertex.flags;
    if (AcDb3dPolyline::cast(&polyline))
        flags |= 32;
    out.int16(70, flags);
    if (AcDbPolyFaceMesh::cast(&polyline) && !(vertex.flags & 64))
        for (int i = 0; i < 4; ++i)
            if (vertex.faceIndices[i] != 0 || i < 3)
                out.int16(71 + i, vertex.faceIndices[i]);
    for (const TypedValue& v : vertex.unmodelled)
        out.item(v);
}

bool decodeVertex(AcDbPolylineVertex& vertex, const TypedValueList& data, Problems& problems) {
    In in;
    in.problems = &problems;
    AcGePoint3d p;
    double d;
    long i;
    std::string s;
    for (const TypedValue& v : data) {
        switch (v.code) {
            case 100:
                break;
            case 8:
                if (in.text(v, s))
                    vertex.layer = s;
                break;
            case 10:
                if (in.point(v, p))
                    vertex.position = p;
                break;
            case 40:
                if (in.real(v, d))
                    vertex.startWidth = d;
                break;
            case 41:
                if (in.real(v, d))
                    vertex.endWidth = d;
                break;
            case 42:
                if (in.real(v, d))
                    vertex.bulge = d;
                break;
            case 70:
                if (in.integer(v, i))
                    vertex.flags = static_cast<int>(i);
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                if (in.integer(v, i))
                    vertex.faceIndices[v.code - 71] = static_cast<int>(i);
                break;
            default:
                vertex.unmodelled.push_back(v);
                break;
        }
    }
    return !in.failed;
}

}  // namespace cad::codec
