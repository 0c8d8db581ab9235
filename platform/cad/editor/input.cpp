#include "input.h"

#include <algorithm>

#include "selection.h"

namespace cad::editor {

bool isOption(const Token& token, std::initializer_list<const char*> names) {
    const std::string* t = token.text();
    if (!t)
        return false;
    const std::string key = commandKey(*t);
    if (key.empty())
        return false;
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return commandKey(n) == key; });
}

std::optional<AcGePoint3d> pointOf(const Token& token, const Document& doc) {
    if (auto* p = std::get_if<AcGePoint3d>(&token.value))
        return *p;
    const std::string* t = token.text();
    if (!t)
        return std::nullopt;
    AcGePoint3d last;
    if (auto v = doc.getVar("LASTPOINT"))
        if (auto* lp = std::get_if<AcGePoint3d>(&*v))
            last = doc.ucs().fromWorld() * *lp;
    return parsePoint(*t, last);
}

std::optional<double> realOf(const Token& token) {
    if (auto* d = std::get_if<double>(&token.value))
        return *d;
    if (auto* i = std::get_if<long>(&token.value))
        return static_cast<double>(*i);
    if (const std::string* t = token.text())
        return parseReal(*t);
    return std::nullopt;
}

std::optional<long> intOf(const Token& token) {
    if (auto* i = std::get_if<long>(&token.value))
        return *i;
    if (const std::string* t = token.text())
        return parseInt(*t);
    return std::nullopt;
}

AcDbObjectId entityOf(const Token& token, Document& doc) {
    if (auto* id = std::get_if<AcDbObjectId>(&token.value))
        return *id;
    const std::string* t = token.text();
    if (!t)
        return {};
    if (isOption(token, {"L", "LAST", "LETZTES"}))
        return doc.lastEntity();
    return entityByHandleText(doc.database(), *t);
}

bool selectionOf(const Token& token, Document& doc, std::vector<AcDbObjectId>& out) {
    if (auto* ids = std::get_if<std::vector<AcDbObjectId>>(&token.value)) {
        out.insert(out.end(), ids->begin(), ids->end());
        return true;
    }
    if (isOption(token, {"ALL", "ALLE"})) {
        const std::vector<AcDbObjectId> all = selectAll(doc.database(), SelectionFilter());
        out.insert(out.end(), all.begin(), all.end());
        return true;
    }
    const AcDbObjectId id = entityOf(token, doc);
    if (id.isNull())
        return false;
    out.push_back(id);
    return true;
}

void rememberPoint(Document& doc, const AcGePoint3d& ucsPoint) {
    doc.vars().set("LASTPOINT", doc.ucs().toWorld() * ucsPoint, true);
}

}  // namespace cad::editor
