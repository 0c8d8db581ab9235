// Group codes of the entity kinds the host models.
#include <algorithm>
#include <cmath>

#include "kind_codec.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/modeler.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"
#include "platform/cad/core/text.h"
#include "platform/cad/region/sat_cipher.h"
#include "platform/cad/region/sat_reader.h"
#include "platform/cad/region/sat_writer.h"

namespace cad::codec::detail {

namespace {

AcGeVector3d asVector(const AcGePoint3d& p) {
    return {p.x, p.y, p.z};
}

// The normal of a list, or the object's own when the list has none.
AcGeVector3d normalOr(const In& in, const AcGeVector3d& own) {
    return in.normal && !in.normal->isZeroLength() ? in.normal->normal() : own;
}

// --- LINE ----------------------------------------------------------------------------------------

void encodeLine(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbLine&>(o);
    out.marker("AcDbLine");
    out.realIf(39, e.thickness(), 0.0);
    out.point(10, e.startPoint());
    out.point(11, e.endPoint());
    out.normalIf(e.normal());
    out.unmodelled(o, "AcDbLine");
}

Take takeLine(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbLine&>(o);
    AcGePoint3d p;
    double d;
    switch (v.code) {
        case 10:
            if (in.point(v, p))
                e.setStartPoint(p);
            return Take::Taken;
        case 11:
            if (in.point(v, p))
                e.setEndPoint(p);
            return Take::Taken;
        case 39:
            if (in.real(v, d))
                e.setThickness(d);
            return Take::Taken;
        case 210:
            if (in.point(v, p))
                e.setNormal(asVector(p).normal());
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

// --- CIRCLE --------------------------------------------------------------------------------------

void encodeCircle(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbCircle&>(o);
    out.marker("AcDbCircle");
    out.realIf(39, e.thickness(), 0.0);
    out.point(10, toOcsAsRead(e, 10, e.normal(), e.center()));
    out.real(40, e.radius());
    out.normalIf(e.normal());
    out.unmodelled(o, "AcDbCircle");
}

Take takeCircle(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbCircle&>(o);
    AcGePoint3d p;
    double d;
    switch (v.code) {
        case 10:
            if (in.point(v, p))
                in.ocs[10] = p;
            return Take::Taken;
        case 40:
            if (in.real(v, d) && e.setRadius(d) != Acad::eOk)
                in.problem(v, "einen Radius > 0");
            return Take::Taken;
        case 39:
            if (in.real(v, d))
                e.setThickness(d);
            return Take::Taken;
        case 210:
            if (in.point(v, p))
                in.normal = asVector(p);
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

void finishCircle(AcDbObject& o, In& in) {
    auto& e = static_cast<AcDbCircle&>(o);
    // A circle given no radius (or one that was dropped) has none that a file could hold.
    if (!(e.radius() > 0.0) && !in.failed)
        in.problem(TypedValue::real(40, e.radius()), "einen Radius > 0");
    const AcGeVector3d n = normalOr(in, e.normal());
    if (in.ocs.count(10))
        e.setCenter(toWcsAsRead(e, 10, n, in.ocs[10]));
    else if (in.normal)
        e.setCenter(toWcs(n, toOcs(e.normal(), e.center())));
    e.setNormal(n);
}

// --- 3DFACE --------------------------------------------------------------------------------------

void encodeFace(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbFace&>(o);
    out.marker("AcDbFace");
    for (int i = 0; i < 4; ++i) {
        AcGePoint3d p;
        e.getVertexAt(i, p);
        out.point(10 + i, p);
    }
    if (e.invisibleEdgeFlags() != 0)
        out.int16(70, e.invisibleEdgeFlags());
    out.unmodelled(o, "AcDbFace");
}

Take takeFace(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbFace&>(o);
    AcGePoint3d p;
    long i;
    if (v.code >= 10 && v.code <= 13) {
        if (in.point(v, p)) {
            e.setVertexAt(v.code - 10, p);
            // A face listed with three corners repeats the third.
            if (v.code == 12)
                e.setVertexAt(3, p);
        }
        return Take::Taken;
    }
    if (v.code == 70) {
        if (in.integer(v, i))
            e.setInvisibleEdgeFlags(static_cast<int>(i));
        return Take::Taken;
    }
    return Take::Unknown;
}

// --- LWPOLYLINE ----------------------------------------------------------------------------------

void encodeLwPolyline(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbPolyline&>(o);
    out.marker("AcDbPolyline");
    out.int32(90, static_cast<long>(e.numVerts()));
    out.int16(70, (e.isClosed() ? 1 : 0) | (e.hasPlinegen() ? 128 : 0));
    if (e.constantWidth() != 0.0)
        out.real(43, e.constantWidth());
    out.realIf(38, e.elevation(), 0.0);
    out.realIf(39, e.thickness(), 0.0);
    for (const auto& v : e.vertices()) {
        out.point(10, AcGePoint3d(v.point.x, v.point.y, 0.0));
        if (v.startWidth != 0.0 || v.endWidth != 0.0) {
            out.real(40, v.startWidth);
            out.real(41, v.endWidth);
        }
        out.realIf(42, v.bulge, 0.0);
    }
    out.normalIf(e.normal());
    out.unmodelled(o, "AcDbPolyline");
}

Take takeLwPolyline(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbPolyline&>(o);
    AcGePoint3d p;
    double d;
    long i;
    auto& verts = e.vertices();
    switch (v.code) {
        case 90:
            in.integer(v, i);
            return Take::Taken;  // the count follows from the vertices
        case 70:
            if (in.integer(v, i)) {
                e.setClosed(i & 1);
                e.setPlinegen(i & 128);
            }
            return Take::Taken;
        case 43:
            if (in.real(v, d))
                e.setConstantWidth(d);
            return Take::Taken;
        case 38:
            if (in.real(v, d))
                e.setElevation(d);
            return Take::Taken;
        case 39:
            if (in.real(v, d))
                e.setThickness(d);
            return Take::Taken;
        case 10:
            if (in.point(v, p)) {
                // A new vertex list replaces the old one as a whole.
                if (in.firstOf(10))
                    verts.clear();
                verts.push_back({{p.x, p.y}, 0.0, 0.0, 0.0});
            }
            return Take::Taken;
        case 40:
        case 41:
        case 42:
            if (in.real(v, d)) {
                if (verts.empty()) {
                    in.problem(v, "einen vorangehenden Scheitelpunkt");
                } else {
                    auto& last = verts.back();
                    (v.code == 40   ? last.startWidth
                     : v.code == 41 ? last.endWidth
                                    : last.bulge) = d;
                }
            }
            return Take::Taken;
        case 210:
            if (in.point(v, p))
                e.setNormal(asVector(p));
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

// --- POLYLINE ------------------------------------------------------------------------------------

const char* heavyMarker(const AcDbObject& o) {
    if (AcDbPolyFaceMesh::cast(&o))
        return "AcDbPolyFaceMesh";
    if (AcDb3dPolyline::cast(&o))
        return "AcDb3dPolyline";
    return "AcDb2dPolyline";
}

void encodeHeavyPolyline(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbHeavyPolyline&>(o);
    const char* marker = heavyMarker(o);
    out.marker(marker);
    out.int16(66, 1);
    double elevation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    if (auto* p2 = AcDb2dPolyline::cast(&o)) {
        elevation = p2->elevation();
        normal = p2->normal();
    }
    out.point(10, AcGePoint3d(0, 0, elevation));
    int flags = e.polylineFlags();
    if (AcDb3dPolyline::cast(&o))
        flags |= 8;
    if (auto* mesh = AcDbPolyFaceMesh::cast(&o)) {
        flags |= 64;
        out.int16(70, flags);
        out.int16(71, mesh->numVertices());
        out.int16(72, mesh->numFaces());
    } else {
        out.int16(70, flags);
    }
    out.normalIf(normal);
    out.unmodelled(o, marker);
}

Take takeHeavyPolyline(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbHeavyPolyline&>(o);
    AcGePoint3d p;
    long i;
    switch (v.code) {
        case 66:
            in.integer(v, i);
            return Take::Taken;  // vertices follow: always so
        case 10:
            if (in.point(v, p))
                in.elevation = p.z;
            return Take::Taken;
        case 70:
            if (in.integer(v, i))
                e.setPolylineFlags(static_cast<int>(i));
            return Take::Taken;
        case 71:
        case 72:
            // Polyface mesh counts follow from the vertex records.
            if (AcDbPolyFaceMesh::cast(&o)) {
                in.integer(v, i);
                return Take::Taken;
            }
            return Take::Unknown;
        case 210:
            if (in.point(v, p))
                in.normal = asVector(p);
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

void finishHeavyPolyline(AcDbObject& o, In& in) {
    if (auto* p2 = AcDb2dPolyline::cast(&o)) {
        if (in.elevation)
            p2->setElevation(*in.elevation);
        if (in.normal && !in.normal->isZeroLength())
            p2->setNormal(*in.normal);
    }
}

std::unique_ptr<AcDbObject> makeHeavyPolyline(const TypedValueList& data) {
    long flags = 0;
    for (const TypedValue& v : data) {
        std::int64_t i;
        if (v.code == 70 && v.asInteger(i))
            flags = static_cast<long>(i);
    }
    if (flags & 64)
        return std::make_unique<AcDbPolyFaceMesh>();
    if (flags & 8)
        return std::make_unique<AcDb3dPolyline>();
    return std::make_unique<AcDb2dPolyline>();
}

bool isHeavyPolyline(const AcDbObject& o) {
    return AcDbHeavyPolyline::cast(&o) != nullptr;
}

// --- MTEXT ---------------------------------------------------------------------------------------

void encodeMText(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbMText&>(o);
    out.marker("AcDbMText");
    out.point(10, e.location());
    out.real(40, e.textHeight());
    out.realIf(41, e.width(), 0.0);
    out.int16(71, e.attachment());
    out.int16(72, 1);
    // Contents in chunks of 250 bytes: group 3 for all but the last, group 1 for the last.
    // Chunks end on whole UTF-8 characters.
    const std::string& s = e.contents();
    std::size_t pos = 0;
    while (s.size() - pos > 250) {
        std::size_t len = 250;
        while (len > 0 && (static_cast<unsigned char>(s[pos + len]) & 0xC0) == 0x80)
            --len;
        out.text(3, s.substr(pos, len));
        pos += len;
    }
    out.text(1, s.substr(pos));
    out.text(7, e.textStyle());
    out.normalIf(e.normal());
    out.vector(11, e.direction());
    out.unmodelled(o, "AcDbMText");
}

Take takeMText(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbMText&>(o);
    AcGePoint3d p;
    double d;
    long i;
    std::string s;
    switch (v.code) {
        case 10:
            if (in.point(v, p))
                e.setLocation(p);
            return Take::Taken;
        case 40:
            if (in.real(v, d))
                e.setTextHeight(d);
            return Take::Taken;
        case 41:
            if (in.real(v, d))
                e.setWidth(d);
            return Take::Taken;
        case 71:
            if (in.integer(v, i)) {
                if (i >= 1 && i <= 9)
                    e.setAttachment(static_cast<AcDbMText::AttachmentPoint>(i));
                else
                    in.problem(v, "einen Ausrichtungspunkt 1 bis 9");
            }
            return Take::Taken;
        case 72:
            in.integer(v, i);
            return Take::Taken;
        case 3:
            if (in.text(v, s)) {
                if (in.firstOf(3))
                    e.setContents({});
                e.setContents(e.contents() + s);
            }
            return Take::Taken;
        case 1:
            if (in.text(v, s))
                e.setContents((in.seen.count(3) ? e.contents() : std::string()) + s);
            return Take::Taken;
        case 7:
            if (in.text(v, s))
                e.setTextStyle(s);
            return Take::Taken;
        case 210:
            if (in.point(v, p))
                e.setNormal(asVector(p));
            return Take::Taken;
        case 11:
            if (in.point(v, p)) {
                in.seen.insert(11);
                e.setDirection(asVector(p));
            }
            return Take::Taken;
        case 50:
            if (in.real(v, d))
                in.angle = radiansFromDegrees(d);  // applied at the end
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

void finishMText(AcDbObject& o, In& in) {
    auto& e = static_cast<AcDbMText&>(o);
    // A rotation angle stands in for a direction in the text's object coordinates.
    if (in.angle && !in.seen.count(11))
        e.setDirection(AcGeMatrix3d::planeToWorld(e.normal()) *
                       AcGeVector3d(std::cos(*in.angle), std::sin(*in.angle), 0));
}

// --- TEXT ----------------------------------------------------------------------------------------

void encodeText(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbText&>(o);
    out.marker("AcDbText");
    out.point(10, toOcsAsRead(e, 10, e.normal(), e.position()));
    out.real(40, e.height());
    out.text(1, e.textString());
    out.realIf(50, degreesFromRadians(e.rotation()), 0.0);
    if (e.textStyle() != "Standard")
        out.text(7, e.textStyle());
    if (e.horizontalMode() != 0)
        out.int16(72, e.horizontalMode());
    if (e.horizontalMode() != 0 || e.verticalMode() != 0)
        out.point(11, toOcsAsRead(e, 11, e.normal(), e.alignmentPoint()));
    out.normalIf(e.normal());
    out.unmodelled(o, "AcDbText");
    out.marker("AcDbText");
    if (e.verticalMode() != 0)
        out.int16(73, e.verticalMode());
}

Take takeText(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbText&>(o);
    AcGePoint3d p;
    double d;
    long i;
    std::string s;
    switch (v.code) {
        case 10:
        case 11:
            if (in.point(v, p))
                in.ocs[v.code] = p;
            return Take::Taken;
        case 40:
            if (in.real(v, d))
                e.setHeight(d);
            return Take::Taken;
        case 1:
            if (in.text(v, s))
                e.setTextString(s);
            return Take::Taken;
        case 50:
            if (in.real(v, d))
                e.setRotation(radiansFromDegrees(d));
            return Take::Taken;
        case 7:
            if (in.text(v, s))
                e.setTextStyle(s);
            return Take::Taken;
        case 72:
            if (in.integer(v, i))
                e.setHorizontalMode(static_cast<int>(i));
            return Take::Taken;
        case 73:
            if (in.integer(v, i))
                e.setVerticalMode(static_cast<int>(i));
            return Take::Taken;
        case 210:
            if (in.point(v, p))
                in.normal = asVector(p);
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

void finishText(AcDbObject& o, In& in) {
    auto& e = static_cast<AcDbText&>(o);
    const AcGeVector3d oldNormal = e.normal();
    const AcGeVector3d n = normalOr(in, oldNormal);
    const AcGePoint3d p10 = in.ocs.count(10) ? in.ocs[10] : toOcs(oldNormal, e.position());
    const AcGePoint3d p11 = in.ocs.count(11) ? in.ocs[11] : toOcs(oldNormal, e.alignmentPoint());
    e.setNormal(n);
    e.setPosition(in.ocs.count(10) ? toWcsAsRead(e, 10, n, p10) : toWcs(n, p10));
    e.setAlignmentPoint(in.ocs.count(11) ? toWcsAsRead(e, 11, n, p11) : toWcs(n, p11));
}

// --- INSERT --------------------------------------------------------------------------------------

void encodeInsert(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbBlockReference&>(o);
    // A reference repeated in rows and columns (a MINSERT) keeps its counts and spacings under
    // its own subclass.
    const auto& kept = o.unmodelled();
    const bool multiple = std::any_of(kept.begin(), kept.end(), [](const TypedValue& v) {
        return v.code == 100 && v.asText() && *v.asText() == "AcDbMInsertBlock";
    });
    out.marker(multiple ? "AcDbMInsertBlock" : "AcDbBlockReference");
    std::string name;
    if (AcDbDatabase* db = e.blockTableRecord().database())
        if (auto* btr = AcDbBlockTableRecord::cast(db->objectAt(e.blockTableRecord())))
            name = btr->getName();
    out.text(2, name);
    out.point(10, toOcsAsRead(e, 10, e.normal(), e.position()));
    const AcGeVector3d s = e.scaleFactors();
    out.realIf(41, s.x, 1.0);
    out.realIf(42, s.y, 1.0);
    out.realIf(43, s.z, 1.0);
    out.realIf(50, degreesFromRadians(e.rotation()), 0.0);
    out.normalIf(e.normal());
    out.unmodelled(o, "AcDbBlockReference");
    if (multiple)
        out.unmodelled(o, "AcDbMInsertBlock");
}

Take takeInsert(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbBlockReference&>(o);
    AcGePoint3d p;
    double d;
    std::string s;
    switch (v.code) {
        case 2:
            if (in.text(v, s)) {
                AcDbObjectId id;
                AcDbSymbolTable* bt = in.db ? in.db->table("BLOCK_RECORD") : nullptr;
                if (bt && bt->getAt(s, id) == Acad::eOk)
                    e.setBlockTableRecord(id);
                else
                    in.problem(v, "den Namen eines vorhandenen Blocks");
            }
            return Take::Taken;
        case 10:
            if (in.point(v, p))
                in.ocs[10] = p;
            return Take::Taken;
        case 41:
        case 42:
        case 43:
            if (in.real(v, d)) {
                AcGeVector3d sc = e.scaleFactors();
                sc[v.code - 41] = d;
                if (e.setScaleFactors(sc) != Acad::eOk)
                    in.problem(v, "einen Maßstab ungleich 0");
            }
            return Take::Taken;
        case 50:
            if (in.real(v, d))
                e.setRotation(radiansFromDegrees(d));
            return Take::Taken;
        case 210:
            if (in.point(v, p))
                in.normal = asVector(p);
            return Take::Taken;
        case 66:
            return Take::Unknown;
        default:
            return Take::Unknown;
    }
}

void finishInsert(AcDbObject& o, In& in) {
    auto& e = static_cast<AcDbBlockReference&>(o);
    // A reference names its block; one without (no group 2) could not be written.
    if (in.db && !in.failed && e.blockTableRecord().isNull())
        in.problem(TypedValue::text(2, ""), "den Namen eines vorhandenen Blocks");
    const AcGeVector3d oldNormal = e.normal();
    const AcGeVector3d n = normalOr(in, oldNormal);
    const AcGePoint3d ocs = in.ocs.count(10) ? in.ocs[10] : toOcs(oldNormal, e.position());
    e.setNormal(n);
    e.setPosition(in.ocs.count(10) ? toWcsAsRead(e, 10, n, ocs) : toWcs(n, ocs));
}

// --- HATCH ---------------------------------------------------------------------------------------

void encodeHatch(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbHatch&>(o);
    out.marker("AcDbHatch");
    out.point(10, AcGePoint3d(0, 0, e.elevation()));
    out.vector(210, e.normal());
    out.text(2, e.patternName());
    out.int16(70, e.isSolidFill() ? 1 : 0);
    out.int16(71, e.associative() ? 1 : 0);
    out.int32(91, static_cast<long>(e.loops().size()));
    for (const auto& loop : e.loops()) {
        out.int32(92, loop.type);
        if (loop.type & AcDbHatch::kPolyline) {
            const bool bulges = !loop.bulges.empty();
            out.int16(72, bulges ? 1 : 0);
            out.int16(73, loop.closed ? 1 : 0);
            out.int32(93, static_cast<long>(loop.vertices.size()));
            for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
                out.point(10, AcGePoint3d(loop.vertices[i].x, loop.vertices[i].y, 0));
                if (bulges)
                    out.real(42, i < loop.bulges.size() ? loop.bulges[i] : 0.0);
            }
        } else {
            for (const TypedValue& v : loop.edgeData)
                out.item(v);
        }
        out.int32(97, static_cast<long>(loop.sources.size()));
        for (const AcDbObjectId& id : loop.sources)
            out.id(330, id);
    }
    out.int16(75, e.hatchStyle());
    out.int16(76, e.patternType());
    if (!e.isSolidFill()) {
        out.real(52, degreesFromRadians(e.patternAngle()));
        out.real(41, e.patternScale());
        out.int16(77, 0);
        for (const TypedValue& v : e.patternDefinition())
            out.item(v);
    }
    out.int32(98, static_cast<long>(e.seedPoints().size()));
    for (const auto& s : e.seedPoints())
        out.point(10, AcGePoint3d(s.x, s.y, 0));
    out.unmodelled(o, "AcDbHatch");
}

// The hatch's items come in a fixed order with repeated codes; a small state machine follows
// where in that order the list stands.
enum HatchPhase { kHead = 0, kLoopHead, kPolyVerts, kEdges, kSources, kTail, kPattern, kSeeds };

Take takeHatch(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbHatch&>(o);
    int& phase = in.phase;
    long& remaining = in.remaining;
    AcGePoint3d p;
    double d;
    long i;
    std::string s;
    auto loop = [&]() -> AcDbHatch::Loop& { return e.loops().back(); };
    switch (phase) {
        case kHead:
            switch (v.code) {
                case 10:
                    if (in.point(v, p))
                        e.setElevation(p.z);
                    return Take::Taken;
                case 210:
                    if (in.point(v, p))
                        e.setNormal(asVector(p));
                    return Take::Taken;
                case 2:
                    if (in.text(v, s))
                        e.setPattern(e.patternType(), s.empty() ? "SOLID" : s);
                    return Take::Taken;
                case 70:
                    in.integer(v, i);
                    return Take::Taken;
                case 71:
                    if (in.integer(v, i))
                        e.setAssociative(i != 0);
                    return Take::Taken;
                case 91:
                    if (in.integer(v, i)) {
                        e.loops().clear();
                        remaining = i;
                        phase = i > 0 ? kLoopHead : kTail;
                    }
                    return Take::Taken;
                default:
                    return Take::Unknown;
            }
        case kLoopHead:
            if (v.code == 92 && in.integer(v, i)) {
                AcDbHatch::Loop l;
                l.type = static_cast<int>(i);
                e.appendLoop(l);
                in.edgeType = 0;
                in.edgesLeft = 0;
                phase = (i & AcDbHatch::kPolyline) ? kPolyVerts : kEdges;
                return Take::Taken;
            }
            in.problem(v, "den Beginn einer Umgrenzung (92)");
            phase = kTail;
            return Take::Taken;
        case kPolyVerts:
            switch (v.code) {
                case 72:
                    in.integer(v, i);
                    return Take::Taken;
                case 73:
                    if (in.integer(v, i))
                        loop().closed = i != 0;
                    return Take::Taken;
                case 93:
                    in.integer(v, i);
                    return Take::Taken;
                case 10:
                    if (in.point(v, p))
                        loop().vertices.push_back({p.x, p.y});
                    return Take::Taken;
                case 42:
                    if (in.real(v, d)) {
                        loop().bulges.resize(loop().vertices.size(), 0.0);
                        if (!loop().bulges.empty())
                            loop().bulges.back() = d;
                    }
                    return Take::Taken;
                case 97:
                    phase = kSources;
                    return takeHatch(o, v, in);
                default:
                    in.problem(v, "Daten einer Polylinien-Umgrenzung");
                    return Take::Taken;
            }
        case kEdges:
            if (in.fitCountTentative) {
                in.fitCountTentative = false;
                if (v.code != 11 && v.code != 12 && v.code != 13 && v.code != 97) {
                    // It was the count of the loop's source objects.
                    const TypedValue count = loop().edgeData.back();
                    loop().edgeData.pop_back();
                    phase = kSources;
                    takeHatch(o, count, in);
                    return takeHatch(o, v, in);
                }
            }
            if (v.code == 93 && in.integer(v, i)) {
                in.edgesLeft = i;
            } else if (v.code == 72 && in.integer(v, i)) {
                in.edgeType = static_cast<int>(i);
                in.fitCountTaken = false;
                --in.edgesLeft;
            } else if (v.code == 97 && in.edgeType == 4 && !in.fitCountTaken) {
                // A spline edge's fit points; after the last edge it may be the loop's source
                // objects instead, which the next item tells.
                in.fitCountTaken = true;
                in.fitCountTentative = in.edgesLeft <= 0;
            } else if (v.code == 97) {
                phase = kSources;
                return takeHatch(o, v, in);
            }
            loop().edgeData.push_back(v);
            return Take::Taken;
        case kSources:
            if (v.code == 97)
                return in.integer(v, i), Take::Taken;
            if (v.code == 330) {
                AcDbObjectId id;
                if (in.id(v, id))
                    loop().sources.push_back(id);
                return Take::Taken;
            }
            remaining -= 1;
            phase = remaining > 0 ? kLoopHead : kTail;
            return takeHatch(o, v, in);
        case kTail:
        case kPattern:
            switch (v.code) {
                case 75:
                    if (in.integer(v, i))
                        e.setHatchStyle(static_cast<int>(i));
                    return Take::Taken;
                case 76:
                    if (in.integer(v, i))
                        e.setPattern(static_cast<AcDbHatch::HatchPatternType>(i & 3),
                                     e.patternName());
                    return Take::Taken;
                case 52:
                    if (in.real(v, d))
                        e.setPatternAngle(radiansFromDegrees(d));
                    return Take::Taken;
                case 41:
                    if (in.real(v, d))
                        e.setPatternScale(d);
                    return Take::Taken;
                case 77:
                    in.integer(v, i);
                    return Take::Taken;
                case 98:
                    phase = kSeeds;
                    e.setSeedPoints({});
                    in.integer(v, i);
                    return Take::Taken;
                case 47:
                    return Take::Unknown;
                default:
                    if (v.code == 78 || phase == kPattern) {
                        phase = kPattern;
                        auto lines = e.patternDefinition();
                        if (v.code == 78)
                            lines.clear();
                        lines.push_back(v);
                        e.setPatternDefinition(std::move(lines));
                        return Take::Taken;
                    }
                    return Take::Unknown;
            }
        case kSeeds:
            if (v.code == 10 && in.point(v, p)) {
                auto seeds = e.seedPoints();
                seeds.push_back({p.x, p.y});
                e.setSeedPoints(std::move(seeds));
                return Take::Taken;
            }
            return Take::Unknown;
    }
    return Take::Unknown;
}

void finishHatch(AcDbObject& o, In& in) {
    auto& e = static_cast<AcDbHatch&>(o);
    // A pattern definition is only kept for patterns that have one.
    if (e.isSolidFill())
        e.setPatternDefinition({});
    in.phase = 0;
}

// --- 3DSOLID and REGION ---

constexpr int kAcisData = -1;  // marks the first modeler line in the decoding state
// --------------------------------------------------------------------------

void encodeModeler(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbModelerEntity&>(o);
    out.marker("AcDbModelerGeometry");
    out.int16(70, 1);
    for (const TypedValue& v : e.acisData())
        out.item(v);
    out.unmodelled(o, "AcDbModelerGeometry");
}

Take takeModeler(AcDbObject& o, const TypedValue& v, In& in) {
    auto& e = static_cast<AcDbModelerEntity&>(o);
    long i;
    if (in.subclass != "AcDbModelerGeometry" && !in.subclass.empty())
        return Take::Unknown;
    switch (v.code) {
        case 70:
            in.integer(v, i);
            return Take::Taken;
        case 1:
        case 3: {
            if (!v.asText()) {
                in.problem(v, "einen Text");
                return Take::Taken;
            }
            // A new body replaces the old one when its first line comes.
            if (in.firstOf(kAcisData))
                e.setAcisData({});
            e.appendAcisData(v);
            return Take::Taken;
        }
        default:
            return Take::Unknown;
    }
}

// A region with a planar body is written in the modeler's text form; one without keeps what it
// was read with.
void encodeRegion(const AcDbObject& o, Out& out) {
    const auto& e = static_cast<const AcDbRegion&>(o);
    if (!e.body()) {
        encodeModeler(o, out);
        return;
    }
    out.marker("AcDbModelerGeometry");
    out.int16(70, 1);
    // A fixed date keeps files of the same drawing the same.
    const cad::SatWriteOptions options{"Heliaris", "Sat Jan 01 00:00:00 2000"};
    if (!out.bodyOutside(*e.body(), options)) {
        // The body's lines as the values of their groups, each line made in one text.
        class Groups final : public cad::SatOutput {
          public:
            explicit Groups(Out& out) : out_(out) {}
            std::string& beginLine() override {
                text_.clear();
                return text_;
            }
            void endLine() override {
                groups_.clear();
                cad::appendSatLineGroups(text_, groups_);
                for (cad::DxfStringGroup& g : groups_)
                    out_.text(g.code, std::move(g.value));
            }

          private:
            Out& out_;
            std::string text_;
            std::vector<cad::DxfStringGroup> groups_;
        } groups(out);
        out.reserve(cad::satLineCount(*e.body()) + 8);
        cad::writeSat(*e.body(), options, groups);
    }
    out.unmodelled(o, "AcDbModelerGeometry");
}

void finishRegion(AcDbObject& o, In& in) {
    auto& e = static_cast<AcDbRegion&>(o);
    if (!in.seen.count(kAcisData))
        return;
    std::vector<cad::DxfStringGroup> groups;
    for (const TypedValue& v : e.acisData())
        if (const std::string* s = v.asText())
            groups.push_back({v.code, *s});
    std::vector<std::string> lines;
    if (cad::satFromDxfGroups(groups, lines) != cad::RegionStatus::ok)
        return;
    cad::SatReadResult body = cad::regionFromSatLines(lines);
    // Bodies other than planar regions with straight edges stay as they were read.
    if (body.status == cad::RegionStatus::ok)
        e.setBody(std::move(body.region));
}

}  // namespace

// --- common part ---------------------------------------------------------------------------------

bool isEntityCommonCode(int code) {
    switch (code) {
        case 6:
        case 8:
        case 48:
        case 60:
        case 62:
        case 67:
        case 92:
        case 160:  // the proxy graphics' size as a 64-bit number (92 before R2010)
        case 284:
        case 310:
        case 347:
        case 370:
        case 390:
        case 420:
        case 430:
        case 440:
            return true;
        default:
            return false;
    }
}

void encodeEntityCommon(const AcDbEntity& e, Out& out) {
    out.marker("AcDbEntity");
    out.unmodelled(e, "AcDbEntity");
    out.text(8, e.layer());
    if (!equalsNoCase(e.linetype(), "ByLayer"))
        out.text(6, e.linetype());
    if (e.colorIndex() != kColorByLayer)
        out.int16(62, e.colorIndex());
    if (e.visibility() == AcDb::kInvisible)
        out.int16(60, 1);
}

Take takeEntityCommon(AcDbEntity& e, const TypedValue& v, In& in) {
    std::string s;
    long i;
    switch (v.code) {
        case 8:
            if (in.text(v, s) && e.setLayer(s) != Acad::eOk)
                in.problem(v, "einen Layernamen");
            return Take::Taken;
        case 6:
            if (in.text(v, s) && e.setLinetype(s) != Acad::eOk)
                in.problem(v, "einen Linientyp");
            return Take::Taken;
        case 62:
            if (in.integer(v, i) && e.setColorIndex(static_cast<int>(std::labs(i))) != Acad::eOk)
                in.problem(v, "eine Farbnummer 0 bis 256");
            return Take::Taken;
        case 60:
            if (in.integer(v, i))
                e.setVisibility(i ? AcDb::kInvisible : AcDb::kVisible);
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

std::span<const KindCodec> entityCodecs() {
    static const KindCodec codecs[] = {
        {"LINE", "AcDbLine", true, isClass<AcDbLine>, makeClass<AcDbLine>, encodeLine, takeLine,
         noFinish},
        {"CIRCLE", "AcDbCircle", true, isClass<AcDbCircle>, makeClass<AcDbCircle>, encodeCircle,
         takeCircle, finishCircle},
        {"3DFACE", "AcDbFace", true, isClass<AcDbFace>, makeClass<AcDbFace>, encodeFace, takeFace,
         noFinish},
        {"LWPOLYLINE", "AcDbPolyline", true, isClass<AcDbPolyline>, makeClass<AcDbPolyline>,
         encodeLwPolyline, takeLwPolyline, noFinish},
        {"POLYLINE", "AcDb2dPolyline", true, isHeavyPolyline, makeHeavyPolyline,
         encodeHeavyPolyline, takeHeavyPolyline, finishHeavyPolyline},
        {"MTEXT", "AcDbMText", true, isClass<AcDbMText>, makeClass<AcDbMText>, encodeMText,
         takeMText, finishMText},
        {"TEXT", "AcDbText", true, isClass<AcDbText>, makeClass<AcDbText>, encodeText, takeText,
         finishText},
        {"INSERT", "AcDbBlockReference", true, isClass<AcDbBlockReference>,
         makeClass<AcDbBlockReference>, encodeInsert, takeInsert, finishInsert},
        {"HATCH", "AcDbHatch", true, isClass<AcDbHatch>, makeClass<AcDbHatch>, encodeHatch,
         takeHatch, finishHatch},
        {"3DSOLID", "AcDbModelerGeometry", true, isClass<AcDb3dSolid>, makeClass<AcDb3dSolid>,
         encodeModeler, takeModeler, noFinish},
        {"REGION", "AcDbModelerGeometry", true, isClass<AcDbRegion>, makeClass<AcDbRegion>,
         encodeRegion, takeModeler, finishRegion},
    };
    return codecs;
}

}  // namespace cad::codec::detail
