// The camera animator driving the real view's camera.
#include "StationView.h"

#include "qmlgui/CameraAnimator.h"

#include "visual/Camera.h"

#include <QTest>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using visualtest::StationView;
using Pose = vtl::rob::PoseTemplate<float>;

TEST_F(StationView, TheCameraGlidesToItsTarget)
{
    vtl::gui::CameraAnimator animator;
    const Pose start = animator.targetPose();
    const vtl::rob::RotationTemplate<float> turn(float(std::numbers::pi / 4), vtl::rob::Vec3Template<float>(0, 0, 1));
    // Position and orientation are both turned by the same 45 degrees about z, so the camera
    // swings round the world's z axis instead of turning on the spot.
    const Pose target = Pose(turn * start.pos, vtl::rob::OrientTemplate<float>(turn * start.rotation()));

    animator.animateTo(target, 300);
    // The 300 ms glide gets up to 5 s, and the wait ends as soon as the animator is idle. Only
    // then is the camera's pose read, on the render thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !animator.isAnimating(); }, 5000));
    visualtest::Settle();
    Pose shown;
    onRenderThread([&] { shown = vtl::visual::Camera::Get()->getWorldPose(); });
    EXPECT_LT(shown.pos.distance(target.pos), 1.0f);
    EXPECT_TRUE(shown.rotation().isApprox(target.rotation()));
    EXPECT_LT(animator.targetPose().pos.distance(target.pos), 1.0f) << "idle: the camera's own pose";
}

} // namespace
