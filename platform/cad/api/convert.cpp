#include "convert.h"

#include <cstdlib>
#include <cstring>

#include "rbkind.h"

namespace cad::api {

editor::Session* session() {
    return editor::Session::current();
}

editor::Document* currentDocument() {
    editor::Session* s = session();
    return s ? s->document() : nullptr;
}

void nameOf(AcDbObjectId id, ads_name name) {
    if (id.isNull()) {
        name[0] = name[1] = 0;
        return;
    }
    name[0] = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(id.database()));
    name[1] = static_cast<std::int64_t>(id.handle().value());
}

AcDbObjectId idOf(const ads_name name) {
    editor::Session* s = session();
    if (!s || name[1] == 0)
        return {};
    for (editor::Document* d : s->documents().documents()) {
        AcDbDatabase& db = d->database();
        if (static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&db)) != name[0])
            continue;
        const AcDbHandle h(static_cast<std::uint64_t>(name[1]));
        return db.objectAt(h) ? AcDbObjectId(&db, h) : AcDbObjectId();
    }
    return {};
}

resbuf* toResbuf(const cad::TypedValue& item) {
    resbuf* rb = acutNewRb(item.code);
    if (!rb)
        return nullptr;
    std::int64_t i = 0;
    const bool isInt = item.asInteger(i);
    switch (rbKindOf(item.code)) {
        case RbKind::Text:
            if (const std::string* s = item.asText())
                rb->resval.rstring = acutNewString(s->c_str());
            else if (const AcDbObjectId* id = item.asId())
                rb->resval.rstring = acutNewString(id->handle().text().c_str());
            else
                rb->resval.rstring = acutNewString("");
            break;
        case RbKind::Point:
            if (const AcGePoint3d* p = item.asPoint()) {
                rb->resval.rpoint[0] = p->x;
                rb->resval.rpoint[1] = p->y;
                rb->resval.rpoint[2] = p->z;
            }
            break;
        case RbKind::Real:
            if (const double* d = item.asReal())
                rb->resval.rreal = *d;
            else if (isInt)
                rb->resval.rreal = static_cast<double>(i);
            break;
        case RbKind::Short:
            rb->resval.rint = static_cast<short>(isInt ? i : 0);
            break;
        case RbKind::Long:
            rb->resval.rlong = static_cast<std::int32_t>(isInt ? i : 0);
            break;
        case RbKind::Int64:
            rb->resval.mnInt64 = isInt ? i : 0;
            break;
        case RbKind::Name:
            if (const AcDbObjectId* id = item.asId())
                nameOf(*id, rb->resval.rlname);
            break;
        case RbKind::Binary:
            if (const auto* bytes = std::get_if<cad::Bytes>(&item.value);
                bytes && !bytes->empty()) {
                rb->resval.rbinary.buf = static_cast<char*>(std::malloc(bytes->size()));
                if (rb->resval.rbinary.buf) {
                    std::memcpy(rb->resval.rbinary.buf, bytes->data(), bytes->size());
                    rb->resval.rbinary.clen = static_cast<short>(bytes->size());
                }
            }
            break;
        case RbKind::None:
            break;
    }
    return rb;
}

std::optional<cad::TypedValue> fromResbuf(const resbuf* rb, std::string* why) {
    const int code = rb->restype == RTDXF0 ? 0 : rb->restype;
    switch (rbKindOf(code)) {
        case RbKind::Text:
            if (!rb->resval.rstring) {
                if (why)
                    *why = "Gruppencode " + std::to_string(code) + " ohne Text";
                return std::nullopt;
            }
            return cad::TypedValue::text(code, rb->resval.rstring);
        case RbKind::Point:
            return cad::TypedValue::point(
                code,
                AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
        case RbKind::Real:
            return cad::TypedValue::real(code, rb->resval.rreal);
        case RbKind::Short:
            return cad::TypedValue::int16(code, rb->resval.rint);
        case RbKind::Long:
            return cad::TypedValue::int32(code, rb->resval.rlong);
        case RbKind::Int64:
            return cad::TypedValue(code, std::int64_t(rb->resval.mnInt64));
        case RbKind::Name: {
            const AcDbObjectId id = idOf(rb->resval.rlname);
            if (id.isNull() && (rb->resval.rlname[0] != 0 || rb->resval.rlname[1] != 0)) {
                if (why)
                    *why = "Gruppencode " + std::to_string(code) + ": ungültiger Objektname";
                return std::nullopt;
            }
            return cad::TypedValue::id(code, id);
        }
        case RbKind::Binary: {
            cad::Bytes bytes;
            if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0)
                bytes.assign(rb->resval.rbinary.buf,
                             rb->resval.rbinary.buf + rb->resval.rbinary.clen);
            return cad::TypedValue(code, std::move(bytes));
        }
        case RbKind::None:
            return cad::TypedValue(code, std::string());
    }
    return std::nullopt;
}

}  // namespace cad::api
