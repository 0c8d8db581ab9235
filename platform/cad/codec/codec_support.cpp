#include "codec_support.h"

#include <cstdio>

namespace cad::codec::detail {

void Out::unmodelled(const AcDbObject& object, std::string_view subclass) {
    // Unmodelled items are stored after the marker of the subclass they came in; items before
    // any marker belong to the common part.
    std::string_view current;
    for (const TypedValue& v : object.unmodelled()) {
        if (v.code == 100) {
            if (const std::string* s = v.asText())
                current = *s;
            continue;
        }
        if (current == subclass)
            list_.push_back(v);
    }
}

void In::problem(const TypedValue& item, const char* expected) {
    failed = true;
    if (!problems)
        return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "Gruppencode %d erwartet %s", item.code, expected);
    problems->push_back(buf);
}

bool In::real(const TypedValue& item, double& out) {
    if (const double* d = item.asReal()) {
        if (!std::isfinite(*d)) {
            problem(item, "eine endliche Zahl");
            return false;
        }
        out = *d;
        return true;
    }
    std::int64_t i = 0;
    if (item.asInteger(i)) {
        out = static_cast<double>(i);
        return true;
    }
    problem(item, "eine Zahl");
    return false;
}

bool In::integer(const TypedValue& item, long& out) {
    std::int64_t i = 0;
    if (item.asInteger(i)) {
        out = static_cast<long>(i);
        return true;
    }
    if (const double* d = item.asReal(); d && std::isfinite(*d) && *d == std::floor(*d)) {
        out = static_cast<long>(*d);
        return true;
    }
    problem(item, "eine ganze Zahl");
    return false;
}

bool In::text(const TypedValue& item, std::string& out) {
    if (const std::string* s = item.asText()) {
        out = *s;
        return true;
    }
    problem(item, "einen Text");
    return false;
}

bool In::point(const TypedValue& item, AcGePoint3d& out) {
    if (const AcGePoint3d* p = item.asPoint()) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
            problem(item, "einen endlichen Punkt");
            return false;
        }
        out = *p;
        return true;
    }
    problem(item, "einen Punkt");
    return false;
}

bool In::id(const TypedValue& item, AcDbObjectId& out) {
    if (const AcDbObjectId* i = item.asId()) {
        out = *i;
        return true;
    }
    problem(item, "einen Objektverweis");
    return false;
}

}  // namespace cad::codec::detail
