#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "objectid.h"
#include "platform/cad/ge/point3d.h"

namespace cad {

// Raw bytes of a binary chunk (group codes 310-319, 1004).
using Bytes = std::vector<std::uint8_t>;

// The kind of value a group code carries, following the DXF group code ranges.
enum class ValueKind { String, Handle, Real, Point, Int16, Int32, Int64, Bool, Binary };

ValueKind valueKindOf(int groupCode);

// One typed item of an Xdata or Xrecord list: a group code and its value.
struct TypedValue {
    using Storage = std::variant<std::string, double, AcGePoint3d, std::int16_t, std::int32_t,
                                 std::int64_t, Bytes, AcDbObjectId>;

    int code = 0;
    Storage value;

    TypedValue() = default;
    TypedValue(int c, Storage v) : code(c), value(std::move(v)) {}

    static TypedValue text(int code, std::string s) { return {code, std::move(s)}; }
    static TypedValue real(int code, double d) { return {code, d}; }
    static TypedValue point(int code, const AcGePoint3d& p) { return {code, p}; }
    static TypedValue int16(int code, std::int16_t i) { return {code, i}; }
    static TypedValue int32(int code, std::int32_t i) { return {code, i}; }

    const std::string* asText() const { return std::get_if<std::string>(&value); }
    const double* asReal() const { return std::get_if<double>(&value); }
    const AcGePoint3d* asPoint() const { return std::get_if<AcGePoint3d>(&value); }
    // A reference to another object (handle group codes).
    const AcDbObjectId* asId() const { return std::get_if<AcDbObjectId>(&value); }
    static TypedValue id(int code, AcDbObjectId i) { return {code, i}; }
    // Any integer kind widened to 64 bits; nullopt-like false when not an integer.
    bool asInteger(std::int64_t& out) const;

    friend bool operator==(const TypedValue&, const TypedValue&) = default;
};

using TypedValueList = std::vector<TypedValue>;

// Xdata of one registered application: the items after its 1001 group.
struct XdataGroup {
    std::string app;
    TypedValueList items;
    friend bool operator==(const XdataGroup&, const XdataGroup&) = default;
};

}  // namespace cad
