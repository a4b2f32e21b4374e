// The handles' arithmetic, without a scene: the user's size factor, the
// screen-constant scales and the drag along a handle's axis.
#include "visual/Camera.h"
#include "visual/GuiVisual.h"
#include "visual/Init.h"
#include "visual/OrbitPivotVisual.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace vtl::visual;
using Vec = vtl::rob::Vec3Template<float>;
using Pos = vtl::rob::PosTemplate<float>;
using Pose = vtl::rob::PoseTemplate<float>;

namespace {

// The two points must differ, otherwise there is no direction to take.
Ray through(const Pos& eye, const Pos& target) { return Ray(eye, vtl::rob::DirTemplate<float>(target - eye)); }

TEST(FixedSizeHandle, UserFactorOutsideHalfToTenCountsAsOne)
{
    // The pairs sit on both sides of each limit: 0.5 and 10 belong to the range and pass through
    // unchanged, while 0.49 and 10.01 fall back to 1.
    const struct
    {
        float setting;
        float factor;
    } cases[] = {{0, 1}, {0.49f, 1}, {0.5f, 0.5f}, {2, 2}, {10, 10}, {10.01f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(FixedSizeHandle::HandleFactor(c.setting), c.factor) << c.setting;
}

TEST(FixedSizeHandle, ScaleGrowsWithDistanceAndIsOneAt4000Units)
{
    // The scale is distance / 4000 times the user factor, so 1000 units give 0.25.
    EXPECT_FLOAT_EQ(FixedSizeHandle::ScaleAt(4000, 1), 1);
    EXPECT_FLOAT_EQ(FixedSizeHandle::ScaleAt(4000, 2), 2);
    EXPECT_FLOAT_EQ(FixedSizeHandle::ScaleAt(1000, 1), 0.25f);
}

TEST(OrbitPivotVisual, ScaleFollowsDistanceButNeverFallsBelowOne)
{
    // The scale is 0.06 times the distance with a floor of 1: 100 units give 6, while 10 units
    // would give 0.6.
    EXPECT_FLOAT_EQ(OrbitPivotVisual::ScaleAt(10), 1) << "0.6 is raised to 1";
    EXPECT_FLOAT_EQ(OrbitPivotVisual::ScaleAt(100), 6);
    EXPECT_FLOAT_EQ(OrbitPivotVisual::ScaleAt(0), 1);
}

TEST(MouseDisplacement, KeepsTheMovementAlongTheDraggedAxis)
{
    const Pos eye(0, 0, 1000);
    const Pose identity;
    // A quarter turn about z maps the local x axis onto world y. Of the movement (30, 40, 0) only
    // the 40 along world y remains, and the result is expected in world coordinates.
    const Pose turned(Pos(100, 0, 0), vtl::rob::OrientTemplate<float>(vtl::rob::RotationTemplate<float>(
                                          float(std::numbers::pi / 2), Vec(0, 0, 1))));
    const struct
    {
        const char* what;
        Ray from;
        Ray to;
        Pose pose;
        Vec axis;
        Vec expected;
    } cases[] = {
        {"no movement", through(eye, {0, 0, 0}), through(eye, {0, 0, 0}), identity, {1, 0, 0}, {0, 0, 0}},
        {"x of a sideways movement", through(eye, {0, 0, 0}), through(eye, {30, 40, 0}), identity, {1, 0, 0},
         {30, 0, 0}},
        {"y of a sideways movement", through(eye, {0, 0, 0}), through(eye, {30, 40, 0}), identity, {0, 1, 0},
         {0, 40, 0}},
        {"local x of a turned handle is world y", through(eye, {100, 0, 0}), through(eye, {130, 40, 0}), turned,
         {1, 0, 0}, {0, 40, 0}},
        {"looking along x, y drags in the plane across x", Ray(Pos(1000, 0, 0), {-1, 0, 0}),
         Ray(Pos(1000, 20, 30), {-1, 0, 0}), identity, {0, 1, 0}, {0, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is the part of the movement along the axis, not the whole of it: going from
        // the origin to (30, 40, 0) yields 30 for x and 40 for y.
        const Vec moved = GuiVisual::MouseDisplacement(c.from, c.to, c.pose, c.axis);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-3);
        EXPECT_NEAR(moved.y, c.expected.y, 1e-3);
        EXPECT_NEAR(moved.z, c.expected.z, 1e-3);
    }
}

TEST(MouseDisplacement, ARayAlongTheDragPlaneOrAnAxisWithoutPositiveComponentFails)
{
    // Looking straight down the z axis: both planes that hold it are edge-on.
    const Ray down(Pos(0, 0, 1000), {0, 0, -1});
    // Caught by hand because the message is compared as well. The second failure below has another
    // type: overflow_error is a runtime_error, not a logic_error.
    try {
        GuiVisual::MouseDisplacement(down, down, Pose(), Vec(0, 0, 1));
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "The line is parallel with the plane");
    }
    EXPECT_THROW(GuiVisual::MouseDisplacement(down, down, Pose(), Vec(-1, 0, 0)), std::overflow_error);
}

TEST(PreviewVisualsHelper, ReleaseBeforeTheSceneStartsDoesNothing)
{
    // The scene is global to the process and makes the helper when it starts, so the null checks
    // hold only in a process without one.
    if (Scene::Get())
        GTEST_SKIP() << "a scene started earlier in this process";
    EXPECT_EQ(PreviewVisualsHelper::Get(), nullptr);
    // Releasing must cope with a helper that was never made, and must not make one on the way.
    ReleaseResources();
    EXPECT_EQ(PreviewVisualsHelper::Get(), nullptr);
}

} // namespace
