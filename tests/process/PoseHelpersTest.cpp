/*
 * Checks the poses computed from a position, a travel direction and a surface vector, including
 * offsets, flip, a reference direction and the choice of pose axes. Each pose is judged by where
 * its rotation sends the local unit axes and by its position, within 1e-9. The functions are
 * called on plain values, without a station.
 */
#include "process/TargetPose.h"

#include "rob/Rotation.h"

#include <gtest/gtest.h>

namespace {

using namespace vtl::process;

void expectVec(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

// Only the rotation is applied, so the result is a direction and the pose's position has no
// effect.
Vec3 axisOf(const Pose& p, const Vec3& v)
{
    return p.rotation() * v;
}

TEST(PoseHelpers, MovementZAndNormalMinusYStayRightHanded)
{
    // Local Z follows the movement (1, 0, 0) and local Y is minus the normal. X is then Y x Z =
    // (0, 0, -1) x (1, 0, 0) = (0, -1, 0).
    const Pose p = BuildPoseFromAxes(Pos(1, 2, 3), Dir(1, 0, 0), Dir(0, 0, 1), Axis::Z, Axis::NegY);
    expectVec(axisOf(p, {0, 0, 1}), {1, 0, 0});
    expectVec(axisOf(p, {0, 1, 0}), {0, 0, -1});
    expectVec(axisOf(p, {1, 0, 0}), {0, -1, 0});
    EXPECT_EQ(p.pos.x, 1);
}

TEST(PoseHelpers, TravelAlongTheVectorGivesTheBarePosition)
{
    for (const bool flip : {false, true}) {
        for (const Dir travel : {Dir(0, 0, 1), Dir(0, 0, -1)}) {
            // Parallel travel and vector have a zero cross product, so no side direction exists.
            // The angles and the offsets 5 and 7 must then have no effect.
            const Pose p = CalcTargetPose(Pos(1, 2, 3), travel, flip, Dir(0, 0, 1), 0.3, 0.2, 0.1, 5, 7, Axis::X,
                                          Axis::Z);
            expectVec(p.pos.toVec3(), {1, 2, 3});
            EXPECT_TRUE(p.rotation().isIdentity());
        }
    }
}

TEST(PoseHelpers, SideAndNormalOffsetsAndFlip)
{
    const Pose p = CalcTargetPose(Pos(0, 0, 0), Dir(1, 0, 0), false, Dir(0, 0, 1), 0, 0, 0, 5, 2, Axis::X, Axis::Z);
    expectVec(p.pos.toVec3(), {0, 5, 2}); // n x o = +Y
    EXPECT_TRUE(p.rotation().isIdentity());
    const Pose flipped = CalcTargetPose(Pos(0, 0, 0), Dir(1, 0, 0), true, Dir(0, 0, 1), 0, 0, 0, 0, 0, Axis::X,
                                        Axis::Z);
    expectVec(axisOf(flipped, {1, 0, 0}), {-1, 0, 0});
    expectVec(axisOf(flipped, {0, 0, 1}), {0, 0, 1});
}

TEST(PoseHelpers, ReferenceDirectionFallbacks)
{
    // Reference along the vector: auxiliary (0, 1, 0), movement (1, 0, 0).
    Pose p = CalcTargetPoseWithRefDir(Pos(), Dir(1, 0, 0), false, Dir(0, 0, 1), Dir(0, 0, 1), 0, 0, Axis::X, Axis::Z);
    // Matches auxiliary x vector: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    expectVec(axisOf(p, {1, 0, 0}), {1, 0, 0});
    // Vector and reference both (0, 1, 0): auxiliary (1, 0, 0), movement (0, 0, 1).
    p = CalcTargetPoseWithRefDir(Pos(), Dir(1, 0, 0), false, Dir(0, 1, 0), Dir(0, 1, 0), 0, 0, Axis::X, Axis::Z);
    expectVec(axisOf(p, {1, 0, 0}), {0, 0, 1});
    // A reference with a part along the vector is projected.
    p = CalcTargetPoseWithRefDir(Pos(), Dir(1, 0, 0), false, Dir(0, 0, 1), Dir(0, 1, 1), 0, 0, Axis::X, Axis::Z);
    // (0, 1, 1) less its part (0, 0, 1) leaves (0, 1, 0); the travel (1, 0, 0) does not decide X
    // here.
    expectVec(axisOf(p, {1, 0, 0}), {0, 1, 0});
    try {
        CalcTargetPoseWithRefDir(Pos(), Dir(0, 0, 1), false, Dir(0, 0, 1), Dir(1, 0, 0), 0, 0, Axis::X, Axis::Z);
        // Reached only when nothing was thrown; the catch below also checks the message, which
        // EXPECT_THROW would not.
        FAIL() << "travel along the vector must fail";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
    }
}

TEST(PoseHelpers, WorkObjectZeroIsWorldX)
{
    for (const Axis a : {Axis::X, Axis::NegX, Axis::Y, Axis::NegY, Axis::Z, Axis::NegZ})
        expectVec(GetWobjAxisDir(0, a), {1, 0, 0});
}

} // namespace
