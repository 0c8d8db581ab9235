// Group codes of the symbol tables and their records.
#include "kind_codec.h"
#include "platform/cad/core/block.h"

namespace cad::codec::detail {

namespace {

// Name and flags, common to every record.
Take takeRecordCommon(AcDbSymbolTableRecord& r, const TypedValue& v, In& in) {
    std::string s;
    long i;
    switch (v.code) {
        case 2:
            if (in.text(v, s) && r.setName(s) != Acad::eOk)
                in.problem(v, "einen neuen, nicht leeren Namen");
            return Take::Taken;
        case 70:
            if (in.integer(v, i))
                r.setFlags(static_cast<int>(i));
            return Take::Taken;
        default:
            return Take::Unknown;
    }
}

void encodeRecordHead(const AcDbSymbolTableRecord& r, Out& out, const char* marker) {
    out.marker("AcDbSymbolTableRecord");
    out.unmodelled(r, "AcDbSymbolTableRecord");
    out.marker(marker);
    out.text(2, r.getName());
    out.int16(70, r.flags());
}

// --- TABLE ---------------------------------------------------------------------------------------

void encodeTable(const AcDbObject& o, Out& out) {
    const auto& t = static_cast<const AcDbSymbolTable&>(o);
    out.marker("AcDbSymbolTable");
    out.int16(70, static_cast<int>(t.recordIds().size()));
    out.unmodelled(o, "AcDbSymbolTable");
    // The dimension style table has a subclass of its own; what it holds is kept as read.
    if (t.tableName() == "DIMSTYLE") {
        out.marker("AcDbDimStyleTable");
        out.unmodelled(o, "AcDbDimStyleTable");
    }
}

Take takeTable(AcDbObject&, const TypedValue& v, In& in) {
    long i;
    if (v.code == 2)
        return Take::Taken;  // the table's name, fixed when it was made
    if (v.code == 70 && in.subclass != "AcDbDimStyleTable") {
        in.integer(v, i);  // the count follows from the records
        return Take::Taken;
    }
    return Take::Unknown;
}

std::unique_ptr<AcDbObject> makeTable(const TypedValueList& data) {
    for (const TypedValue& v : data)
        if (v.code == 2 && v.asText())
            return std::make_unique<AcDbSymbolTable>(*v.asText());
    return std::make_unique<AcDbSymbolTable>();
}

// --- LAYER ---------------------------------------------------------------------------------------

void encodeLayer(const AcDbObject& o, Out& out) {
    const auto& r = static_cast<const AcDbLayerTableRecord&>(o);
    encodeRecordHead(r, out, "AcDbLayerTableRecord");
    out.int16(62, r.isOff() ? -r.colorIndex() : r.colorIndex());
    out.text(6, r.linetype());
    out.unmodelled(o, "AcDbLayerTableRecord");
}

Take takeLayer(AcDbObject& o, const TypedValue& v, In& in) {
    auto& r = static_cast<AcDbLayerTableRecord&>(o);
    std::string s;
    long i;
    switch (v.code) {
        case 62:
            if (in.integer(v, i)) {
                r.setIsOff(i < 0);
                if (r.setColorIndex(static_cast<int>(std::labs(i))) != Acad::eOk)
                    in.problem(v, "eine Farbnummer 1 bis 255");
            }
            return Take::Taken;
        case 6:
            if (in.text(v, s))
                r.setLinetype(s);
            return Take::Taken;
        default:
            return takeRecordCommon(r, v, in);
    }
}

// --- LTYPE ---------------------------------------------------------------------------------------

void encodeLinetype(const AcDbObject& o, Out& out) {
    const auto& r = static_cast<const AcDbLinetypeTableRecord&>(o);
    encodeRecordHead(r, out, "AcDbLinetypeTableRecord");
    out.text(3, r.comments());
    out.int16(72, 65);
    out.int16(73, static_cast<int>(r.dashes().size()));
    double total = 0.0;
    for (double d : r.dashes())
        total += std::fabs(d);
    out.real(40, total);
    for (double d : r.dashes()) {
        out.real(49, d);
        out.int16(74, 0);
    }
    out.unmodelled(o, "AcDbLinetypeTableRecord");
}

Take takeLinetype(AcDbObject& o, const TypedValue& v, In& in) {
    auto& r = static_cast<AcDbLinetypeTableRecord&>(o);
    std::string s;
    long i;
    double d;
    switch (v.code) {
        case 3:
            if (in.text(v, s))
                r.setComments(s);
            return Take::Taken;
        case 72:
        case 73:
        case 74:
            in.integer(v, i);
            return Take::Taken;
        case 40:
            in.real(v, d);
            return Take::Taken;
        case 49:
            if (in.real(v, d)) {
                auto dashes = in.firstOf(49) ? std::vector<double>{} : r.dashes();
                dashes.push_back(d);
                r.setDashes(std::move(dashes));
            }
            return Take::Taken;
        default:
            return takeRecordCommon(r, v, in);
    }
}

// --- APPID, UCS, BLOCK_RECORD, others ------------------------------------------------------------

void encodeRegApp(const AcDbObject& o, Out& out) {
    encodeRecordHead(static_cast<const AcDbSymbolTableRecord&>(o), out, "AcDbRegAppTableRecord");
    out.unmodelled(o, "AcDbRegAppTableRecord");
}

Take takeRecord(AcDbObject& o, const TypedValue& v, In& in) {
    return takeRecordCommon(static_cast<AcDbSymbolTableRecord&>(o), v, in);
}

// The entries of shape files (flag 1), which complex linetypes name by handle, have no name:
// whether an entry without one may stay is the table's to say.
Take takeTextStyle(AcDbObject& o, const TypedValue& v, In& in) {
    if (v.code == 2 && v.asText() && v.asText()->empty())
        return Take::Taken;
    return takeRecord(o, v, in);
}

void encodeUcs(const AcDbObject& o, Out& out) {
    const auto& r = static_cast<const AcDbUCSTableRecord&>(o);
    encodeRecordHead(r, out, "AcDbUCSTableRecord");
    out.point(10, r.origin());
    out.vector(11, r.xAxis());
    out.vector(12, r.yAxis());
    out.unmodelled(o, "AcDbUCSTableRecord");
}

Take takeUcs(AcDbObject& o, const TypedValue& v, In& in) {
    auto& r = static_cast<AcDbUCSTableRecord&>(o);
    AcGePoint3d p;
    switch (v.code) {
        case 10:
            if (in.point(v, p))
                r.setOrigin(p);
            return Take::Taken;
        case 11:
            if (in.point(v, p))
                r.setXAxis({p.x, p.y, p.z});
            return Take::Taken;
        case 12:
            if (in.point(v, p))
                r.setYAxis({p.x, p.y, p.z});
            return Take::Taken;
        default:
            return takeRecordCommon(r, v, in);
    }
}

void encodeBlockRecord(const AcDbObject& o, Out& out) {
    const auto& r = static_cast<const AcDbBlockTableRecord&>(o);
    out.marker("AcDbSymbolTableRecord");
    out.unmodelled(r, "AcDbSymbolTableRecord");
    out.marker("AcDbBlockTableRecord");
    out.text(2, r.getName());
    out.unmodelled(o, "AcDbBlockTableRecord");
}

Take takeBlockRecord(AcDbObject& o, const TypedValue& v, In& in) {
    // Group 70 of a block record holds its insert units, not flags: kept as read.
    if (v.code == 70)
        return Take::Unknown;
    return takeRecordCommon(static_cast<AcDbSymbolTableRecord&>(o), v, in);
}

const char* genericMarker(const std::string& type) {
    if (type == "VPORT")
        return "AcDbViewportTableRecord";
    if (type == "STYLE")
        return "AcDbTextStyleTableRecord";
    if (type == "VIEW")
        return "AcDbViewTableRecord";
    if (type == "DIMSTYLE")
        return "AcDbDimStyleTableRecord";
    return "AcDbSymbolTableRecord";
}

void encodeGeneric(const AcDbObject& o, Out& out) {
    const auto& r = static_cast<const AcDbGenericTableRecord&>(o);
    const char* marker = genericMarker(r.dxfType());
    encodeRecordHead(r, out, marker);
    if (r.unmodelled().empty() && r.dxfType() == "STYLE") {
        // A new text style: the standard font at no fixed height.
        out.real(40, 0.0);
        out.real(41, 1.0);
        out.real(50, 0.0);
        out.int16(71, 0);
        out.real(42, 2.5);
        out.text(3, "txt");
        out.text(4, "");
    }
    out.unmodelled(o, marker);
}

bool isGeneric(const AcDbObject& o) {
    return o.isA() == AcDbGenericTableRecord::desc();
}

}  // namespace

std::span<const KindCodec> tableCodecs() {
    static const KindCodec codecs[] = {
        {"TABLE", "AcDbSymbolTable", false, isClass<AcDbSymbolTable>, makeTable, encodeTable,
         takeTable, noFinish},
        {"LAYER", "AcDbLayerTableRecord", false, isClass<AcDbLayerTableRecord>,
         makeClass<AcDbLayerTableRecord>, encodeLayer, takeLayer, noFinish},
        {"LTYPE", "AcDbLinetypeTableRecord", false, isClass<AcDbLinetypeTableRecord>,
         makeClass<AcDbLinetypeTableRecord>, encodeLinetype, takeLinetype, noFinish},
        {"APPID", "AcDbRegAppTableRecord", false, isClass<AcDbRegAppTableRecord>,
         makeClass<AcDbRegAppTableRecord>, encodeRegApp, takeRecord, noFinish},
        {"UCS", "AcDbUCSTableRecord", false, isClass<AcDbUCSTableRecord>,
         makeClass<AcDbUCSTableRecord>, encodeUcs, takeUcs, noFinish},
        {"BLOCK_RECORD", "AcDbBlockTableRecord", false, isClass<AcDbBlockTableRecord>,
         makeClass<AcDbBlockTableRecord>, encodeBlockRecord, takeBlockRecord, noFinish},
        // The generic records are matched by their type below (see codecFor).
        {"VPORT", "AcDbViewportTableRecord", false, isGeneric,
         [](const TypedValueList&) -> std::unique_ptr<AcDbObject> {
             return std::make_unique<AcDbGenericTableRecord>("VPORT");
         },
         encodeGeneric, takeRecord, noFinish},
        {"STYLE", "AcDbTextStyleTableRecord", false, isGeneric,
         [](const TypedValueList&) -> std::unique_ptr<AcDbObject> {
             return std::make_unique<AcDbGenericTableRecord>("STYLE");
         },
         encodeGeneric, takeTextStyle, noFinish},
        {"VIEW", "AcDbViewTableRecord", false, isGeneric,
         [](const TypedValueList&) -> std::unique_ptr<AcDbObject> {
             return std::make_unique<AcDbGenericTableRecord>("VIEW");
         },
         encodeGeneric, takeRecord, noFinish},
        {"DIMSTYLE", "AcDbDimStyleTableRecord", false, isGeneric,
         [](const TypedValueList&) -> std::unique_ptr<AcDbObject> {
             return std::make_unique<AcDbGenericTableRecord>("DIMSTYLE");
         },
         encodeGeneric, takeRecord, noFinish},
    };
    return codecs;
}

}  // namespace cad::codec::detail
