#pragma once

#include <cstdint>

// The host's 256-colour index table.
namespace cad::view {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of an index 1-255. Index 7 is the foreground colour: black, since the view draws
// on white. 0 (ByBlock), 256 (ByLayer) and indices out of range give black as well.
Rgb colourOfIndex(int index);

}  // namespace cad::view
