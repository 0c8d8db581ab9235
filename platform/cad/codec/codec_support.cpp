#include "codec_support.h"

#include <cstdio>
#include <cstring>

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

namespace {

bool sameBits(const AcGePoint3d& a, const AcGePoint3d& b) {
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

bool sameBits(const AcGeVector3d& a, const AcGeVector3d& b) {
    return sameBits(AcGePoint3d(a.x, a.y, a.z), AcGePoint3d(b.x, b.y, b.z));
}

}  // namespace

AcGePoint3d toWcsAsRead(AcDbEntity& e, int code, const AcGeVector3d& normal,
                        const AcGePoint3d& ocs) {
    const AcGePoint3d wcs = toWcs(normal, ocs);
    auto& kept = e.ocsAsRead();
    std::erase_if(kept, [&](const AcDbEntity::OcsAsRead& k) { return k.code == code; });
    if (!sameBits(wcs, ocs))
        kept.push_back({code, normal, ocs, wcs});
    return wcs;
}

AcGePoint3d toOcsAsRead(const AcDbEntity& e, int code, const AcGeVector3d& normal,
                        const AcGePoint3d& wcs) {
    for (const AcDbEntity::OcsAsRead& k : e.ocsAsRead())
        if (k.code == code && sameBits(k.wcs, wcs) && sameBits(k.normal, normal))
            return k.ocs;
    return toOcs(normal, wcs);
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
