#include "colour_scale.h"

namespace heliaris::presentation {

int ColourScale::colourOfClass(int valueClass) const {
    if (valueClass < 1 || valueClass > kClassCount)
        return kOutsideColour;
    return kColours[static_cast<std::size_t>(valueClass - 1)];
}

int ColourScale::classOf(double v, double m) const {
    if (0.9 * m <= v && v <= m + kTopTolerance)
        return kClassCount;
    for (int k = kClassCount - 1; k >= 2; --k)
        if ((k - 1) / 10.0 * m <= v && v < k / 10.0 * m)
            return k;
    if (0.0 < v && v < 0.1 * m)
        return 1;
    return 0;
}

int ColourScale::colourOf(double v, double m) const {
    if (v == 0.0)
        return kZeroColour;
    const int valueClass = classOf(v, m);
    return valueClass == 0 ? kOutsideColour : colourOfClass(valueClass);
}

}  // namespace heliaris::presentation
