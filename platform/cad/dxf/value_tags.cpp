#include "value_tags.h"

#include <cstdio>

#include "platform/cad/dxf/group_codes.h"

namespace cad::dxf {

namespace {

std::string hexOf(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

Bytes bytesOf(const std::string& hex) {
    Bytes out;
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return out;
}

// Text of any value, for a code that holds text.
std::string textOf(const TypedValue& v) {
    if (const std::string* s = v.asText())
        return *s;
    if (const double* d = v.asReal())
        return formatReal(*d);
    if (const AcDbObjectId* id = v.asId())
        return id->handle().text();
    std::int64_t i = 0;
    if (v.asInteger(i))
        return std::to_string(i);
    return {};
}

}  // namespace

void appendTags(const TypedValue& v, std::vector<Tag>& out) {
    const int code = v.code;
    if (const AcGePoint3d* p = v.asPoint()) {
        // Codes that are not point codes keep only x (a value list made by hand may do that).
        out.push_back(Tag::real(code, p->x));
        if (isPointXCode(code)) {
            out.push_back(Tag::real(code + 10, p->y));
            out.push_back(Tag::real(code + 20, p->z));
        }
        return;
    }
    std::int64_t i = 0;
    switch (valueTypeOf(code)) {
        case ValueType::String:
            out.push_back(Tag::text(code, textOf(v)));
            return;
        case ValueType::Double:
            if (const double* d = v.asReal())
                out.push_back(Tag::real(code, *d));
            else if (v.asInteger(i))
                out.push_back(Tag::real(code, static_cast<double>(i)));
            else
                out.push_back(Tag::real(code, 0.0));
            return;
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
        case ValueType::Bool: {
            if (!v.asInteger(i))
                if (const double* d = v.asReal())
                    i = static_cast<std::int64_t>(*d);
            // Keep the value in the code's range rather than refuse the whole file.
            const ValueType t = valueTypeOf(code);
            const std::int64_t lo = t == ValueType::Bool    ? 0
                                    : t == ValueType::Int16 ? -32768
                                    : t == ValueType::Int32 ? INT32_MIN
                                                            : INT64_MIN;
            const std::int64_t hi = t == ValueType::Bool    ? 1
                                    : t == ValueType::Int16 ? 32767
                                    : t == ValueType::Int32 ? INT32_MAX
                                                            : INT64_MAX;
            out.push_back(Tag::integer(code, std::clamp(i, lo, hi)));
            return;
        }
        case ValueType::Handle: {
            std::uint64_t h = 0;
            if (const AcDbObjectId* id = v.asId())
                h = id->handle().value();
            else if (const std::string* s = v.asText())
                h = AcDbHandle::fromText(*s).value();
            out.push_back(Tag::handle(code, h));
            return;
        }
        case ValueType::Binary:
            if (const Bytes* b = std::get_if<Bytes>(&v.value))
                out.push_back(Tag::binary(code, hexOf(*b)));
            else
                out.push_back(Tag::binary(code, ""));
            return;
    }
}

void appendTags(const TypedValueList& values, std::vector<Tag>& out) {
    for (const TypedValue& v : values)
        appendTags(v, out);
}

void appendTags(TypedValueList&& values, std::vector<Tag>& out) {
    for (TypedValue& v : values) {
        std::string* s = std::get_if<std::string>(&v.value);
        if (s && valueTypeOf(v.code) == ValueType::String)
            out.push_back(Tag::text(v.code, std::move(*s)));
        else
            appendTags(v, out);
    }
    values.clear();
}

TypedValueList toValues(std::span<const Tag> tags, AcDbDatabase* db, Diagnostics& diagnostics,
                        bool keepFlatPoints) {
    TypedValueList out;
    out.reserve(tags.size());
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const Tag& t = tags[k];
        const int code = t.code();
        if (isPointXCode(code)) {
            AcGePoint3d p(t.real(), 0, 0);
            if (k + 1 < tags.size() && tags[k + 1].code() == code + 10) {
                p.y = tags[++k].real();
                if (k + 1 < tags.size() && tags[k + 1].code() == code + 20) {
                    p.z = tags[++k].real();
                } else if (keepFlatPoints) {
                    out.push_back(TypedValue::real(code, p.x));
                    out.push_back(TypedValue::real(code + 10, p.y));
                    continue;
                }
                out.push_back(TypedValue::point(code, p));
            } else {
                diagnostics.push_back({Severity::Error,
                                       t.line(),
                                       "Punkt zu Gruppencode " + std::to_string(code) +
                                           " ohne y-Wert (" + std::to_string(code + 10) + ")",
                                       {}});
            }
            continue;
        }
        switch (t.type()) {
            case ValueType::String:
                out.push_back(TypedValue::text(code, t.str()));
                break;
            case ValueType::Double:
                out.push_back(TypedValue::real(code, t.real()));
                break;
            case ValueType::Int16:
            case ValueType::Bool:
                out.push_back(TypedValue::int16(code, static_cast<std::int16_t>(t.integer())));
                break;
            case ValueType::Int32:
                out.push_back(TypedValue::int32(code, static_cast<std::int32_t>(t.integer())));
                break;
            case ValueType::Int64:
                out.push_back({code, static_cast<std::int64_t>(t.integer())});
                break;
            case ValueType::Handle:
                out.push_back(TypedValue::id(code, t.handle() == 0
                                                       ? AcDbObjectId()
                                                       : AcDbObjectId(db, AcDbHandle(t.handle()))));
                break;
            case ValueType::Binary:
                out.push_back({code, bytesOf(t.str())});
                break;
        }
    }
    return out;
}

}  // namespace cad::dxf
