#pragma once

// How the value of a resbuf of a given type is stored (internal to the host).
namespace cad::api {

enum class RbKind { None, Text, Point, Real, Short, Long, Int64, Name, Binary };

// The union member used by a type code: RT* codes by their meaning, group codes by their range.
RbKind rbKindOf(int type);

}  // namespace cad::api
