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

TypedValueList liveModelerData(const AcDbDatabase& db) {
    const TypedValueList* kept = nullptr;
    for (const AcDbHeaderVariable& k : db.keptSections())
        if (k.name == section::kAcDsData)
            kept = &k.values;
    if (!kept)
        return {};
    const TypedValueList& values = *kept;
    TypedValueList out;
    bool bodies = false;
    std::size_t i = 0;
    while (i < values.size()) {
        // One group: a code-0 item and everything up to the next (the section's own items
        // before the first).
        std::size_t end = i + 1;
        while (end < values.size() && values[end].code != 0)
            ++end;
        const std::string* type = values[i].code == 0 ? values[i].asText() : nullptr;
        bool keep = true;
        if (type && *type == "ACDSRECORD") {
            if (const AcDbObjectId* id = namedEntity(values, i, end)) {
                const AcDbObject* o = db.objectAt(*id);
                keep = o && !o->isErased() && AcDbEntity::cast(o);
                bodies = bodies || keep;
            }
        }
        if (keep)
            out.insert(out.end(), values.begin() + static_cast<std::ptrdiff_t>(i),
                       values.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    if (!bodies)
        out.clear();
    return out;
}

}  // namespace cad::dxf
