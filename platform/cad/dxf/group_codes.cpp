/*
 * Builds at compile time a table of the 1072 group codes 0..1071 that records whether each code
 * lies in a documented range and which value type it carries. The lookup functions index the table
 * only after isValidGroupCode succeeds. Point codes are recognised through their x code, with y
 * and z found by subtracting 10 or 20.
 */
#include "platform/cad/dxf/group_codes.h"

#include <array>

namespace cad::dxf {
namespace {

struct CodeInfo {
    ValueType type = ValueType::String;
    // Stays false for the gaps between ranges, whose type keeps the default String.
    bool defined = false;
};

using Table = std::array<CodeInfo, kMaxGroupCode + 1>;

// Bounds are inclusive. A later call would overwrite an earlier one, but the ranges below do not
// overlap.
constexpr void assign(Table& table, int first, int last, ValueType type) {
    for (int c = first; c <= last; ++c) {
        table[static_cast<std::size_t>(c)] = {type, true};
    }
}

constexpr Table makeTable() {
    Table t{};
    using V = ValueType;
    assign(t, 0, 9, V::String);
    assign(t, 10, 59, V::Double);
    assign(t, 60, 79, V::Int16);
    assign(t, 90, 99, V::Int32);
    assign(t, 100, 102, V::String);
    assign(t, 105, 105, V::Handle);
    assign(t, 110, 149, V::Double);
    assign(t, 160, 169, V::Int64);
    assign(t, 170, 179, V::Int16);
    assign(t, 210, 239, V::Double);
    assign(t, 270, 289, V::Int16);
    assign(t, 290, 299, V::Bool);
    assign(t, 300, 309, V::String);
    assign(t, 310, 319, V::Binary);
    assign(t, 320, 369, V::Handle);
    assign(t, 370, 389, V::Int16);
    assign(t, 390, 399, V::Handle);
    assign(t, 400, 409, V::Int16);
    assign(t, 410, 419, V::String);
    assign(t, 420, 429, V::Int32);
    assign(t, 430, 439, V::String);
    assign(t, 440, 459, V::Int32);
    assign(t, 460, 469, V::Double);
    assign(t, 470, 479, V::String);
    assign(t, 480, 481, V::Handle);
    assign(t, 999, 999, V::String);
    assign(t, 1000, 1003, V::String);
    assign(t, 1004, 1004, V::Binary);
    assign(t, 1005, 1005, V::Handle);
    assign(t, 1006, 1009, V::String);
    assign(t, 1010, 1059, V::Double);
    assign(t, 1060, 1070, V::Int16);
    assign(t, 1071, 1071, V::Int32);
    return t;
}

constexpr Table kTable = makeTable();

}  // namespace

bool isDefinedGroupCode(int code) {
    return isValidGroupCode(code) && kTable[static_cast<std::size_t>(code)].defined;
}

ValueType valueTypeOf(int code) {
    // Codes outside 0..1071 also read as String, so an out-of-range code never indexes the table.
    return isValidGroupCode(code) ? kTable[static_cast<std::size_t>(code)].type : ValueType::String;
}

const char* valueTypeName(ValueType type) {
    switch (type) {
        case ValueType::String:
            return "Zeichenfolge";
        case ValueType::Double:
            return "Gleitkommazahl";
        case ValueType::Int16:
            return "16-Bit-Ganzzahl";
        case ValueType::Int32:
            return "32-Bit-Ganzzahl";
        case ValueType::Int64:
            return "64-Bit-Ganzzahl";
        case ValueType::Bool:
            return "Wahrheitswert (0 oder 1)";
        case ValueType::Handle:
            return "Handle (hexadezimal)";
        case ValueType::Binary:
            return "Binärdaten (hexadezimal)";
    }
    // Reached only for a value outside the eight enumerators.
    return "Wert";
}

bool isPointXCode(int code) {
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
           (code >= 1010 && code <= 1013);
}

int pointAxis(int code) {
    for (int axis = 0; axis < 3; ++axis) {
        // Example: 20 is not an x code, but 20 - 10 = 10 is one, so 20 is axis 1; 1033 - 20 = 1013
        // gives axis 2.
        if (isPointXCode(code - 10 * axis)) {
            return axis;
        }
    }
    // For example, 40 gives -1, since none of 40, 30 and 20 is an x code.
    return -1;
}

}  // namespace cad::dxf
