#pragma once

// Tolerances for geometric comparisons, as the host's geometry library keeps them.
class AcGeTol {
  public:
    AcGeTol() = default;
    AcGeTol(double point, double vector) : point_(point), vector_(vector) {}

    double equalPoint() const { return point_; }
    double equalVector() const { return vector_; }
    void setEqualPoint(double value) { point_ = value; }
    void setEqualVector(double value) { vector_ = value; }

  private:
    double point_ = 1e-10;
    double vector_ = 1e-12;
};

// The global default tolerance. Read-only for everybody but the host.
struct AcGeContext {
    static const AcGeTol gTol;
};
