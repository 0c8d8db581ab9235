// libFuzzer target: the reader of planar region bodies in the modeler's text form. A body that is
// read must be written and read again to the same area.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cad/region/sat_reader.h"
#include "platform/cad/region/sat_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    const cad::SatReadResult read = cad::regionFromSatLines(lines);
    if (read.status != cad::RegionStatus::ok)
        return 0;
    const cad::SatReadResult again = cad::regionFromSatLines(cad::satLinesFromRegion(read.region));
    const double a = read.region.area(), b = again.region.area();
    if (again.status != cad::RegionStatus::ok ||
        !(std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a)))) {
        std::fprintf(stderr, "FINDING: a body read cannot be written and read back (%s, %g, %g)\n",
                     again.message.c_str(), a, b);
        std::abort();
    }
    return 0;
}
