#pragma once

#include <string>
#include <vector>

#include "planar_region.h"

namespace cad {

struct SatWriteOptions {
    std::string product = "Heliaris";
    // Creation date as ACIS writes it ("Mon Jan 01 00:00:00 2024"); empty: the current UTC time.
    std::string date;
};

// Where SAT text goes while it is made, line by line: the text of a line is appended to the
// string that beginLine() hands out (which may hold text before it: the line starts at its end
// as it was then), and endLine() says that the line is complete.
class SatOutput {
  public:
    virtual std::string& beginLine() = 0;
    virtual void endLine() = 0;

  protected:
    ~SatOutput() = default;
};

// The ACIS text (version 700) of a region: one body, one lump/shell/face per polygon on a
// plane-surface, one loop per boundary with a straight edge per side. Coordinates are world
// coordinates written in the shortest form that reads back exactly. The lines, without line
// ends, from the version line to "End-of-ACIS-data". An empty region gives a body without lumps.
void writeSat(const PlanarRegion& region, const SatWriteOptions& options, SatOutput& out);
// The same lines as strings.
std::vector<std::string> satLinesFromRegion(const PlanarRegion& region,
                                            const SatWriteOptions& options = {});
// How many lines those are.
std::size_t satLineCount(const PlanarRegion& region);

}  // namespace cad
