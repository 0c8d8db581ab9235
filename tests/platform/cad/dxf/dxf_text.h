#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dxf/diagnostic.h"

// Small DXF texts for the tests of the tag layer.
namespace dxftest {

// The lines joined with `eol`, each line ended.
std::string joinLines(const std::vector<std::string>& lines, std::string_view eol = "\n");

// A small R2000 drawing: header with $ACADVER, $DWGCODEPAGE, $HANDSEED, $INSUNITS; one LINE.
std::vector<std::string> goodLines();

// 1-based number of the first line equal to `line` (0 when there is none).
std::uint32_t lineOf(const std::vector<std::string>& lines, std::string_view line);

// The first diagnostic of `severity` whose text contains `part`, or nullptr.
const cad::dxf::Diagnostic* findDiagnostic(const cad::dxf::Diagnostics& diagnostics,
                                           cad::dxf::Severity severity, std::string_view part);

// All diagnostics as text, for failure messages.
std::string describe(const cad::dxf::Diagnostics& diagnostics);

}  // namespace dxftest
