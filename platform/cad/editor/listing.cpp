#include "listing.h"

#include <cstdio>
#include <map>

#include "platform/cad/codec/object_codec.h"

namespace cad::editor {

std::string describeItem(const cad::TypedValue& item) {
    char buf[160];
    std::string value = std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<T, double>) {
                std::snprintf(buf, sizeof buf, "%.6g", v);
                return buf;
            } else if constexpr (std::is_same_v<T, AcGePoint3d>) {
                std::snprintf(buf, sizeof buf, "%.6g,%.6g,%.6g", v.x, v.y, v.z);
                return buf;
            } else if constexpr (std::is_same_v<T, cad::Bytes>)
                return "<" + std::to_string(v.size()) + " Bytes>";
            else if constexpr (std::is_same_v<T, AcDbObjectId>)
                return "#" + v.handle().text();
            else
                return std::to_string(v);
        },
        item.value);
    return std::to_string(item.code) + ": " + value;
}

std::string describeEntity(const AcDbEntity& e) {
    std::string out = "\n" + cad::codec::dxfTypeOf(e) + "  Referenz #" + e.getHandle().text();
    if (e.isErased())
        out += " (gelöscht)";
    cad::TypedValueList items;
    cad::codec::encode(e, items);
    for (const auto& item : items)
        if (item.code != 100)
            out += "\n    " + describeItem(item);
    for (const auto& group : e.xdata()) {
        out += "\n    Erweiterte Daten \"" + group.app + "\":";
        for (const auto& item : group.items)
            out += "\n      " + describeItem(item);
    }
    return out;
}

std::string drawingSummary(const AcDbDatabase& db) {
    std::map<std::string, std::map<std::string, int>> counts;
    int total = 0;
    if (const AcDbBlockTableRecord* ms = db.modelSpace())
        for (const AcDbObjectId& id : ms->entityIds())
            if (const auto* e = AcDbEntity::cast(db.objectAt(id))) {
                ++counts[e->layer()][cad::codec::dxfTypeOf(*e)];
                ++total;
            }
    std::string out = "\nZeichnung: " + std::to_string(total) + " Objekt(e) im Modellbereich";
    for (const auto& [layer, kinds] : counts) {
        out += "\n  Layer \"" + layer + "\":";
        bool first = true;
        for (const auto& [kind, n] : kinds) {
            out += (first ? " " : ", ") + std::to_string(n) + " " + kind;
            first = false;
        }
    }
    return out;
}

}  // namespace cad::editor
