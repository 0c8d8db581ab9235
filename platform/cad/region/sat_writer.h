#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "planar_region.h"

namespace cad {

struct SatWriteOptions {
    std::string product = "Heliaris";
    // Creation date as ACIS writes it ("Mon Jan 01 00:00:00 2024"); empty: the current UTC time.
    std::string date;
};

// The ACIS text (version 700) of a region: one body, one lump/shell/face per polygon on a
// plane-surface, one loop per boundary with a straight edge per side. Coordinates are world
// coordinates written in the shortest form that reads back exactly. One string per SAT line,
// without line ends, from the version line to "End-of-ACIS-data". An empty region gives a body
// without lumps.
std::vector<std::string> satLinesFromRegion(const PlanarRegion& region,
                                            const SatWriteOptions& options = {});
// The same lines handed to `emit` one by one as they are made (each view valid during the call).
void writeSatLines(const PlanarRegion& region, const SatWriteOptions& options,
                   const std::function<void(std::string_view)>& emit);
// How many lines those are.
std::size_t satLineCount(const PlanarRegion& region);

}  // namespace cad
