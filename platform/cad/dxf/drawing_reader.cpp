// A DXF file into the database.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "platform/cad/codec/object_codec.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/handle_check.h"
#include "platform/cad/dxf/modeler_data.h"
#include "platform/cad/dxf/tag_value.h"
#include "platform/cad/dxf/value_tags.h"

namespace cad::dxf {

namespace {

// The parts of one tag group: what the codec reads, and what the reader itself takes.
struct Parts {
    std::string type;
    std::uint64_t handle = 0;
    std::uint64_t owner = 0;
    std::uint64_t xdict = 0;
    TypedValueList data;
    std::vector<XdataGroup> xdata;
    std::uint32_t line = 0;
};

class Reader {
  public:
    Reader(ReadMode mode, Diagnostics& diagnostics)
        : mode_(mode), diagnostics_(diagnostics), db_(std::make_unique<AcDbDatabase>(false)) {}

    std::unique_ptr<AcDbDatabase> read(const DxfFile& file);

  private:
    bool strict() const { return mode_ == ReadMode::Strict; }
    void error(std::uint32_t line, std::string what) {
        diagnostics_.push_back({Severity::Error, line, std::move(what), {}});
        failed_ = true;
    }
    // A fault that the recovering reader repairs and the strict one refuses.
    void repairOrFail(std::uint32_t line, std::string what, std::string action) {
        if (strict())
            error(line, std::move(what));
        else
            diagnostics_.push_back({Severity::Repaired, line, std::move(what), std::move(action)});
    }
    void warn(std::uint32_t line, std::string what) {
        diagnostics_.push_back({Severity::Warning, line, std::move(what), {}});
    }

    Parts split(const TagGroup& group);
    // Adds an object under its handle (or a new one), with its Xdata.
    AcDbObjectId add(std::unique_ptr<AcDbObject> object, const Parts& parts, AcDbObjectId owner);
    // The object of a group; null when the recovering reader drops it (reported).
    std::unique_ptr<AcDbObject> decode(const Parts& parts, bool isEntity);
    // A block reference to a block the file does not define gets an empty one (recovering).
    void supplyBlock(const Parts& parts);

    void readHeader(const Header& header);
    void readTables(const Section& section);
    void readBlocks(const Section& section);
    void readEntities(const Section& section);
    void readObjects(const Section& section);
    // Entities of one run of groups, appended to a block.
    void readEntityGroups(const std::vector<TagGroup>& groups, std::size_t& i,
                          AcDbBlockTableRecord* block, bool stopAtEndblk);
    // An ATTRIB after an INSERT: owned by the reference, listed by it rather than by a block.
    void readAttribute(const Parts& parts, AcDbBlockReference& insert);
    void completeDrawing();
    void completeObjects();
    void checkReferences();
    // A layout names its block record (330 of AcDbLayout), the block record its layout (340).
    // Files whose block records have no handles name records that are not there: the record
    // that names the layout is the one meant.
    void mendLayoutLinks();

    // Handles a file gives to what the drawing keeps inside objects (block begin and end,
    // vertices, SEQEND) are no objects of the database; a handle is free when neither has it.
    bool handleFree(std::uint64_t handle) const {
        return !db_->isHandleUsed(AcDbHandle(handle)) && !inner_.count(handle);
    }
    // The handle of such a record: its own when free, else none (the writer gives a new one),
    // which the recovering reader reports as for an object.
    AcDbHandle claimInner(std::uint64_t handle, std::uint32_t line, std::string_view type);

    AcDbObjectId idOf(std::uint64_t handle) const {
        return handle == 0 ? AcDbObjectId() : db_->getObjectId(AcDbHandle(handle));
    }
    AcDbSymbolTable* tableNamed(const std::string& name);

    ReadMode mode_;
    Diagnostics& diagnostics_;
    std::unique_ptr<AcDbDatabase> db_;
    bool failed_ = false;
    // Owners named in the file, checked when everything is read.
    std::vector<std::pair<AcDbObjectId, std::uint64_t>> pendingOwners_;
    std::vector<std::uint32_t> pendingLines_;
    std::unordered_set<std::uint64_t> inner_;  // handles kept inside objects
};

AcDbHandle Reader::claimInner(std::uint64_t handle, std::uint32_t line, std::string_view type) {
    if (handle == 0)
        return {};
    if (handleFree(handle)) {
        inner_.insert(handle);
        return AcDbHandle(handle);
    }
    repairOrFail(line,
                 "Handle " + formatHandle(handle) + " von Objekt " + std::string(type) +
                     " ist schon vergeben",
                 "neues Handle vergeben");
    return {};
}

// Older files name the layout blocks "$MODEL_SPACE" and "$PAPER_SPACE".
std::string layoutBlockName(std::string name) {
    if (equalsNoCase(name, "$MODEL_SPACE"))
        return ACDB_MODEL_SPACE;
    if (equalsNoCase(name, "$PAPER_SPACE"))
        return ACDB_PAPER_SPACE;
    return name;
}

Parts Reader::split(const TagGroup& group) {
    Parts p;
    p.type = std::string(group.type());
    p.line = group.line();
    const int handleCode = p.type == "DIMSTYLE" ? 105 : 5;
    std::vector<Tag> own;
    const auto data = group.ownData();
    bool handleSeen = false, ownerSeen = false;
    // The owner comes before the object's own subclasses; a 330 inside them is a reference of
    // the object's data (the block record of a LAYOUT, the boundary objects of a HATCH).
    bool ownData = false;
    int depth = 0;
    std::string app;
    for (std::size_t i = 1; i < data.size(); ++i) {  // [0] is the type
        const Tag& t = data[i];
        if (t.code() == 100 && trimBlanks(t.str()) != "AcDbEntity")
            ownData = true;
        if (t.code() == 102) {
            const std::string_view s = trimBlanks(t.str());
            if (!s.empty() && s.front() == '{') {
                ++depth;
                app = std::string(s);
            } else if (s == "}" && depth > 0) {
                --depth;
            }
            continue;  // reactors are written anew; the extension dictionary is taken below
        }
        if (depth > 0) {
            if (app == "{ACAD_XDICTIONARY" && t.code() == 360)
                p.xdict = t.handle();
            continue;
        }
        if (!handleSeen && t.code() == handleCode) {
            handleSeen = true;
            p.handle = t.handle();
            continue;
        }
        if (!ownerSeen && !ownData && t.code() == 330) {
            ownerSeen = true;
            p.owner = t.handle();
            continue;
        }
        own.push_back(t);
    }
    const std::size_t before = diagnostics_.size();
    // Kinds kept as read keep their 2D points 2D.
    p.data = toValues(own, db_.get(), diagnostics_, !codec::isModelledType(p.type));
    const auto xd = group.xdata();
    for (std::size_t i = 0; i < xd.size(); ++i) {
        if (xd[i].code() == 1001) {
            std::size_t j = i + 1;
            while (j < xd.size() && xd[j].code() != 1001)
                ++j;
            if (trimBlanks(xd[i].str()).empty()) {
                repairOrFail(xd[i].line(),
                             p.type + ": Xdata ohne Anwendungsnamen (Gruppencode 1001)",
                             "Xdata verworfen");
                i = j - 1;
                continue;
            }
            p.xdata.push_back({xd[i].str(), {}});
            p.xdata.back().items = toValues(xd.subspan(i + 1, j - i - 1), db_.get(), diagnostics_);
            i = j - 1;
        }
    }
    // A broken point is an error of the file; the recovering reader goes on without it.
    for (std::size_t k = before; k < diagnostics_.size(); ++k)
        if (diagnostics_[k].severity == Severity::Error) {
            if (strict()) {
                failed_ = true;
            } else {
                diagnostics_[k].severity = Severity::Repaired;
                diagnostics_[k].action = "Punkt verworfen";
            }
        }
    return p;
}

std::unique_ptr<AcDbObject> Reader::decode(const Parts& parts, bool isEntity) {
    std::unique_ptr<AcDbObject> obj = codec::create(parts.type, parts.data, isEntity);
    codec::Problems problems;
    if (codec::decode(*obj, parts.data, db_.get(), problems))
        return obj;
    if (strict()) {
        for (const std::string& p : problems)
            error(parts.line, parts.type + ": " + p);
        return obj;
    }
    // What is left without the values passed over must read back as it will be written;
    // an object that would not (a circle without a radius) is dropped.
    TypedValueList written;
    codec::encode(*obj, written);
    std::unique_ptr<AcDbObject> again = codec::create(parts.type, written, isEntity);
    codec::Problems more;
    const bool sound = codec::decode(*again, written, db_.get(), more);
    for (const std::string& p : problems)
        repairOrFail(parts.line, parts.type + ": " + p,
                     sound ? "Wert übergangen" : "Objekt übergangen");
    return sound ? std::move(obj) : nullptr;
}

void Reader::supplyBlock(const Parts& parts) {
    if (strict() || (parts.type != "INSERT" && parts.type != "MINSERT"))
        return;
    for (const TypedValue& v : parts.data) {
        const std::string* name = v.code == 2 ? v.asText() : nullptr;
        if (!name)
            continue;
        AcDbSymbolTable* bt = tableNamed("BLOCK_RECORD");
        AcDbObjectId id;
        if (name->empty() || bt->getAt(*name, id) == Acad::eOk)
            return;
        repairOrFail(parts.line, parts.type + ": Block " + *name + " ist nicht definiert",
                     "leeren Block angelegt");
        auto btr = std::make_unique<AcDbBlockTableRecord>();
        btr->setName(*name);
        bt->add(id, std::move(btr));
        return;
    }
}

AcDbObjectId Reader::add(std::unique_ptr<AcDbObject> object, const Parts& parts,
                         AcDbObjectId owner) {
    for (const auto& g : parts.xdata)
        object->setXdata(g.app, g.items);
    if (parts.xdict)
        object->setExtensionDictionary(AcDbObjectId(db_.get(), AcDbHandle(parts.xdict)));
    AcDbObjectId id;
    if (parts.handle != 0 && handleFree(parts.handle)) {
        AcDbObject* raw = object.get();
        db_->addObjectWithHandle(std::move(object), AcDbHandle(parts.handle), owner);
        return raw->objectId();
    }
    if (parts.handle != 0) {
        repairOrFail(parts.line,
                     "Handle " + formatHandle(parts.handle) + " von Objekt " + parts.type +
                         " ist schon vergeben",
                     "neues Handle vergeben");
        if (strict())
            return {};
    }
    db_->addObject(id, std::move(object), owner);
    return id;
}

void Reader::readHeader(const Header& header) {
    for (const HeaderVariable& v : header.variables()) {
        if (equalsNoCase(v.name, "$HANDSEED"))
            continue;  // computed anew on writing
        db_->setHeaderVariable(v.name, toValues(v.values, db_.get(), diagnostics_));
    }
}

AcDbSymbolTable* Reader::tableNamed(const std::string& name) {
    if (AcDbSymbolTable* t = db_->table(name))
        return t;
    AcDbObjectId id;
    db_->addObject(id, std::make_unique<AcDbSymbolTable>(name), AcDbObjectId());
    db_->addTable(id);
    return db_->table(name);
}

bool isTableName(std::string_view name) {
    for (const char* known :
         {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
        if (name == known)
            return true;
    return false;
}

void Reader::readTables(const Section& section) {
    AcDbSymbolTable* table = nullptr;
    bool unknownTable = false;  // records go to the table of their own kind
    for (const TagGroup& g : section.groups()) {
        if (failed_)
            return;
        const std::string_view type = g.type();
        if (type.empty())
            continue;
        if (type == "TABLE") {
            Parts p = split(g);
            std::string name;
            // The first name counts: it is the one written again in front of the others.
            for (const TypedValue& v : p.data)
                if (v.code == 2 && v.asText()) {
                    name = *v.asText();
                    break;
                }
            unknownTable = false;
            if (name.empty()) {
                repairOrFail(g.line(), "Tabelle ohne Namen", "Tabelle übergangen");
                table = nullptr;
                continue;
            }
            if (!isTableName(name)) {
                repairOrFail(g.line(), "Tabelle " + name + " ist unbekannt",
                             "Einträge in die Tabelle ihrer Art gelegt");
                table = nullptr;
                unknownTable = true;
                continue;
            }
            if (db_->table(name)) {
                repairOrFail(g.line(), "Tabelle " + name + " kommt zweimal vor",
                             "Einträge zur ersten Tabelle genommen");
                table = db_->table(name);
                continue;
            }
            auto obj = decode(p, false);
            if (!obj) {
                table = nullptr;
                continue;
            }
            const AcDbObjectId id = add(std::move(obj), p, AcDbObjectId());
            if (id.isNull())
                return;
            db_->addTable(id);
            table = AcDbSymbolTable::cast(db_->objectAt(id));
            continue;
        }
        if (type == "ENDTAB") {
            table = nullptr;
            unknownTable = false;
            continue;
        }
        Parts p = split(g);
        if (unknownTable)
            table = isTableName(p.type) ? tableNamed(p.type) : nullptr;
        if (!table) {
            repairOrFail(g.line(), "Tabelleneintrag " + p.type + " außerhalb einer Tabelle",
                         "Eintrag übergangen");
            continue;
        }
        auto obj = decode(p, false);
        if (!obj)
            continue;
        auto* rec = AcDbSymbolTableRecord::cast(obj.get());
        // A text style entry of a shape file (flag 1) has no name of its own.
        const bool shapeFile = rec && p.type == "STYLE" && (rec->flags() & 1) != 0;
        if (!rec || (rec->getName().empty() && !shapeFile)) {
            repairOrFail(g.line(), "Tabelleneintrag " + p.type + " ohne Namen",
                         "Eintrag übergangen");
            continue;
        }
        // A viewport configuration lists one entry per tiled viewport under one name: the one
        // table whose names repeat, and every entry is kept.
        if (!rec->getName().empty() && table->has(rec->getName()) &&
            table->tableName() != "VPORT") {
            repairOrFail(g.line(),
                         "Name " + rec->getName() + " kommt in Tabelle " + table->tableName() +
                             " zweimal vor",
                         "zweiten Eintrag übergangen");
            continue;
        }
        const AcDbObjectId id = add(std::move(obj), p, table->objectId());
        if (id.isNull())
            return;
        table->attachRecord(id);
        if (p.owner != 0 && p.owner != table->objectId().handle().value())
            warn(g.line(), "Eintrag " + p.type + " nennt einen anderen Besitzer als seine Tabelle");
    }
}

void Reader::readEntityGroups(const std::vector<TagGroup>& groups, std::size_t& i,
                              AcDbBlockTableRecord* block, bool stopAtEndblk) {
    AcDbHeavyPolyline* polyline = nullptr;
    AcDbBlockReference* insert = nullptr;  // the reference whose attributes may follow
    for (; i < groups.size() && !failed_; ++i) {
        const TagGroup& g = groups[i];
        const std::string_view type = g.type();
        if (type.empty())
            continue;
        if (stopAtEndblk && (type == "ENDBLK" || type == "BLOCK"))
            return;
        Parts p = split(g);
        if (type == "VERTEX") {
            if (!polyline) {
                repairOrFail(g.line(), "VERTEX ohne vorangehende POLYLINE",
                             "Scheitelpunkt übergangen");
                continue;
            }
            AcDbPolylineVertex v;
            codec::Problems problems;
            if (!codec::decodeVertex(v, p.data, problems))
                for (const std::string& pr : problems)
                    repairOrFail(g.line(), "VERTEX: " + pr, "Wert übergangen");
            v.handle = claimInner(p.handle, g.line(), type);
            polyline->vertexRecords().push_back(v);
            continue;
        }
        if (type == "ATTRIB") {
            if (!insert) {
                repairOrFail(g.line(), "ATTRIB ohne vorangehendes INSERT", "Attribut übergangen");
                continue;
            }
            readAttribute(p, *insert);
            continue;
        }
        if (type == "SEQEND") {
            if (polyline)
                polyline->setSeqendHandle(claimInner(p.handle, g.line(), type));
            else if (insert)
                insert->setSeqendHandle(claimInner(p.handle, g.line(), type));
            polyline = nullptr;
            insert = nullptr;
            continue;
        }
        polyline = nullptr;
        insert = nullptr;
        // An entity that names another block than the one it stands in belongs there.
        AcDbBlockTableRecord* target = block;
        // Older files mark paper space entities by group 67 instead of their owner.
        if (p.owner == 0 && !stopAtEndblk)
            for (const TypedValue& v : p.data)
                if (std::int64_t n = 0; v.code == 67 && v.asInteger(n) && n == 1)
                    target = AcDbBlockTableRecord::cast(db_->objectAt(db_->paperSpaceId()));
        if (p.owner != 0) {
            if (auto* named = AcDbBlockTableRecord::cast(db_->objectAt(AcDbHandle(p.owner))))
                target = named;
            else
                repairOrFail(g.line(),
                             "Besitzer " + formatHandle(p.owner) + " von " + p.type + " " +
                                 formatHandle(p.handle) + " gibt es nicht",
                             block ? "in den umgebenden Block gelegt" : "Objekt übergangen");
        }
        if (!target) {
            repairOrFail(g.line(), "Objekt " + p.type + " außerhalb eines Blocks",
                         "Objekt übergangen");
            continue;
        }
        supplyBlock(p);
        auto obj = decode(p, true);
        if (!obj)
            continue;
        auto* raw = obj.get();
        if (auto* e = AcDbEntity::cast(raw); e && !db_->layerId(e->layer()).isValid())
            db_->ensureLayer(e->layer());
        const AcDbObjectId id = add(std::move(obj), p, target->objectId());
        if (id.isNull())
            return;
        target->attachEntity(id);
        if (auto* pl = AcDbHeavyPolyline::cast(db_->objectAt(id)))
            polyline = pl;
        insert = AcDbBlockReference::cast(db_->objectAt(id));
    }
}

void Reader::readAttribute(const Parts& p, AcDbBlockReference& insert) {
    auto obj = decode(p, true);
    if (!obj)
        return;
    if (auto* e = AcDbEntity::cast(obj.get()); e && !db_->layerId(e->layer()).isValid())
        db_->ensureLayer(e->layer());
    const AcDbObjectId id = add(std::move(obj), p, insert.objectId());
    if (!id.isNull())
        insert.appendAttribute(id);
}

void Reader::readBlocks(const Section& section) {
    const std::vector<TagGroup> groups = section.groups();
    // Older files have no block records, and there a block may insert one defined further down:
    // every block of the section has its record before the entities of any block are read.
    for (const TagGroup& g : groups) {
        if (g.type() != "BLOCK")
            continue;
        const auto data = g.ownData();
        if (data.empty())
            continue;
        const auto named =
            std::find_if(data.begin() + 1, data.end(), [](const Tag& t) { return t.code() == 2; });
        if (named == data.end())
            continue;
        const std::string name = layoutBlockName(std::string(named->str()));
        AcDbSymbolTable* bt = tableNamed("BLOCK_RECORD");
        AcDbObjectId bid;
        if (!name.empty() && bt->getAt(name, bid) != Acad::eOk) {
            auto btr = std::make_unique<AcDbBlockTableRecord>();
            btr->setName(name);
            bt->add(bid, std::move(btr));
        }
    }
    for (std::size_t i = 0; i < groups.size() && !failed_;) {
        const TagGroup& g = groups[i];
        if (g.type() != "BLOCK") {
            if (!g.type().empty())
                repairOrFail(g.line(),
                             "Objekt " + std::string(g.type()) + " außerhalb eines Blocks",
                             "Objekt übergangen");
            ++i;
            continue;
        }
        Parts p = split(g);
        std::string name;
        AcGePoint3d origin;
        int flags = 0;
        std::string layer = "0";
        TypedValueList extra;
        for (const TypedValue& v : p.data) {
            std::int64_t n = 0;
            if (v.code == 2 && v.asText())
                name = *v.asText();
            else if (v.code == 10 && v.asPoint())
                origin = *v.asPoint();
            else if (v.code == 70 && v.asInteger(n))
                flags = static_cast<int>(n);
            else if (v.code == 8 && v.asText())
                layer = *v.asText();
            else if (v.code != 3 && v.code != 1 && v.code != 100 && v.code != 67)
                extra.push_back(v);
        }
        name = layoutBlockName(name);
        AcDbSymbolTable* bt = tableNamed("BLOCK_RECORD");
        AcDbObjectId bid;
        if (name.empty()) {
            repairOrFail(g.line(), "Block ohne Namen", "Block übergangen");
            if (strict())
                return;
        } else if (bt->getAt(name, bid) != Acad::eOk) {
            // Older files have no block records: the block brings its own.
            auto btr = std::make_unique<AcDbBlockTableRecord>();
            btr->setName(name);
            bt->add(bid, std::move(btr));
        }
        auto* btr = AcDbBlockTableRecord::cast(db_->objectAt(bid));
        if (btr) {
            btr->setOrigin(origin);
            btr->setFlags(flags);
            btr->setBeginLayer(layer);
            btr->beginUnmodelled() = extra;
            btr->setBeginHandle(claimInner(p.handle, g.line(), "BLOCK"));
        }
        ++i;
        readEntityGroups(groups, i, btr, true);
        if (i < groups.size() && groups[i].type() == "ENDBLK") {
            if (btr)
                btr->setEndHandle(claimInner(groups[i].handle(), groups[i].line(), "ENDBLK"));
            ++i;
        } else {
            repairOrFail(g.line(), "Block " + name + " ohne ENDBLK", "Blockende ergänzt");
        }
    }
}

void Reader::readEntities(const Section& section) {
    const std::vector<TagGroup> groups = section.groups();
    std::size_t i = 0;
    readEntityGroups(groups, i, db_->modelSpace(), false);
}

void Reader::readObjects(const Section& section) {
    bool first = true;
    for (const TagGroup& g : section.groups()) {
        if (failed_)
            return;
        if (g.type().empty())
            continue;
        Parts p = split(g);
        auto obj = decode(p, false);
        if (!obj)
            continue;
        // Table entries and entities have their own sections; here nothing would write them
        // again, and the objects they own would lose their owner.
        if (AcDbEntity::cast(obj.get())) {
            repairOrFail(g.line(), "Objekt " + p.type + " außerhalb eines Blocks",
                         "Objekt übergangen");
            continue;
        }
        if (AcDbSymbolTableRecord::cast(obj.get()) || AcDbSymbolTable::cast(obj.get())) {
            repairOrFail(g.line(), "Tabelleneintrag " + p.type + " außerhalb einer Tabelle",
                         "Eintrag übergangen");
            continue;
        }
        const AcDbObjectId id = add(std::move(obj), p, AcDbObjectId());
        if (id.isNull())
            return;
        if (first && AcDbDictionary::cast(db_->objectAt(id)))
            db_->setNamedObjectsDictionaryId(id);
        first = false;
        pendingOwners_.push_back({id, p.owner});
        pendingLines_.push_back(g.line());
    }
}

void Reader::checkReferences() {
    // Owners of objects, now that every object is there.
    for (std::size_t k = 0; k < pendingOwners_.size(); ++k) {
        const auto [id, owner] = pendingOwners_[k];
        AcDbObject* obj = db_->objectAt(id);
        if (owner == 0 || id == db_->namedObjectsDictionaryId())
            continue;
        if (db_->objectAt(AcDbHandle(owner))) {
            obj->setOwnerId(AcDbObjectId(db_.get(), AcDbHandle(owner)));
            continue;
        }
        repairOrFail(pendingLines_[k],
                     "Besitzer " + formatHandle(owner) + " von " + codec::dxfTypeOf(*obj) + " " +
                         id.handle().text() + " gibt es nicht",
                     "dem Wörterbuch der Zeichnung zugeordnet");
        if (auto* root = AcDbDictionary::cast(db_->objectAt(db_->namedObjectsDictionaryId())))
            root->setAt("RECOVERED_" + id.handle().text(), id);
    }
    // Dictionary entries must name objects of the drawing.
    for (std::size_t k = 0; k < pendingOwners_.size(); ++k) {
        auto* dict = AcDbDictionary::cast(db_->objectAt(pendingOwners_[k].first));
        if (!dict)
            continue;
        for (const AcDbDictionary::Entry& e : std::vector(dict->rawEntries())) {
            if (db_->objectAt(e.id))
                continue;
            repairOrFail(pendingLines_[k],
                         "Eintrag " + e.key + " eines Wörterbuchs nennt das fehlende Objekt " +
                             e.id.handle().text(),
                         "Eintrag entfernt");
            AcDbObjectId gone;
            dict->remove(e.key, gone);
        }
    }
}

void Reader::mendLayoutLinks() {
    const AcDbSymbolTable* bt = db_->table("BLOCK_RECORD");
    if (!bt)
        return;
    for (const AcDbObjectId& bid : bt->recordIds()) {
        const AcDbObject* btr = db_->objectAt(bid);
        for (const TypedValue& v : btr->unmodelled()) {
            const AcDbObjectId* lid = v.code == 340 ? v.asId() : nullptr;
            auto* layout = lid ? AcDbUnknownObject::cast(db_->objectAt(*lid)) : nullptr;
            if (!layout || layout->dxfType() != "LAYOUT")
                continue;
            std::string_view subclass;
            for (TypedValue& item : layout->unmodelled()) {
                if (item.code == 100 && item.asText())
                    subclass = *item.asText();
                const AcDbObjectId* named = item.code == 330 ? item.asId() : nullptr;
                if (subclass != "AcDbLayout" || !named || db_->objectAt(*named) || *named == bid)
                    continue;
                repairOrFail(0,
                             "Layout " + layout->objectId().handle().text() +
                                 " nennt den fehlenden Blockeintrag " + named->handle().text(),
                             "Blockeintrag " + bid.handle().text() + " zugeordnet");
                item = TypedValue::id(330, bid);
            }
        }
    }
}

void Reader::completeDrawing() {
    // What every drawing has, added where an older or smaller file leaves it out.
    for (const char* name :
         {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
        tableNamed(name);
    for (const char* lt : {"ByBlock", "ByLayer", "Continuous"})
        if (!db_->table("LTYPE")->has(lt)) {
            auto rec = std::make_unique<AcDbLinetypeTableRecord>();
            rec->setName(lt);
            db_->table("LTYPE")->add(std::move(rec));
        }
    db_->ensureLayer("0");
    db_->ensureRegApp("ACAD");
    if (!db_->table("STYLE")->has("Standard")) {
        auto rec = std::make_unique<AcDbGenericTableRecord>("STYLE");
        rec->setName("Standard");
        db_->table("STYLE")->add(std::move(rec));
    }
    for (const char* name : {ACDB_MODEL_SPACE, ACDB_PAPER_SPACE})
        if (!db_->table("BLOCK_RECORD")->has(name)) {
            auto btr = std::make_unique<AcDbBlockTableRecord>();
            btr->setName(name);
            db_->table("BLOCK_RECORD")->add(std::move(btr));
        }
}

void Reader::completeObjects() {
    if (!AcDbDictionary::cast(db_->objectAt(db_->namedObjectsDictionaryId()))) {
        AcDbObjectId nod;
        db_->addObject(nod, std::make_unique<AcDbDictionary>(), AcDbObjectId());
        db_->setNamedObjectsDictionaryId(nod);
    }
    auto* nod = AcDbDictionary::cast(db_->objectAt(db_->namedObjectsDictionaryId()));
    if (!nod->has("ACAD_GROUP")) {
        AcDbObjectId groups;
        nod->setAt("ACAD_GROUP", std::make_unique<AcDbDictionary>(), groups);
    }
}

std::unique_ptr<AcDbDatabase> Reader::read(const DxfFile& file) {
    // Handles given out for objects the file lists without one must stay clear of the file's.
    db_->reserveHandle(AcDbHandle(largestHandle(file) + 1));
    if (strict()) {
        for (const Diagnostic& d : checkHandles(file))
            if (d.severity == Severity::Error) {
                diagnostics_.push_back(d);
                return nullptr;
            }
    }
    if (file.header)
        readHeader(*file.header);
    // Tables first (blocks and entities name layers and blocks), then blocks, entities, objects.
    if (const Section* s = file.find("TABLES"))
        readTables(*s);
    tableNamed("BLOCK_RECORD");
    if (const Section* s = file.find("BLOCKS"); s && !failed_)
        readBlocks(*s);
    completeDrawing();
    if (const Section* s = file.find("ENTITIES"); s && !failed_)
        readEntities(*s);
    if (const Section* s = file.find("OBJECTS"); s && !failed_)
        readObjects(*s);
    if (!failed_)
        completeObjects();
    if (!failed_)
        checkReferences();
    if (!failed_)
        mendLayoutLinks();
    if (failed_)
        return nullptr;
    for (const Section& s : file.sections)
        if (s.name != "TABLES" && s.name != "BLOCKS" && s.name != "ENTITIES" &&
            s.name != "OBJECTS") {
            db_->setKeptSection(s.name, toValues(s.tags, db_.get(), diagnostics_));
            // Binary modeler bodies are written back only in a version that carries them: the
            // user learns when opening that the drawing will be saved in that version.
            if (s.name == section::kAcDsData && hasLiveModelerData(*db_))
                warn(s.line,
                     "die Körper von 3D-Volumenkörpern und Flächen im Abschnitt ACDSDATA "
                     "(binär, ab AutoCAD 2013) werden unverändert mitgeschrieben; die Zeichnung "
                     "wird dazu als AutoCAD 2013 gesichert");
        }
    return std::move(db_);
}

}  // namespace

std::string LoadResult::errorMessage() const {
    const Diagnostic* e = firstError(diagnostics);
    return e ? e->message() : std::string();
}

std::vector<std::string> LoadResult::auditReport() const {
    // In the order of the file, whichever layer of the reader made the repair; repairs of the
    // drawing as a whole (no line) come last.
    std::vector<const Diagnostic*> repairs;
    for (const Diagnostic& d : diagnostics)
        if (d.severity == Severity::Repaired)
            repairs.push_back(&d);
    const auto key = [](const Diagnostic* d) {
        return d->line == 0 ? std::numeric_limits<std::uint32_t>::max() : d->line;
    };
    std::stable_sort(repairs.begin(), repairs.end(),
                     [&](const Diagnostic* a, const Diagnostic* b) { return key(a) < key(b); });
    std::vector<std::string> out;
    for (const Diagnostic* d : repairs)
        out.push_back(d->message());
    return out;
}

namespace {

LoadResult loadFrom(ReadResult tags, ReadMode mode) {
    LoadResult result;
    result.diagnostics = std::move(tags.diagnostics);
    if (!tags.file)
        return result;
    Reader reader(mode, result.diagnostics);
    result.db = reader.read(*tags.file);
    return result;
}

}  // namespace

LoadResult loadDrawingFromText(std::string_view bytes, ReadMode mode) {
    return loadFrom(readDxf(bytes, mode), mode);
}

LoadResult loadDrawing(const std::filesystem::path& path, ReadMode mode) {
    return loadFrom(readDxfFile(path, mode), mode);
}

namespace {

template <typename Load>
LoadResult strictThenRecover(Load load) {
    LoadResult strict = load(ReadMode::Strict);
    if (strict.ok())
        return strict;
    LoadResult recovered = load(ReadMode::Recover);
    if (!recovered.ok())
        return strict;
    recovered.recovered = true;
    return recovered;
}

}  // namespace

LoadResult openDrawing(const std::filesystem::path& path) {
    return strictThenRecover([&](ReadMode mode) { return loadDrawing(path, mode); });
}

LoadResult openDrawingFromText(std::string_view bytes) {
    return strictThenRecover([&](ReadMode mode) { return loadDrawingFromText(bytes, mode); });
}

std::vector<std::string> auditLines(const LoadResult& result, const std::filesystem::path& path) {
    std::vector<std::string> lines;
    if (result.recovered) {
        const std::vector<std::string> repairs = result.auditReport();
        lines.push_back("\nZeichnung „" + path.filename().string() +
                        "“ ist beschädigt und wurde wiederhergestellt:");
        for (const std::string& r : repairs)
            lines.push_back("\n  " + r);
        lines.push_back("\n" + std::to_string(repairs.size()) +
                        " Fehler behoben. Zeichnung prüfen und sichern.");
    }
    for (const Diagnostic& d : result.diagnostics)
        if (d.severity == Severity::Warning)
            lines.push_back("\n" + d.message());
    return lines;
}

}  // namespace cad::dxf
