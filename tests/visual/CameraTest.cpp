/*
 * Feeds fixed numbers to static functions of the camera and the orbit controller and compares the
 * results, with no window or scene set up. Tables of cases cover the start position and the zoom,
 * each row traced by its first value. A zoom may yield no new eye position, so its result is
 * tested for a value before it is read.
 */
#include "visual/Camera.h"
#include "visual/OrbitViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>

using vtl::visual::Camera;
using vtl::visual::OrbitViewController;
using Pos = vtl::rob::PosTemplate<float>;

TEST(Camera, VerticalFieldOfViewFollowsTheViewShape)
{
    const double third = std::numbers::pi / 3;
    // The angle given is the horizontal one: 2 atan(tan 30° / 1.778) is 0.628. The two extreme
    // shapes would give 0.00096 and 3.1387, so they end on the limits 0.001 and 3.138451.
    EXPECT_NEAR(Camera::VerticalFov(third, 1600.0 / 900.0), 0.6280, 1e-4);
    EXPECT_DOUBLE_EQ(Camera::VerticalFov(third, 1200.0), 0.001);
    EXPECT_DOUBLE_EQ(Camera::VerticalFov(third, 1.0 / 1200.0), 3.138451);
}

TEST(Camera, CopiesAndMovesLikeAValue)
{
    // Panes keep copies of the scene camera's handles; the copy must exist.
    EXPECT_TRUE(std::is_copy_constructible_v<Camera>);
    EXPECT_TRUE(std::is_copy_assignable_v<Camera>);
    EXPECT_TRUE(std::is_move_constructible_v<Camera>);
    EXPECT_TRUE(std::is_move_assignable_v<Camera>);
}

TEST(Camera, StartPositionForEachUpAxis)
{
    const Pos from(2000, -2000, 2000);
    const struct
    {
        int up;
        Pos expected;
    } cases[] = {{2, {2000, -2000, 2000}}, {1, {-2000, 2000, 2000}}, {0, {2000, 2000, -2000}}};
    // The coordinate on the up axis stays at +2000, and the negative one moves to the axis before
    // it in cyclic order: y for z up, x for y up, z for x up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up);
        const Pos p = Camera::StartPosition(from, c.up);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.z, c.expected.z);
    }
}

TEST(OrbitView, WheelStepsMoveSixteenPercentWithinTheLimits)
{
    const Pos focal(0, 0, 0);
    const struct
    {
        float distance;
        float delta;
        bool hitObject;
        float expected;  // < 0: the camera stays
    } cases[] = {
        {1000, 120, false, 840},   {1000, -120, false, 1160},  {100000, 120, false, 98000},
        {100000, -120, false, 102000}, {11, 120, false, 10},   {11, 120, true, -1},
        {3464.1016f, 120, false, 2909.8254f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        const Pos eye(0, 0, c.distance);
        // The 2000 caps one step and the 10 is the nearest distance. From 100000, 16 percent would
        // be 16000, so the eye moves 2000. From 11 it would land on 9.24, so it stops at 10, or
        // stays put when an object was hit.
        const auto next = OrbitViewController::ZoomEye(eye, focal, c.delta, 2000, 10, c.hitObject);
        if (c.expected < 0) {
            EXPECT_FALSE(next.has_value());
            continue;
        }
        ASSERT_TRUE(next.has_value());
        EXPECT_NEAR(next->z, c.expected, c.expected * 1e-5);
        EXPECT_NEAR(next->x, 0, 1e-3);
    }
}

TEST(OrbitView, FocalPointFallbacksWhenNothingIsPicked)
{
    const Pos eye(0, 0, 1000);
    const Pos down(0, 0, -1);
    const Pos level(1, 0, 0);
    const Pos up(0, 0, 1);
    auto expectAt = [](const Pos& p, const Pos& q) {
        EXPECT_NEAR(p.x, q.x, 1e-3);
        EXPECT_NEAR(p.y, q.y, 1e-3);
        EXPECT_NEAR(p.z, q.z, 1e-3);
    };
    // The eye is 1000 above the ground. A ray that meets the ground gives that point; a level one
    // never does, so rotation takes a point 100 ahead and zoom one 5000 ahead.
    expectAt(OrbitViewController::RotateFallback(eye, down, 2), {0, 0, 0});
    expectAt(OrbitViewController::RotateFallback(eye, level, 2), {100, 0, 1000});
    expectAt(OrbitViewController::PanFallback(eye, level, 2), {0, 0, 0});
    expectAt(OrbitViewController::PanFallback(eye, down, 2), {0, 0, 0});
    expectAt(OrbitViewController::ZoomFallback(eye, level, 2), {5000, 0, 1000});
    // The ground behind the eye: 5000 along the ray; with Y up the ground is y = 0.
    expectAt(OrbitViewController::ZoomFallback(eye, up, 2), {0, 0, 6000});
    expectAt(OrbitViewController::ZoomFallback(Pos(0, 1000, 0), Pos(0, -1, 0), 1), {0, 0, 0});
}

TEST(OrbitView, OrbitTurnsAboutTheFocalPointKeepingTheDistance)
{
    const vtl::rob::PoseTemplate<float> camera(Pos(0, 0, 1000), {});
    const auto turned = OrbitViewController::Orbit(camera, Pos(0, 0, 0), -1.0f, 0);
    EXPECT_NEAR(turned.pos.length(), 1000, 1e-2);
    EXPECT_NEAR(turned.pos.x, -1000 * std::sin(1.0f), 1e-2);
    const auto viewDirection = turned.rotation() * vtl::rob::Vec3Template<float>(0, 0, -1);
    // The camera looks along its own -z. The scaling by 1/1000 makes the vector to the focal point
    // a unit vector, so a dot product of 1 means the two directions agree.
    EXPECT_NEAR(viewDirection.dot(vtl::rob::Vec3Template<float>(-turned.pos.x, -turned.pos.y, -turned.pos.z) *
                                  (1.0f / 1000)),
                1, 1e-4)
        << "still looking at the focal point";
}
