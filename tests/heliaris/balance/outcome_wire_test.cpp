// A surface's outcome as bytes and back: every number exactly as it was, and bytes that are not
// a whole outcome refused.
#include "heliaris/balance/outcome_wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace heliaris::balance;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

SurfaceOutcome sample() {
    // A tilted plane with a frame that normalising again would change in the last bits.
    const AcGePlane plane(AcGePoint3d(1.0 / 3.0, 2.5, -7.125),
                          AcGeVector3d(0.1, 0.7, 0.3).normal());
    SurfaceOutcome o;
    o.reference = {0.1, 0.2, 1e-300};
    o.possibleSunshine = 12.0 / 7.0;
    o.direct = 3.3;
    o.diffuse = -0.0;
    o.balanceDays = 365;
    o.counters.steps = 123456789012;
    o.counters.cells = 7;
    o.counters.rings = 40;
    o.counters.shadowSeconds = 0.25;
    o.counters.finishSeconds = 0.125;
    BalancePiece p;
    cad::Polygon2d square{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{{0.5, 0.5}, {0.5, 1.5}, {1.5, 1.5}}}};
    p.region = cad::PlanarRegion(plane, {square});
    p.area = p.region.area();
    p.sums = {1.0 / 3.0, 2.0 / 3.0, 0.1};
    p.low = {0.2, 0.4, 0.1};
    p.high = {0.5, 0.9, 0.1};
    o.pieces = {p, p};
    o.pieces[1].region = cad::PlanarRegion(plane);
    return o;
}

TEST(OutcomeWire, WhatIsSentIsWhatWasComputedToTheBit) {
    const SurfaceOutcome o = sample();
    const std::string bytes = encodeOutcome(41, o);
    const std::optional<DecodedOutcome> d = decodeOutcome(bytes);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->index, 41u);
    const SurfaceOutcome& r = d->outcome;
    EXPECT_TRUE(sameBits(r.reference.z, o.reference.z));
    EXPECT_TRUE(sameBits(r.possibleSunshine, o.possibleSunshine));
    EXPECT_TRUE(sameBits(r.diffuse, o.diffuse)) << "the sign of zero too";
    EXPECT_EQ(r.balanceDays, 365);
    EXPECT_EQ(r.counters.steps, o.counters.steps);
    EXPECT_EQ(r.counters.cells, 7);
    EXPECT_EQ(r.counters.rings, 40);
    EXPECT_EQ(r.counters.finishSeconds, 0.125);
    ASSERT_EQ(r.pieces.size(), 2u);
    const BalancePiece& a = r.pieces[0];
    const BalancePiece& b = o.pieces[0];
    EXPECT_TRUE(sameBits(a.area, b.area));
    EXPECT_TRUE(sameBits(a.sums.sunshine, b.sums.sunshine));
    EXPECT_TRUE(sameBits(a.high.direct, b.high.direct));
    EXPECT_EQ(a.region.polygons(), b.region.polygons());
    const AcGePlane& pa = a.region.plane();
    const AcGePlane& pb = b.region.plane();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sameBits(pa.uAxis()[i], pb.uAxis()[i])) << i;
        EXPECT_TRUE(sameBits(pa.vAxis()[i], pb.vAxis()[i])) << i;
        EXPECT_TRUE(sameBits(pa.normal()[i], pb.normal()[i])) << i;
        EXPECT_TRUE(sameBits(pa.pointOnPlane()[i], pb.pointOnPlane()[i])) << i;
    }
    EXPECT_TRUE(r.pieces[1].region.isEmpty());
    EXPECT_EQ(encodeOutcome(41, r), bytes) << "and back again";
}

TEST(OutcomeWire, BytesThatAreNoWholeOutcomeAreRefused) {
    const std::string bytes = encodeOutcome(3, sample());
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(decodeOutcome(bytes.substr(0, cut))) << "cut at " << cut;
    EXPECT_FALSE(decodeOutcome(bytes + "x")) << "trailing bytes";
    std::string wrong = bytes;
    wrong[0] ^= 1;
    EXPECT_FALSE(decodeOutcome(wrong)) << "not our format";
    // A count far beyond what the bytes hold is refused before anything is made of it.
    std::string huge = encodeOutcome(3, SurfaceOutcome{});
    const std::size_t countAt = huge.size() - 8;
    std::memset(huge.data() + countAt, 0x7f, 8);
    EXPECT_FALSE(decodeOutcome(huge));
}

}  // namespace
