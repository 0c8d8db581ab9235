#include "value.h"

namespace cad {

ValueKind valueKindOf(int c) {
    if (c == 105 || c == 5)
        return ValueKind::Handle;
    if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || (c >= 480 && c <= 481) || c == 1005)
        return ValueKind::Handle;
    if ((c >= 10 && c <= 18) || (c >= 110 && c <= 112) || (c >= 1010 && c <= 1013) || c == 210)
        return ValueKind::Point;
    if ((c >= 19 && c <= 59) || (c >= 140 && c <= 149) || (c >= 460 && c <= 469) ||
        (c >= 1040 && c <= 1042) || (c >= 1014 && c <= 1059))
        return ValueKind::Real;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
        (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || c == 1070)
        return ValueKind::Int16;
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 449) || c == 1071)
        return ValueKind::Int32;
    if (c >= 160 && c <= 169)
        return ValueKind::Int64;
    if (c >= 290 && c <= 299)
        return ValueKind::Bool;
    if ((c >= 310 && c <= 319) || c == 1004)
        return ValueKind::Binary;
    return ValueKind::String;
}

bool TypedValue::asInteger(std::int64_t& out) const {
    if (auto p = std::get_if<std::int16_t>(&value))
        return out = *p, true;
    if (auto p = std::get_if<std::int32_t>(&value))
        return out = *p, true;
    if (auto p = std::get_if<std::int64_t>(&value))
        return out = *p, true;
    return false;
}

}  // namespace cad
