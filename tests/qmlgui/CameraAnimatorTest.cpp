/*
 * Checks how a camera is moved from one pose to another, first as plain arithmetic and then over
 * time. The easing and the interpolation are static functions, tested directly with given
 * fractions. The timed tests use a fake camera whose one pose is both read and written by the
 * animator, so each applied step becomes the camera's current state. They need Qt's event
 * processing, since steps after the first arrive only while the test waits.
 */
#include "qmlgui/CameraAnimator.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using vtl::gui::CameraAnimator;
using Pose = CameraAnimator::Pose;
using Pos = vtl::rob::PosTemplate<float>;
using Rotation = vtl::rob::RotationTemplate<float>;
using Orient = vtl::rob::OrientTemplate<float>;

// A camera the animator reads and moves, recording every pose handed over.
struct FakeCamera {
    Pose pose;
    std::vector<Pose> applied;

    // Both callbacks hold a pointer to this camera, so it must outlive the animator and stay where
    // it is. The tests declare the camera first, which destroys it last.
    CameraAnimator animator()
    {
        return CameraAnimator([this] { return pose; }, [this](const Pose& p) {
            applied.push_back(p);
            pose = p;
        });
    }
};

// The camera looks along its local -Z.
vtl::rob::Vec3Template<float> viewDirection(const Pose& pose)
{
    return pose.rotation() * vtl::rob::Vec3Template<float>(0, 0, -1);
}

TEST(CameraAnimator, EasedProgressIsSmoothstep)
{
    EXPECT_FLOAT_EQ(CameraAnimator::EasedProgress(0), 0);
    // Smoothstep is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(CameraAnimator::EasedProgress(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(CameraAnimator::EasedProgress(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CameraAnimator::EasedProgress(1), 1);
}

TEST(CameraAnimator, ATranslationMovesAlongTheStraightLine)
{
    const Orient turned(Rotation(0.7f, vtl::rob::Vec3Template<float>(1, 2, 3)));
    const Pose start(Pos(100, -50, 20), turned);
    const Pose end(Pos(-300, 250, 620), turned);
    // The fraction is applied as given, without easing: at 0.2 the position is (20, 10, 140).
    for (double s : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        SCOPED_TRACE(s);
        const Pose p = CameraAnimator::Interpolate(start, end, s);
        const Pos expected = start.pos + (end.pos - start.pos) * float(s);
        EXPECT_LT(p.pos.distance(expected), 1e-2f);
        EXPECT_TRUE(p.rotation().isApprox(turned.toRotation())) << "the orientation stays";
    }
}

TEST(CameraAnimator, AnOrbitKeepsLookingAtItsPointFromOneDistance)
{
    // The camera 1000 mm from p on +X, looking at p (local -Z towards -X, Y up
    // along world Z); the target is the same view turned 90° about the
    // vertical through p.
    const Pos p(200, 300, 50);
    // The right-hand factor acts first. The turn about Z leaves local -Z alone and takes Y to -X;
    // the turn about Y then takes -Z to -X and -X to +Z.
    const Rotation look = Rotation(float(std::numbers::pi / 2), vtl::rob::Vec3Template<float>(0, 1, 0)) *
                          Rotation(float(std::numbers::pi / 2), vtl::rob::Vec3Template<float>(0, 0, 1));
    const Pose start(p + vtl::rob::Vec3Template<float>(1000, 0, 0), Orient(look));
    const Rotation orbit(float(std::numbers::pi / 2), vtl::rob::Vec3Template<float>(0, 0, 1));
    // Position and orientation get the same world turn, which puts the end at (200, 1300, 50),
    // still looking at p.
    const Pose end(p + orbit * vtl::rob::Vec3Template<float>(1000, 0, 0), Orient(orbit * look));
    // Confirms the hand-built start pose before the loop relies on it.
    ASSERT_LT((viewDirection(start) - (p - start.pos).normalized()).length(), 1e-5f);

    for (double s = 0; s <= 1.0001; s += 0.125) {
        SCOPED_TRACE(s);
        const Pose pose = CameraAnimator::Interpolate(start, end, s);
        // A straight line between the two positions would pass p at about 707 mm half way, so this
        // tells an orbit from a plain translation.
        EXPECT_NEAR(pose.pos.distance(p), 1000, 1e-2);
        const auto towards = (p - pose.pos).normalized();
        EXPECT_LT((viewDirection(pose) - towards).length(), 1e-4f);
        EXPECT_NEAR(pose.pos.z, p.z, 1e-2) << "no climb: a turn about the vertical";
    }
}

TEST(CameraAnimator, ZeroDurationHandsTheTargetOverAtOnce)
{
    FakeCamera camera;
    auto animator = camera.animator();
    const Pose target(Pos(1, 2, 3), Orient(Rotation(0.3f, vtl::rob::Vec3Template<float>(0, 0, 1))));
    // A negative duration acts like zero. In the second round the camera is already at the target,
    // yet the pose is still handed over once.
    for (int duration : {0, -5}) {
        camera.applied.clear();
        animator.animateTo(target, duration);
        ASSERT_EQ(camera.applied.size(), 1u) << duration;
        // Compared exactly, as the target itself is applied and not a computed pose close to it.
        EXPECT_EQ(camera.applied[0].pos.x, target.pos.x);
        EXPECT_EQ(camera.applied[0].orient.q4, target.orient.q4);
        EXPECT_FALSE(animator.isAnimating());
    }
}

TEST(CameraAnimator, TargetWhileRunningAndStopMidWay)
{
    FakeCamera camera;
    auto animator = camera.animator();
    EXPECT_TRUE(animator.targetPose().isApprox(camera.pose)) << "idle: where the camera is";

    const Pose target(Pos(1000, 0, 0));
    animator.animateTo(target, 600);
    ASSERT_TRUE(animator.isAnimating());
    ASSERT_EQ(camera.applied.size(), 1u) << "the first step is applied at once";
    EXPECT_TRUE(animator.targetPose().isApprox(target)) << "chained moves continue from the pending target";

    // Waits for real progress rather than a fixed time, so a slow machine doesn't fail the test;
    // 5000 ms is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera.pose.pos.x > 100; }, 5000));
    animator.stop();
    EXPECT_FALSE(animator.isAnimating());
    const std::size_t steps = camera.applied.size();
    const float stoppedAt = camera.pose.pos.x;
    // Events are processed during this wait, so a timer left running would add steps here.
    QTest::qWait(100);
    EXPECT_EQ(camera.applied.size(), steps) << "no step after stop";
    EXPECT_LT(stoppedAt, 1000) << "left between start and target";
    EXPECT_TRUE(animator.targetPose().isApprox(camera.pose));

    // Run to the end: the last step is the target and the timer stops.
    animator.animateTo(target, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !animator.isAnimating(); }, 5000));
    // Exactly 1000: the last step doesn't stop at a rounded value near the target.
    EXPECT_EQ(camera.pose.pos.x, 1000);
}

} // namespace
