#include "colour_index.h"

#include <array>
#include <cmath>

namespace cad::view {

namespace {

// Indices 10-249: 24 hues 15 degrees apart, each in five brightness steps, every step once at
// full and once at half saturation.
Rgb hueColour(int index) {
    static constexpr std::array<double, 5> kBrightness = {1.0, 0.8, 0.6, 0.5, 0.3};
    const int hueStep = (index - 10) / 10;
    const int variant = index % 10;
    const double value = kBrightness[static_cast<std::size_t>(variant / 2)];
    const double saturation = variant % 2 == 0 ? 1.0 : 0.5;
    const double hue = hueStep * 15.0 / 60.0;  // sextant of the colour wheel
    const int sextant = static_cast<int>(hue);
    const double f = hue - sextant;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    double r = 0, g = 0, b = 0;
    switch (sextant % 6) {
        case 0:
            r = value, g = t, b = p;
            break;
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        default:
            r = value, g = p, b = q;
            break;
    }
    const auto byte = [](double c) {
        return static_cast<std::uint8_t>(std::floor(c * 255.0 + 1e-9));
    };
    return {byte(r), byte(g), byte(b)};
}

}  // namespace

Rgb colourOfIndex(int index) {
    static constexpr std::array<Rgb, 10> kBasic = {{{0, 0, 0},
                                                    {255, 0, 0},
                                                    {255, 255, 0},
                                                    {0, 255, 0},
                                                    {0, 255, 255},
                                                    {0, 0, 255},
                                                    {255, 0, 255},
                                                    {0, 0, 0},
                                                    {128, 128, 128},
                                                    {192, 192, 192}}};
    static constexpr std::array<std::uint8_t, 6> kGreys = {51, 80, 105, 130, 190, 255};
    if (index >= 1 && index <= 9)
        return kBasic[static_cast<std::size_t>(index)];
    if (index >= 10 && index <= 249)
        return hueColour(index);
    if (index >= 250 && index <= 255) {
        const std::uint8_t v = kGreys[static_cast<std::size_t>(index - 250)];
        return {v, v, v};
    }
    return {0, 0, 0};
}

}  // namespace cad::view
