#pragma once

#include <functional>
#include <vector>

#include "platform/cad/region/planar_region.h"

// The balance regions of one surface while it is computed: pieces of the surface, each with the
// sums of the steps in which it was lit (sunshine, direct) or existed (diffuse).
namespace heliaris::balance {

struct StepValues {
    double sunshine = 0.0;  // hours
    double direct = 0.0;    // kWh/m² (kW/m² for a snapshot)
    double diffuse = 0.0;
};

struct BalancePiece {
    cad::PlanarRegion region;
    double area = 0.0;
    StepValues sums;
    cad::Box2d box;  // of the outer loops, in the region's plane coordinates
};

// The box of a region's outer loops in its plane coordinates (all 0 when empty).
cad::Box2d regionBox(const cad::PlanarRegion& region);

// How one step lit the surface.
struct LitStep {
    bool fullyLit = true;   // the lit part covers the surface (or the sun is behind it)
    cad::PlanarRegion lit;  // the lit part when not fully lit (may be empty with area 0)
    double litArea = 0.0;
};

class RegionSet {
  public:
    // Called before each piece is worked on; true stops the step and leaves the set unusable
    // (a cancelled run drops its regions).
    using BreakPoll = std::function<bool()>;

    // With `exhaustive` every piece is split by the engine, without the box and cover tests (for
    // checking that the tests do not change a result).
    explicit RegionSet(const cad::PlanarRegion& surface, bool exhaustive = false);

    // Splits and updates the pieces by a step whose lit part exists. False when the poll
    // reported a break (nothing changed) or the region engine failed (the step then counts as
    // fully lit, see `failures`).
    bool addStep(const LitStep& step, const StepValues& values, const BreakPoll& poll = {});

    const std::vector<BalancePiece>& pieces() const { return pieces_; }
    bool started() const { return started_; }
    // Counters for measuring: pieces split by the engine, pieces decided without a boolean.
    long splits() const { return splits_; }
    long shortcuts() const { return shortcuts_; }
    long failures() const { return failures_; }

  private:
    void addToAll(const StepValues& v, const BreakPoll& poll, bool& broken);
    void push(std::vector<BalancePiece>& into, cad::PlanarRegion region, double area,
              const StepValues& sums);

    cad::PlanarRegion surface_;
    double area_ = 0.0;
    bool started_ = false;
    bool exhaustive_ = false;
    std::vector<BalancePiece> pieces_;
    long splits_ = 0, shortcuts_ = 0, failures_ = 0;
};

}  // namespace heliaris::balance
