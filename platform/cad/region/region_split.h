#pragma once

#include <string>

#include "geos_handle.h"
#include "planar_region.h"

namespace cad {

// How a piece lies against the lit part.
enum class SplitKind {
    outside,  // disjoint from the lit part: no boolean was needed
    inside,   // covered by the lit part: no boolean was needed
    split,    // both parts computed by the engine
};

struct SplitResult {
    RegionStatus status = RegionStatus::ok;
    SplitKind kind = SplitKind::outside;
    PlanarRegion inside;   // piece ∩ lit, in the piece's plane (empty region when none)
    PlanarRegion outside;  // piece − lit, in the piece's plane
    std::string message;
};

// The lit part of a surface prepared for splitting many pieces: the geometry is built and
// prepared once, each piece then costs a predicate and, only where it straddles the boundary,
// one intersection and one difference. Bound to the thread that made it.
class LitRegion {
  public:
    LitRegion() = default;
    // status() tells whether preparation worked (an empty lit region is fine).
    explicit LitRegion(const PlanarRegion& lit, const RegionTolerance& tol = {});

    RegionStatus status() const { return status_; }
    const std::string& message() const { return message_; }
    const PlanarRegion& region() const { return lit_; }

    // Splits a piece coplanar with the lit part into its lit and unlit parts.
    SplitResult split(const PlanarRegion& piece) const;

  private:
    PlanarRegion lit_;
    RegionTolerance tol_;
    RegionStatus status_ = RegionStatus::ok;
    std::string message_;
    geos::Geometry geometry_;
    geos::Prepared prepared_;
};

}  // namespace cad
