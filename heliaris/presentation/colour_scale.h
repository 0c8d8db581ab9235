#pragma once

#include <array>

// The ten value classes of a displayed balance and their host colour indices.
namespace heliaris::presentation {

class ColourScale {
  public:
    static constexpr int kClassCount = 10;
    // A value of exactly 0.
    static constexpr int kZeroColour = 7;
    // A value outside every class: negative, or above the maximum by more than the tolerance.
    static constexpr int kOutsideColour = 80;
    // How far a value may lie above the maximum and still be in the top class.
    static constexpr double kTopTolerance = 0.0001;

    // The colour index of class 1 to 10; kOutsideColour for any other number.
    int colourOfClass(int valueClass) const;

    // The class 1 to 10 of a value measured against the maximum m, 0 when it is in none. The
    // tests run from the top class downwards: class 10 for 0.9·m ≤ v ≤ m + 0.0001, class k
    // (2 to 9) for (k − 1)/10·m ≤ v < k/10·m, class 1 for 0 < v < 0.1·m.
    int classOf(double v, double m) const;

    // The colour of a value when every region is shown: kZeroColour for 0, the class colour, or
    // kOutsideColour.
    int colourOf(double v, double m) const;

  private:
    static constexpr std::array<int, kClassCount> kColours = {150, 160, 180, 190, 200,
                                                              210, 220, 230, 240, 10};
};

}  // namespace heliaris::presentation
