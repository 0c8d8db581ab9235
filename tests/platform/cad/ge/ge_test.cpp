#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/cad/ge/ge.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix3d, RotationAboutAxisThroughCenterKeepsCenterFixed) {
    const AcGePoint3d center(2, 3, 4);
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, center);
    expectNear(m * center, center);
    expectNear(m * AcGePoint3d(3, 3, 4), AcGePoint3d(2, 4, 4));
}

TEST(Matrix3d, InverseUndoesComposedTransform) {
    const AcGeMatrix3d m = AcGeMatrix3d::translation({5, -2, 1}) *
                           AcGeMatrix3d::rotation(0.7, {1, 2, 3}) * AcGeMatrix3d::scaling(2.5);
    const AcGePoint3d p(1.25, -7, 3);
    expectNear(m.inverse() * (m * p), p, 1e-12);
    EXPECT_NEAR(m.det(), 2.5 * 2.5 * 2.5, 1e-12);
}

TEST(Matrix3d, AlignCoordSysMapsFrameOntoFrame) {
    // Coordinates in a frame rotated 90 degrees about Z and moved to (10, 0, 0), expressed in
    // world.
    const AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(
        {10, 0, 0}, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis,
        AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    expectNear(m * AcGePoint3d(10, 1, 0), AcGePoint3d(1, 0, 0));
}

TEST(Matrix3d, ArbitraryAxisRuleForObjectCoordinates) {
    // The DXF arbitrary-axis rule: for the normal (0, 0, -1) the OCS X axis is world -X.
    const AcGeMatrix3d m = AcGeMatrix3d::planeToWorld({0, 0, -1});
    expectNear(m * AcGePoint3d(1, 0, 0), AcGePoint3d(-1, 0, 0));
    expectNear(m * AcGePoint3d(0, 1, 0), AcGePoint3d(0, 1, 0));
    // A normal along world X is far from Z, so the OCS X axis is Wz x N = +Y.
    const AcGeMatrix3d e = AcGeMatrix3d::planeToWorld({1, 0, 0});
    expectNear(e * AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    expectNear(e * AcGePoint3d(0, 1, 0), AcGePoint3d(0, 0, 1));
}

TEST(Vector3d, ParallelAndAngleHandleZeroAndTinyAngles) {
    EXPECT_FALSE(AcGeVector3d(0, 0, 0).isParallelTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(AcGeVector3d(2, 0, 0).isParallelTo(AcGeVector3d(-1, 0, 0)));
    EXPECT_FALSE(AcGeVector3d(2, 0, 0).isCodirectionalTo(AcGeVector3d(-1, 0, 0)));
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo({1, 1e-9, 0}), 1e-9, 1e-18);
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo({-1, 0, 0}), kPi, 1e-15);
}

TEST(Plane, CoplanarityAndPlaneCoordinatesFarFromOrigin) {
    const AcGePlane a({1e6, 2e6, 30}, AcGeVector3d(0, 0, 1));
    const AcGePlane b({1e6 + 5, 2e6 - 3, 30}, AcGeVector3d(0, 0, -2));
    EXPECT_TRUE(a.isCoplanarTo(b));
    EXPECT_FALSE(a.isCoplanarTo(AcGePlane({1e6, 2e6, 30.001}, AcGeVector3d(0, 0, 1))));
    const AcGePoint3d p(1e6 + 0.125, 2e6 + 0.25, 30);
    expectNear(a.evalPoint(a.paramOf(p)), p, 1e-9);
}

}  // namespace
