// The database as a DXF file.
#include <algorithm>
#include <optional>
#include <set>

#include "platform/cad/codec/object_codec.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/modeler_data.h"
#include "platform/cad/dxf/value_tags.h"
#include "platform/cad/region/sat_cipher.h"

namespace cad::dxf {

namespace {

// Where the writer puts the file: sections in memory, or a file stream.
class TagSink {
  public:
    virtual ~TagSink() = default;
    virtual void header(const Header& header) = 0;
    virtual void beginSection(std::string_view name) = 0;
    virtual void tags(std::span<const Tag> tags) = 0;
    virtual void endSection() = 0;
    // Whether the sink writes the text of planar bodies itself (regionBody), rather than taking
    // it as tags.
    virtual bool writesBodies() const { return false; }
    virtual void regionBody(const cad::PlanarRegion& /*body*/,
                            const cad::SatWriteOptions& /*options*/) {}
};

class FileSink final : public TagSink {
  public:
    void header(const Header& header) override { file.header = header; }
    void beginSection(std::string_view name) override {
        file.sections.push_back({std::string(name), 0, {}});
    }
    void tags(std::span<const Tag> tags) override {
        auto& into = file.sections.back().tags;
        into.insert(into.end(), tags.begin(), tags.end());
    }
    void endSection() override {}

    DxfFile file;
};

// A body's SAT text made straight into the file's buffer: each line ciphered where it was made
// into the values of its groups 1 and 3.
class SatToStream final : public cad::SatOutput {
  public:
    explicit SatToStream(DxfFileStream& stream)
        : stream_(stream), groupBreak_(stream.groupBreak(3)) {}
    std::string& beginLine() override {
        std::string& text = stream_.beginValue(1);
        line_ = &text;
        start_ = text.size();
        return text;
    }
    void endLine() override {
        cad::satLineToDxfText(*line_, start_, groupBreak_);
        stream_.endValue();
    }

  private:
    DxfFileStream& stream_;
    const std::string groupBreak_;
    std::string* line_ = nullptr;
    std::size_t start_ = 0;
};

class StreamSink final : public TagSink {
  public:
    explicit StreamSink(DxfFileStream& stream) : stream_(stream), sat_(stream) {}
    void header(const Header& header) override { stream_.header(header); }
    void beginSection(std::string_view name) override { stream_.beginSection(name); }
    void tags(std::span<const Tag> tags) override { stream_.tags(tags); }
    void endSection() override { stream_.endSection(); }
    bool writesBodies() const override { return true; }
    void regionBody(const cad::PlanarRegion& body, const cad::SatWriteOptions& options) override {
        if (!stream_.ok())
            return;
        if (!numbers_)
            numbers_.emplace();
        cad::writeSat(body, options, sat_, &*numbers_);
    }

  private:
    DxfFileStream& stream_;
    SatToStream sat_;
    // Regions side by side share their plane, corners and edges; made with the first body.
    std::optional<cad::SatNumberTexts> numbers_;
};

class Writer {
  public:
    explicit Writer(const AcDbDatabase& db) : db_(db), modelerData_(liveModelerData(db)) {
        const std::vector<AcDbObjectId> ids = db.allObjectIds();
        objects_.reserve(ids.size());
        for (const AcDbObjectId& id : ids) {
            bump(id.handle());
            // Handles kept inside objects (vertices, block begin and end) count as well.
            const AcDbObject* o = db.objectAt(id);
            objects_.push_back(o);
            if (auto* pl = AcDbHeavyPolyline::cast(o)) {
                for (const auto& v : pl->vertexRecords())
                    bump(v.handle);
                bump(pl->seqendHandle());
            }
            if (auto* btr = AcDbBlockTableRecord::cast(o)) {
                bump(btr->beginHandle());
                bump(btr->endHandle());
            }
            if (auto* ref = AcDbBlockReference::cast(o))
                bump(ref->seqendHandle());
        }
    }

    // Writes the whole file into `sink`, one object at a time.
    void write(TagSink& sink);
    // $ACADVER of the file: binary modeler bodies need a version that carries them.
    std::string_view version() const {
        return modelerData_.empty() ? kWriteVersion : kModelerDataVersion;
    }

  private:
    void bump(AcDbHandle h) { nextHandle_ = std::max(nextHandle_, h.value() + 1); }
    std::uint64_t newHandle() { return nextHandle_++; }
    std::uint64_t handleOr(AcDbHandle h) { return h.isNull() ? newHandle() : h.value(); }

    void collectMissingNames();
    // The handles the file will give out beyond those of the drawing: the header comes first,
    // and its handle seed must lie above every handle written after it.
    std::uint64_t countNewHandles() const;
    Header header(std::uint64_t handSeed) const;
    void writeTables();
    void writeBlocks();
    void writeEntities();
    void writeObjects();
    // Hands the tags made so far to the sink.
    void flush() {
        sink_->tags(out_);
        out_.clear();
    }

    // One object: type, handle, extension dictionary and reactors, owner, data, Xdata. A region's
    // body may go to the sink in the middle of the object, after the tags made so far: `out`
    // must be the writer's own list, filled in file order.
    void writeObject(std::vector<Tag>& out, const AcDbObject& o, const std::string& type,
                     int handleCode = 5);
    void writeEntity(std::vector<Tag>& out, const AcDbEntity& e);
    void writeXdata(std::vector<Tag>& out, const AcDbObject& o);
    void writeSeqend(std::vector<Tag>& out, const AcDbEntity& owner, AcDbHandle handle);
    // Whether the entities of a block go into the BLOCKS section: all but those of model and
    // paper space, which go into ENTITIES (the other layouts' blocks keep theirs).
    bool entitiesInBlock(const AcDbBlockTableRecord& btr) const {
        return btr.objectId() != db_.modelSpaceId() && btr.objectId() != db_.paperSpaceId();
    }

    const AcDbDatabase& db_;
    std::vector<const AcDbObject*> objects_;  // every object, in the order of their handles
    TagSink* sink_ = nullptr;
    std::vector<Tag> out_;  // the tags of the object being written
    std::uint64_t nextHandle_ = 1;
    // Layers and applications named by objects but missing from their tables: written with new
    // handles so that the file is complete.
    std::vector<std::string> missingLayers_, missingApps_;
    // The ACDSDATA section to write: the bodies of entities still in the drawing.
    TypedValueList modelerData_;
};

void Writer::collectMissingNames() {
    std::set<std::string> layers, apps;
    for (const AcDbObject* o : objects_) {
        if (o->isErased())
            continue;
        if (auto* e = AcDbEntity::cast(o))
            layers.insert(e->layer());
        for (const auto& g : o->xdata())
            if (!g.app.empty())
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
        if (g.app.empty())
            continue;  // no file can name it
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
    if (!sink_->writesBodies()) {
        codec::encode(o, data);
        appendTags(std::move(data), out);
        writeXdata(out, o);
        return;
    }
    // A planar body's text goes to the file as it is made, between the tags before and after it.
    codec::RegionBody body;
    codec::encode(o, data, body);
    if (body.body) {
        TypedValueList after(
            std::make_move_iterator(data.begin() + static_cast<std::ptrdiff_t>(body.at)),
            std::make_move_iterator(data.end()));
        data.resize(body.at);
        appendTags(std::move(data), out);
        sink_->tags(out);
        out.clear();
        sink_->regionBody(*body.body, body.options);
        data = std::move(after);
    }
    appendTags(std::move(data), out);
    writeXdata(out, o);
}

void Writer::writeSeqend(std::vector<Tag>& out, const AcDbEntity& e, AcDbHandle handle) {
    out.push_back(Tag::text(0, "SEQEND"));
    out.push_back(Tag::handle(5, handleOr(handle)));
    out.push_back(Tag::handle(330, e.objectId().handle().value()));
    out.push_back(Tag::text(100, "AcDbEntity"));
    out.push_back(Tag::text(8, e.layer()));
}

void Writer::writeEntity(std::vector<Tag>& out, const AcDbEntity& e) {
    writeObject(out, e, codec::dxfTypeOf(e));
    if (const auto* ref = AcDbBlockReference::cast(&e)) {
        // Attributes follow their reference, closed by a SEQEND.
        bool any = false;
        for (const AcDbObjectId& aid : ref->attributeIds())
            if (const AcDbObject* a = db_.objectAt(aid); a && !a->isErased()) {
                writeObject(out, *a, codec::dxfTypeOf(*a));
                any = true;
            }
        if (any)
            writeSeqend(out, e, ref->seqendHandle());
        return;
    }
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
        appendTags(std::move(data), out);
    }
    writeSeqend(out, e, pl->seqendHandle());
}

std::uint64_t Writer::countNewHandles() const {
    std::uint64_t n = missingLayers_.size() + missingApps_.size();
    const auto unset = [](AcDbHandle h) { return h.isNull() ? 1U : 0U; };
    auto countEntities = [&](const AcDbBlockTableRecord& btr) {
        for (const AcDbObjectId& eid : btr.entityIds()) {
            const AcDbObject* e = db_.objectAt(eid);
            if (auto* pl = AcDbHeavyPolyline::cast(e)) {
                for (const auto& v : pl->vertexRecords())
                    n += unset(v.handle);
                n += unset(pl->seqendHandle());
            }
            if (auto* ref = AcDbBlockReference::cast(e)) {
                const auto& attributes = ref->attributeIds();
                if (std::any_of(attributes.begin(), attributes.end(), [&](AcDbObjectId a) {
                        const AcDbObject* o = db_.objectAt(a);
                        return o && !o->isErased();
                    }))
                    n += unset(ref->seqendHandle());
            }
        }
    };
    if (const AcDbSymbolTable* bt = db_.table("BLOCK_RECORD"))
        for (const AcDbObjectId& bid : bt->recordIds())
            if (const auto* btr = AcDbBlockTableRecord::cast(db_.objectAt(bid))) {
                n += unset(btr->beginHandle()) + unset(btr->endHandle());
                if (entitiesInBlock(*btr))
                    countEntities(*btr);
            }
    for (const AcDbObjectId& space : {db_.modelSpaceId(), db_.paperSpaceId()})
        if (const auto* btr = AcDbBlockTableRecord::cast(db_.objectAt(space)))
            countEntities(*btr);
    return n;
}

Header Writer::header(std::uint64_t handSeed) const {
    Header header;
    for (const AcDbHeaderVariable& v : db_.headerVariables()) {
        std::vector<Tag> tags;
        appendTags(v.values, tags);
        header.set(v.name, std::move(tags));
    }
    header.setAcadVer(version());
    header.setDwgCodePage("ANSI_1252");
    if (!header.find("$INSUNITS"))
        header.setInsUnits(6);
    header.setHandSeed(handSeed);
    return header;
}

void Writer::writeTables() {
    for (const AcDbObjectId& tid : db_.tableIds()) {
        const auto* table = AcDbSymbolTable::cast(db_.objectAt(tid));
        if (!table)
            continue;
        const std::string& name = table->tableName();
        std::vector<Tag>& out = out_;
        out.push_back(Tag::text(0, "TABLE"));
        out.push_back(Tag::text(2, name));
        out.push_back(Tag::handle(5, tid.handle().value()));
        out.push_back(Tag::handle(330, 0));
        TypedValueList data;
        codec::encode(*table, data);
        // The number of entries counts those the file adds for names used but not listed.
        const std::size_t added = name == "LAYER"   ? missingLayers_.size()
                                  : name == "APPID" ? missingApps_.size()
                                                    : 0;
        const auto count = std::find_if(data.begin(), data.end(),
                                        [](const TypedValue& v) { return v.code == 70; });
        if (added > 0 && count != data.end())
            if (const auto* n = std::get_if<std::int16_t>(&count->value))
                *count = TypedValue::int16(70, static_cast<std::int16_t>(*n + added));
        appendTags(std::move(data), out);
        for (const AcDbObjectId& rid : table->recordIds()) {
            const AcDbObject* rec = db_.objectAt(rid);
            // Records keep their own kind, also in a table whose name is not a kind's.
            std::string type = codec::dxfTypeOf(*rec);
            if (type.empty())
                type = name;
            writeObject(out, *rec, type, type == "DIMSTYLE" ? 105 : 5);
            flush();
        }
        auto addRecord = [&](AcDbSymbolTableRecord& rec) {
            out.push_back(Tag::text(0, name));
            out.push_back(Tag::handle(5, newHandle()));
            out.push_back(Tag::handle(330, tid.handle().value()));
            TypedValueList d;
            codec::encode(rec, d);
            appendTags(std::move(d), out);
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
        flush();
    }
}

void Writer::writeBlocks() {
    const AcDbSymbolTable* bt = db_.table("BLOCK_RECORD");
    if (!bt)
        return;
    std::vector<Tag>& out = out_;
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
        if (entitiesInBlock(*btr))
            for (const AcDbObjectId& eid : btr->entityIds()) {
                writeEntity(out, *AcDbEntity::cast(db_.objectAt(eid)));
                flush();
            }
        out.push_back(Tag::text(0, "ENDBLK"));
        out.push_back(Tag::handle(5, handleOr(btr->endHandle())));
        out.push_back(Tag::handle(330, bid.handle().value()));
        out.push_back(Tag::text(100, "AcDbEntity"));
        if (equalsNoCase(btr->getName(), ACDB_PAPER_SPACE))
            out.push_back(Tag::integer(67, 1));
        out.push_back(Tag::text(8, btr->beginLayer()));
        out.push_back(Tag::text(100, "AcDbBlockEnd"));
        flush();
    }
}

void Writer::writeEntities() {
    for (const AcDbObjectId& space : {db_.modelSpaceId(), db_.paperSpaceId()}) {
        const auto* btr = AcDbBlockTableRecord::cast(db_.objectAt(space));
        if (!btr)
            continue;
        for (const AcDbObjectId& eid : btr->entityIds()) {
            writeEntity(out_, *AcDbEntity::cast(db_.objectAt(eid)));
            flush();
        }
    }
}

void Writer::writeObjects() {
    const AcDbObject* root = db_.objectAt(db_.namedObjectsDictionaryId());
    if (root) {
        writeObject(out_, *root, "DICTIONARY");
        flush();
    }
    for (const AcDbObject* o : objects_) {
        if (o == root || o->isErased() || AcDbEntity::cast(o) || AcDbSymbolTable::cast(o) ||
            AcDbSymbolTableRecord::cast(o))
            continue;
        // Objects whose owner is gone (an erased dictionary) go with it.
        const AcDbObject* owner = db_.objectAt(o->ownerId());
        if (owner && owner->isErased())
            continue;
        writeObject(out_, *o, codec::dxfTypeOf(*o));
        flush();
    }
}

void Writer::write(TagSink& sink) {
    sink_ = &sink;
    collectMissingNames();
    sink.header(header(nextHandle_ + countNewHandles()));
    // Sections kept as read: the classes, the binary modeler data of newer versions (without
    // the bodies of erased entities) and a thumbnail after the objects.
    auto kept = [&](const std::string& name) {
        bool found = false;
        for (const AcDbHeaderVariable& k : db_.keptSections())
            if (k.name == name) {
                if (!found)
                    sink.beginSection(name);
                found = true;
                appendTags(k.values, out_);
                flush();
            }
        return found;
    };
    if (!kept("CLASSES"))
        sink.beginSection("CLASSES");
    sink.endSection();
    const auto section = [&](std::string_view name, void (Writer::*part)()) {
        sink.beginSection(name);
        (this->*part)();
        sink.endSection();
    };
    section("TABLES", &Writer::writeTables);
    section("BLOCKS", &Writer::writeBlocks);
    section("ENTITIES", &Writer::writeEntities);
    section("OBJECTS", &Writer::writeObjects);
    if (!modelerData_.empty()) {
        sink.beginSection(section::kAcDsData);
        appendTags(modelerData_, out_);
        flush();
        sink.endSection();
    }
    if (kept("THUMBNAILIMAGE"))
        sink.endSection();
}

}  // namespace

DxfFile drawingToFile(const AcDbDatabase& db) {
    FileSink sink;
    Writer(db).write(sink);
    return std::move(sink.file);
}

WriteResult saveDrawing(const AcDbDatabase& db, const std::filesystem::path& path) {
    Writer writer(db);
    DxfFileStream stream(path, encodingFor(writer.version(), "ANSI_1252"));
    StreamSink sink(stream);
    writer.write(sink);
    return stream.finish();
}

}  // namespace cad::dxf
