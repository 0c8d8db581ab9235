// The database as a DXF file.
#include <algorithm>
#include <set>

#include "platform/cad/codec/object_codec.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/value_tags.h"

namespace cad::dxf {

namespace {

class Writer {
  public:
    explicit Writer(const AcDbDatabase& db) : db_(db) {
        for (const AcDbObjectId& id : db.allObjectIds())
            nextHandle_ = std::max(nextHandle_, id.handle().value() + 1);
        // Handles kept inside objects (vertices, block begin and end) count as well.
        for (const AcDbObjectId& id : db.allObjectIds()) {
            const AcDbObject* o = db.objectAt(id);
            if (auto* pl = AcDbHeavyPolyline::cast(o)) {
                for (const auto& v : pl->vertexRecords())
                    bump(v.handle);
                bump(pl->seqendHandle());
            }
            if (auto* btr = AcDbBlockTableRecord::cast(o)) {
                bump(btr->beginHandle());
                bump(btr->endHandle());
            }
        }
    }

    DxfFile write();

  private:
    void bump(AcDbHandle h) { nextHandle_ = std::max(nextHandle_, h.value() + 1); }
    std::uint64_t newHandle() { return nextHandle_++; }
    std::uint64_t handleOr(AcDbHandle h) { return h.isNull() ? newHandle() : h.value(); }

    void collectMissingNames();
    void writeHeader(DxfFile& file);
    void writeTables(Section& s);
    void writeBlocks(Section& s);
    void writeEntities(Section& s);
    void writeObjects(Section& s);

    // One object: type, handle, extension dictionary and reactors, owner, data, Xdata.
    void writeObject(std::vector<Tag>& out, const AcDbObject& o, const std::string& type,
                     int handleCode = 5);
    void writeEntity(std::vector<Tag>& out, const AcDbEntity& e);
    void writeXdata(std::vector<Tag>& out, const AcDbObject& o);

    const AcDbDatabase& db_;
    std::uint64_t nextHandle_ = 1;
    // Layers and applications named by objects but missing from their tables: written with new
    // handles so that the file is complete.
    std::vector<std::string> missingLayers_, missingApps_;
};

void Writer::collectMissingNames() {
    std::set<std::string> layers, apps;
    for (const AcDbObjectId& id : db_.allObjectIds()) {
        const AcDbObject* o = db_.objectAt(id);
        if (o->isErased())
            continue;
        if (auto* e = AcDbEntity::cast(o))
            layers.insert(e->layer());
        for (const auto& g : o->xdata())
            apps.insert(g.app);
    }
    for (const std::string& l : layers)
        if (!db_.layerId(l).isValid())
            missingLayers_.push_back(l);
    const AcDbSymbolTable* appTable = db_.table("APPID");
    for (const std::string& a : apps)
        if (!appTable || !appTable->has(a))
            missingApps_.push_back(a);
}

void Writer::writeXdata(std::vector<Tag>& out, const AcDbObject& o) {
    for (const auto& g : o.xdata()) {
        out.push_back(Tag::text(1001, g.app));
        appendTags(g.items, out);
    }
}

void Writer::writeObject(std::vector<Tag>& out, const AcDbObject& o, const std::string& type,
                         int handleCode) {
    out.push_back(Tag::text(0, type));
    out.push_back(Tag::handle(handleCode, o.objectId().handle().value()));
    if (const AcDbObjectId x = o.extensionDictionary(); x.isValid() && !x.isErased()) {
        out.push_back(Tag::text(102, "{ACAD_XDICTIONARY"));
        out.push_back(Tag::handle(360, x.handle().value()));
        out.push_back(Tag::text(102, "}"));
    }
    const AcDbObject* owner = db_.objectAt(o.ownerId());
    if (owner && AcDbDictionary::cast(owner)) {
        out.push_back(Tag::text(102, "{ACAD_REACTORS"));
        out.push_back(Tag::handle(330, o.ownerId().handle().value()));
        out.push_back(Tag::text(102, "}"));
    }
    out.push_back(Tag::handle(330, owner ? o.ownerId().handle().value() : 0));
    TypedValueList data;
    codec::encode(o, data);
    appendTags(data, out);
    writeXdata(out, o);
}

void Writer::writeEntity(std::vector<Tag>& out, const AcDbEntity& e) {
    writeObject(out, e, codec::dxfTypeOf(e));
    const auto* pl = AcDbHeavyPolyline::cast(&e);
    if (!pl)
        return;
    // A heavy polyline lists its vertices as entities of their own, closed by a SEQEND.
    for (const auto& v : pl->vertexRecords()) {
        out.push_back(Tag::text(0, "VERTEX"));
        out.push_back(Tag::handle(5, handleOr(v.handle)));
        out.push_back(Tag::handle(330, e.objectId().handle().value()));
        TypedValueList data;
        codec::encodeVertex(*pl, v, data);
        appendTags(data, out);
    }
    out.push_back(Tag::text(0, "SEQEND"));
    out.push_back(Tag::handle(5, handleOr(pl->seqendHandle())));
    out.push_back(Tag::handle(330, e.objectId().handle().value()));
    out.push_back(Tag::text(100, "AcDbEntity"));
    out.push_back(Tag::text(8, e.layer()));
}

void Writer::writeHeader(DxfFile& file) {
    Header header;
    for (const AcDbHeaderVariable& v : db_.headerVariables()) {
        std::vector<Tag> tags;
        appendTags(v.values, tags);
        header.set(v.name, std::move(tags));
    }
    header.setAcadVer(kWriteVersion);
    header.setDwgCodePage("ANSI_1252");
    if (!header.find("$INSUNITS"))
        header.setInsUnits(6);
    header.setHandSeed(nextHandle_);
    file.header = std::move(header);
}

void Writer::writeTables(Section& s) {
    for (const AcDbObjectId& tid : db_.tableIds()) {
        const auto* table = AcDbSymbolTable::cast(db_.objectAt(tid));
        if (!table)
            continue;
        const std::string& name = table->tableName();
        std::vector<Tag>& out = s.tags;
        out.push_back(Tag::text(0, "TABLE"));
        out.push_back(Tag::text(2, name));
        out.push_back(Tag::handle(5, tid.handle().value()));
        out.push_back(Tag::handle(330, 0));
        TypedValueList data;
        codec::encode(*table, data);
        appendTags(data, out);
        const int handleCode = name == "DIMSTYLE" ? 105 : 5;
        for (const AcDbObjectId& rid : table->recordIds()) {
            const AcDbObject* rec = db_.objectAt(rid);
            writeObject(out, *rec, name, handleCode);
        }
        auto addRecord = [&](AcDbSymbolTableRecord& rec) {
            out.push_back(Tag::text(0, name));
            out.push_back(Tag::handle(5, newHandle()));
            out.push_back(Tag::handle(330, tid.handle().value()));
            TypedValueList d;
            codec::encode(rec, d);
            appendTags(d, out);
        };
        if (name == "LAYER")
            for (const std::string& l : missingLayers_) {
                AcDbLayerTableRecord rec;
                rec.setName(l);
                addRecord(rec);
            }
        if (name == "APPID")
            for (const std::string& a : missingApps_) {
                AcDbRegAppTableRecord rec;
                rec.setName(a);
                addRecord(rec);
            }
        out.push_back(Tag::text(0, "ENDTAB"));
    }
}

void Writer::writeBlocks(Section& s) {
    const AcDbSymbolTable* bt = db_.table("BLOCK_RECORD");
    if (!bt)
        return;
    std::vector<Tag>& out = s.tags;
    for (const AcDbObjectId& bid : bt->recordIds()) {
        const auto* btr = AcDbBlockTableRecord::cast(db_.objectAt(bid));
        if (!btr)
            continue;
        out.push_back(Tag::text(0, "BLOCK"));
        out.push_back(Tag::handle(5, handleOr(btr->beginHandle())));
        out.push_back(Tag::handle(330, bid.handle().value()));
        out.push_back(Tag::text(100, "AcDbEntity"));
        if (equalsNoCase(btr->getName(), ACDB_PAPER_SPACE))
            out.push_back(Tag::integer(67, 1));
        out.push_back(Tag::text(8, btr->beginLayer()));
        out.push_back(Tag::text(100, "AcDbBlockBegin"));
        out.push_back(Tag::text(2, btr->getName()));
        out.push_back(Tag::integer(70, btr->flags()));
        appendTags(TypedValue::point(10, btr->origin()), out);
        out.push_back(Tag::text(3, btr->getName()));
        out.push_back(Tag::text(1, ""));
        appendTags(btr->beginUnmodelled(), out);
        // Model and paper space keep their entities in the ENTITIES section.
        if (!btr->isLayout())
            for (const AcDbObjectId& eid : btr->entityIds())
                writeEntity(out, *AcDbEntity::cast(db_.objectAt(eid)));
        out.push_back(Tag::text(0, "ENDBLK"));
        out.push_back(Tag::handle(5, handleOr(btr->endHandle())));
        out.push_back(Tag::handle(330, bid.handle().value()));
        out.push_back(Tag::text(100, "AcDbEntity"));
        if (equalsNoCase(btr->getName(), ACDB_PAPER_SPACE))
            out.push_back(Tag::integer(67, 1));
        out.push_back(Tag::text(8, btr->beginLayer()));
        out.push_back(Tag::text(100, "AcDbBlockEnd"));
    }
}

void Writer::writeEntities(Section& s) {
    for (const AcDbObjectId& space : {db_.modelSpaceId(), db_.paperSpaceId()}) {
        const auto* btr = AcDbBlockTableRecord::cast(db_.objectAt(space));
        if (!btr)
            continue;
        for (const AcDbObjectId& eid : btr->entityIds())
            writeEntity(s.tags, *AcDbEntity::cast(db_.objectAt(eid)));
    }
}

void Writer::writeObjects(Section& s) {
    const AcDbObject* root = db_.objectAt(db_.namedObjectsDictionaryId());
    if (root)
        writeObject(s.tags, *root, "DICTIONARY");
    for (const AcDbObjectId& id : db_.allObjectIds()) {
        const AcDbObject* o = db_.objectAt(id);
        if (o == root || o->isErased() || AcDbEntity::cast(o) || AcDbSymbolTable::cast(o) ||
            AcDbSymbolTableRecord::cast(o))
            continue;
        // Objects whose owner is gone (an erased dictionary) go with it.
        const AcDbObject* owner = db_.objectAt(o->ownerId());
        if (owner && owner->isErased())
            continue;
        writeObject(s.tags, *o, codec::dxfTypeOf(*o));
    }
}

DxfFile Writer::write() {
    collectMissingNames();
    DxfFile file;
    Section tables{"TABLES", 0, {}}, blocks{"BLOCKS", 0, {}}, entities{"ENTITIES", 0, {}},
        objects{"OBJECTS", 0, {}}, classes{"CLASSES", 0, {}};
    writeTables(tables);
    writeBlocks(blocks);
    writeEntities(entities);
    writeObjects(objects);
    writeHeader(file);  // last: the handle seed is known only now
    // Sections kept as read: the classes, and a thumbnail after the objects. The binary modeler
    // data of newer versions has no place in the version written.
    auto kept = [&](const std::string& name, Section& into) {
        for (const AcDbHeaderVariable& k : db_.keptSections())
            if (k.name == name)
                appendTags(k.values, into.tags);
    };
    kept("CLASSES", classes);
    Section thumbnail{"THUMBNAILIMAGE", 0, {}};
    kept("THUMBNAILIMAGE", thumbnail);
    file.sections.push_back(std::move(classes));
    file.sections.push_back(std::move(tables));
    file.sections.push_back(std::move(blocks));
    file.sections.push_back(std::move(entities));
    file.sections.push_back(std::move(objects));
    if (!thumbnail.tags.empty())
        file.sections.push_back(std::move(thumbnail));
    return file;
}

}  // namespace

DxfFile drawingToFile(const AcDbDatabase& db) {
    return Writer(db).write();
}

WriteResult saveDrawing(const AcDbDatabase& db, const std::filesystem::path& path) {
    return writeDxfFile(drawingToFile(db), path);
}

}  // namespace cad::dxf
