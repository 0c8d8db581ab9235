// The modeler data section of newer files, kept with the entities it belongs to.
#include "platform/cad/dxf/modeler_data.h"

#include "platform/cad/core/entity.h"
#include "platform/cad/dxf/sections.h"

namespace cad::dxf {

namespace {

// The entity a record names (its first 320), or null when it names none.
const AcDbObjectId* namedEntity(const TypedValueList& values, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (values[i].code == 320)
            return values[i].asId();
    return nullptr;
}

}  // namespace

namespace {

const TypedValueList* keptSection(const AcDbDatabase& db) {
    const TypedValueList* kept = nullptr;
    for (const AcDbHeaderVariable& k : db.keptSections())
        if (k.name == section::kAcDsData)
            kept = &k.values;
    return kept;
}

// Walks the section group by group (a code-0 item and everything up to the next; the section's
// own items before the first): visit(from, to, keep, body) for each, `keep` false for a record
// of an entity the drawing no longer has, `body` true for a record of one it has. Stops when
// visit returns false.
template <class Visit>
void walkGroups(const AcDbDatabase& db, const TypedValueList& values, Visit&& visit) {
    std::size_t i = 0;
    while (i < values.size()) {
        std::size_t end = i + 1;
        while (end < values.size() && values[end].code != 0)
            ++end;
        const std::string* type = values[i].code == 0 ? values[i].asText() : nullptr;
        bool keep = true, body = false;
        if (type && *type == "ACDSRECORD") {
            if (const AcDbObjectId* id = namedEntity(values, i, end)) {
                const AcDbObject* o = db.objectAt(*id);
                keep = body = o && !o->isErased() && AcDbEntity::cast(o);
            }
        }
        if (!visit(i, end, keep, body))
            return;
        i = end;
    }
}

}  // namespace

TypedValueList liveModelerData(const AcDbDatabase& db) {
    const TypedValueList* kept = keptSection(db);
    if (!kept)
        return {};
    const TypedValueList& values = *kept;
    TypedValueList out;
    bool bodies = false;
    walkGroups(db, values, [&](std::size_t from, std::size_t to, bool keep, bool body) {
        if (keep)
            out.insert(out.end(), values.begin() + static_cast<std::ptrdiff_t>(from),
                       values.begin() + static_cast<std::ptrdiff_t>(to));
        bodies = bodies || body;
        return true;
    });
    if (!bodies)
        out.clear();
    return out;
}

bool hasLiveModelerData(const AcDbDatabase& db) {
    const TypedValueList* kept = keptSection(db);
    bool bodies = false;
    if (kept)
        walkGroups(db, *kept, [&](std::size_t, std::size_t, bool, bool body) {
            bodies = body;
            return !body;
        });
    return bodies;
}

}  // namespace cad::dxf
