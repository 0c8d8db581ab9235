#include "sysvars.h"

#include <cstdio>

#include "platform/cad/core/database.h"

namespace cad::editor {

namespace {

using P = AcGePoint3d;

// The variables of the host with their types and initial values. Variables derived from the
// drawing (CLAYER, DWGNAME, DWGPREFIX, UNDOCTL, the UCS variables) are answered by the document;
// their entries here give type and read-only state.
const VarDefinition kVariables[] = {
    {"ACADVER", VarType::Text, std::string("15.0"), true},
    {"ANGBASE", VarType::Real, 0.0},
    {"ANGDIR", VarType::Int, 0, false, 0, 1},
    {"ATTREQ", VarType::Int, 1, false, 0, 1},
    {"AUNITS", VarType::Int, 0, false, 0, 4},
    {"AUPREC", VarType::Int, 0, false, 0, 8},
    {"BLIPMODE", VarType::Int, 0, false, 0, 1},
    {"CECOLOR", VarType::Text, std::string("BYLAYER")},
    {"CELTSCALE", VarType::Real, 1.0},
    {"CELTYPE", VarType::Text, std::string("BYLAYER")},
    {"CLAYER", VarType::Text, std::string("0")},
    {"CMDACTIVE", VarType::Int, 0, true},
    {"CMDECHO", VarType::Int, 1, false, 0, 1},
    {"DWGNAME", VarType::Text, std::string("Zeichnung1.dxf"), true},
    {"DWGPREFIX", VarType::Text, std::string(), true},
    {"DWGTITLED", VarType::Int, 0, true},
    {"ELEVATION", VarType::Real, 0.0},
    {"EXPERT", VarType::Int, 0, false, 0, 5},
    {"FILEDIA", VarType::Int, 1, false, 0, 1},
    {"HANDLES", VarType::Int, 1, true},
    {"HIGHLIGHT", VarType::Int, 1, false, 0, 1},
    {"HPANG", VarType::Real, 0.0},
    {"HPBOUND", VarType::Int, 1, false, 0, 1},
    {"HPNAME", VarType::Text, std::string("ANSI31")},
    {"HPSCALE", VarType::Real, 1.0},
    {"LASTPOINT", VarType::Point, P()},
    {"LUNITS", VarType::Int, 2, false, 1, 5},
    {"LUPREC", VarType::Int, 4, false, 0, 8},
    {"ORTHOMODE", VarType::Int, 0, false, 0, 1},
    {"OSMODE", VarType::Int, 4133, false, 0, 32767},
    {"PLINEGEN", VarType::Int, 0, false, 0, 1},
    {"PLINETYPE", VarType::Int, 2, false, 0, 2},
    {"PLINEWID", VarType::Real, 0.0},
    {"SHADEDGE", VarType::Int, 3, false, 0, 3},
    {"SNAPMODE", VarType::Int, 0, false, 0, 1},
    {"SNAPSTYL", VarType::Int, 0, false, 0, 1},
    {"TARGET", VarType::Point, P(), true},
    {"TEXTSTYLE", VarType::Text, std::string("Standard")},
    {"THICKNESS", VarType::Real, 0.0},
    {"UCSICON", VarType::Int, 3, false, 0, 3},
    {"UCSNAME", VarType::Text, std::string(), true},
    {"UCSORG", VarType::Point, P(), true},
    {"UCSXDIR", VarType::Point, P(1, 0, 0), true},
    {"UCSYDIR", VarType::Point, P(0, 1, 0), true},
    {"UNDOCTL", VarType::Int, 5, true},
    {"VIEWCTR", VarType::Point, P(), true},
    {"VIEWDIR", VarType::Point, P(0, 0, 1), true},
    {"VIEWMODE", VarType::Int, 0, true},
    {"VIEWSIZE", VarType::Real, 10.0, true},
    {"VIEWTWIST", VarType::Real, 0.0, true},
    {"WORLDUCS", VarType::Int, 1, true},
};

}  // namespace

const VarDefinition* findVariable(std::string_view name) {
    for (const VarDefinition& d : kVariables)
        if (equalsNoCase(d.name, name))
            return &d;
    return nullptr;
}

VarStore::VarStore() {
    for (const VarDefinition& d : kVariables)
        values_[d.name] = d.initial;
}

std::optional<VarValue> VarStore::get(std::string_view name) const {
    auto it = values_.find(toUpperAscii(name));
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

VarStatus VarStore::set(std::string_view name, const VarValue& value, bool force) {
    const VarDefinition* def = findVariable(name);
    if (!def)
        return VarStatus::Unknown;
    if (def->readOnly && !force)
        return VarStatus::ReadOnly;
    VarValue v = value;
    if (def->type == VarType::Real && std::holds_alternative<int>(v))
        v = static_cast<double>(std::get<int>(v));
    const bool fits = (def->type == VarType::Int && std::holds_alternative<int>(v)) ||
                      (def->type == VarType::Real && std::holds_alternative<double>(v)) ||
                      (def->type == VarType::Text && std::holds_alternative<std::string>(v)) ||
                      (def->type == VarType::Point && std::holds_alternative<AcGePoint3d>(v));
    if (!fits)
        return VarStatus::BadType;
    if (def->type == VarType::Int && def->min != def->max) {
        const int i = std::get<int>(v);
        if (i < def->min || i > def->max)
            return VarStatus::OutOfRange;
    }
    values_[def->name] = std::move(v);
    return VarStatus::Ok;
}

std::string formatValue(const VarValue& value) {
    char buf[128];
    if (auto* i = std::get_if<int>(&value))
        return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        std::snprintf(buf, sizeof buf, "%.4f", *d);
        return buf;
    }
    if (auto* s = std::get_if<std::string>(&value))
        return "\"" + *s + "\"";
    const auto& p = std::get<AcGePoint3d>(value);
    std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f", p.x, p.y, p.z);
    return buf;
}

}  // namespace cad::editor
