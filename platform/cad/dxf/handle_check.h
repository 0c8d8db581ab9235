#pragma once

#include <cstdint>

#include "platform/cad/dxf/diagnostic.h"
#include "platform/cad/dxf/sections.h"

namespace cad::dxf {

// What the tags alone say about the handles of a file: handles defined twice and owner handles
// (code 330 outside "{APP ... }") that name no object are errors; a $HANDSEED not above every
// handle is a warning. Each finding names the line of the object. The caller decides whether to
// repair (new handles, a new owner) or to refuse the file.
Diagnostics checkHandles(const DxfFile& file);

// The largest handle defined by any object of the file (0 when there is none).
std::uint64_t largestHandle(const DxfFile& file);

}  // namespace cad::dxf
