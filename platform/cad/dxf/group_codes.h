#pragma once

#include <cstdint>

// Group codes of DXF tags and the value type each one carries.
namespace cad::dxf {

enum class ValueType : std::uint8_t {
    String,  // text, converted to UTF-8 on reading
    Double,
    Int16,  // also accepts the unsigned spelling 32768..65535
    Int32,  // also accepts the unsigned spelling up to 4294967295
    Int64,
    Bool,    // 0 or 1
    Handle,  // hexadecimal object reference, 1 to 16 digits
    Binary,  // hexadecimal bytes, even number of digits
};

inline constexpr int kMinGroupCode = 0;
inline constexpr int kMaxGroupCode = 1071;

// Codes 0..1071 may appear in a file; codes in the gaps between the defined ranges are kept as
// text.
constexpr bool isValidGroupCode(int code) {
    return code >= kMinGroupCode && code <= kMaxGroupCode;
}

// True when `code` lies in one of the documented ranges.
bool isDefinedGroupCode(int code);

// The value type of a valid group code (String for the undefined gaps).
ValueType valueTypeOf(int code);

// German name of a value type, for messages ("Gleitkommazahl", ...).
const char* valueTypeName(ValueType type);

// Points are written as one tag per axis: an x code, then y = x + 10 and z = x + 20.
// True for the x codes 10..18, 110..112, 210 and 1010..1013.
bool isPointXCode(int code);

// 0, 1 or 2 for the x, y and z code of a point, -1 for any other code.
int pointAxis(int code);

// Codes of the data a tag group carries in common.
namespace code {
inline constexpr int kStructure = 0;  // entity type, SECTION, ENDSEC, EOF ...
inline constexpr int kText = 1;
inline constexpr int kName = 2;
inline constexpr int kHandle = 5;
inline constexpr int kLayer = 8;
inline constexpr int kVariableName = 9;
inline constexpr int kSubclass = 100;
inline constexpr int kControlString = 102;  // "{APP" ... "}"
inline constexpr int kDimStyleHandle = 105;
inline constexpr int kOwner = 330;
inline constexpr int kComment = 999;
inline constexpr int kXdataApp = 1001;
}  // namespace code

}  // namespace cad::dxf
