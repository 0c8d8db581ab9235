#pragma once

#include <cstdint>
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

// The texts of the numbers written lately, for a writer of many bodies: the numbers that bodies
// share (a surface's plane, the corners and edges of neighbouring regions) are formatted once.
// The texts are those of formatting every number anew.
class SatNumberTexts {
  public:
    SatNumberTexts();
    // Writes the shortest text that reads back as `v` (0 for -0) at `to`, which has room for 24
    // characters; returns the end of the text.
    char* write(double v, char* to);

  private:
    struct Entry {
        std::uint64_t bits = ~std::uint64_t{0};  // of the magnitude; no magnitude has these
        char size = 0;
        char text[23] = {};
    };
    std::vector<Entry> entries_;
};

// The ACIS text (version 700) of a region: one body, one lump/shell/face per polygon on a
// plane-surface, one loop per boundary with a straight edge per side. Coordinates are world
// coordinates written in the shortest form that reads back exactly. The lines, without line
// ends, from the version line to "End-of-ACIS-data". An empty region gives a body without lumps.
// `numbers`, where given, keeps the texts of the numbers for the next bodies.
void writeSat(const PlanarRegion& region, const SatWriteOptions& options, SatOutput& out,
              SatNumberTexts* numbers = nullptr);
// The same lines as strings.
std::vector<std::string> satLinesFromRegion(const PlanarRegion& region,
                                            const SatWriteOptions& options = {},
                                            SatNumberTexts* numbers = nullptr);
// How many lines those are.
std::size_t satLineCount(const PlanarRegion& region);

}  // namespace cad
