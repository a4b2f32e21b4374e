/*
 * Checks that targets lying between chosen key targets get orientations and external axis values
 * interpolated from those keys. The tests build targets in the task of a fresh station, pass the
 * item list with key indices to one of the two interpolators, and read its parallel result lists,
 * where entry k of ids belongs to entry k of the values. Keys themselves are left out of the
 * results. Angles are read back as degrees about Z, so the expected values are plain fractions of
 * the key angles.
 */
#include "process/Interpolation.h"

#include "task/TaskTestSupport.h"

#include "rob/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

using vtl::process::InterpolateExternalAxis;
using vtl::process::InterpolateTargetOrientation;
using vtl::rob::ExtJoint;
using Orient = vtl::rob::OrientTemplate<double>;
using Rotation = vtl::rob::RotationTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;

class Interpolation : public ::testing::Test
{
protected:
    void SetUp() override { task = station.buildTask(); }

    // The position stays at the origin, so targets differ only in rotation and axes.
    vtl::task::DataItem* target(const Rotation& r, const ExtJoint& axes = {})
    {
        const vtl::rob::PoseTemplate<double> pose{vtl::rob::PosTemplate<double>{}, Orient(r)};
        return vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                   vtl::rob::RobTarget(pose, axes), "p");
    }

    // Five targets turning about Z from 0 to 80 degrees; the middle ones at 45.
    std::vector<vtl::task::DataItem*> fiveAboutZ()
    {
        std::vector<vtl::task::DataItem*> items;
        // Items 1 to 3 start at 45 degrees, so an expected 20, 40 or 60 can't be a value left over
        // from the input.
        for (int i = 0; i < 5; ++i)
            items.push_back(target(Rotation((i == 0 ? 0.0 : i == 4 ? 80.0 : 45.0) * std::numbers::pi / 180,
                                            Vec3(0, 0, 1))));
        return items;
    }

    // The Euler z equals the whole turn only while the rotation is about Z alone, as it is in the
    // tests that call this.
    static double angleAboutZ(const Orient& o) { return Rotation(o).toEulerDegree().z; }

    tasktest::Station station;
    vtl::task::Task* task = nullptr;
};

TEST_F(Interpolation, SlerpBetweenSortedKeys)
{
    const auto items = fiveAboutZ();
    // The second pass gives the keys in reverse and shares the expectations, so key order must not
    // matter.
    for (const auto& keys : {std::vector<std::uint64_t>{0, 4}, std::vector<std::uint64_t>{4, 0}}) {
        const InterpolateTargetOrientation r(items, keys, 0);
        ASSERT_EQ(r.ids.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(r.ids[k], items[k + 1]->getId());
            // 80 degrees over four steps makes 20 a step: 20, 40 and 60.
            EXPECT_NEAR(angleAboutZ(r.orientations[k]), 20.0 * (k + 1), 1e-9);
        }
    }
    // Item 2 is a key here and drops out of the results. Item 1 lands halfway from 0 to 45 (22.5),
    // item 3 halfway from 45 to 80 (62.5).
    const InterpolateTargetOrientation three(items, {0, 2, 4}, 0);
    ASSERT_EQ(three.ids.size(), 2u);
    EXPECT_NEAR(angleAboutZ(three.orientations[0]), 22.5, 1e-9);
    EXPECT_NEAR(angleAboutZ(three.orientations[1]), 62.5, 1e-9);
    // Neighbouring keys enclose no target and a single key has no partner; both give an empty
    // result, not an exception.
    EXPECT_TRUE(InterpolateTargetOrientation(items, {0, 1}, 0).ids.empty());
    EXPECT_TRUE(InterpolateTargetOrientation(items, {3}, 0).ids.empty());
}

TEST_F(Interpolation, KeysFiveApartSplitInThirds)
{
    std::vector<vtl::task::DataItem*> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(target(Rotation(i == 5 ? std::numbers::pi / 2 : 0.0, Vec3(0, 0, 1))));
    // Item 1 lies between two unturned keys and stays at 0. Items 3 and 4 are one and two thirds
    // of the way from 0 to 90 degrees.
    const InterpolateTargetOrientation r(items, {0, 2, 5}, 0);
    ASSERT_EQ(r.ids.size(), 3u);
    EXPECT_NEAR(angleAboutZ(r.orientations[0]), 0, 1e-9);
    EXPECT_NEAR(angleAboutZ(r.orientations[1]), 30, 1e-9);
    EXPECT_NEAR(angleAboutZ(r.orientations[2]), 60, 1e-9);
}

TEST_F(Interpolation, FixedZKeepsEachTargetsOwnZ)
{
    // Keys about Z; the target between them is tilted about X and must keep its Z.
    const Rotation tilted(0.3, Vec3(1, 0, 0));
    const std::vector<vtl::task::DataItem*> items{target(Rotation::Identity()), target(tilted),
                                                  target(Rotation(1.0, Vec3(0, 0, 1)))};
    const InterpolateTargetOrientation r(items, {0, 2}, 3);
    ASSERT_EQ(r.orientations.size(), 1u);
    const Rotation got(r.orientations[0]);
    const Vec3 z = got * Vec3(0, 0, 1), zOwn = tilted * Vec3(0, 0, 1);
    EXPECT_NEAR((z - zOwn).length(), 0, 1e-9);
    // Its X turned towards the slerped X (0.5 rad about world Z).
    const Vec3 d(std::cos(0.5), std::sin(0.5), 0);
    // Taking out the part of d along the kept Z puts it square to that axis; normalizing makes it
    // a unit X axis again.
    const Vec3 towards = (d - zOwn * d.dot(zOwn)).normalized();
    EXPECT_NEAR(((got * Vec3(1, 0, 0)) - towards).length(), 0, 1e-9);
}

TEST_F(Interpolation, ExternalAxesAreLinearAndUnusedStaysUnused)
{
    ExtJoint a, b;
    a[1] = 0;
    b[1] = 100;
    a[2] = 5; // axis 2 only on the first key
    std::vector<vtl::task::DataItem*> items{target(Rotation::Identity(), a)};
    // The targets in between carry no axis values of their own, so the results must come from the
    // keys.
    for (int i = 0; i < 3; ++i)
        items.push_back(target(Rotation::Identity()));
    items.push_back(target(Rotation::Identity(), b));
    const InterpolateExternalAxis r(items, {0, 4});
    ASSERT_EQ(r.extJoints.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.extJoints[k][1], 25.0 * (k + 1), 1e-9);
        // Axis 2 has a value on one key only, so there is nothing to interpolate to and the 5 is
        // not carried along.
        EXPECT_EQ(r.extJoints[k][2], ExtJoint::Unused);
        EXPECT_EQ(r.ids[k], items[k + 1]->getId());
    }
}

TEST_F(Interpolation, BrokenKeysAreRefused)
{
    auto items = fiveAboutZ();
    // Five items end at index 4, so 5 is the first index out of range.
    EXPECT_THROW(InterpolateTargetOrientation(items, {0, 5}, 0), std::out_of_range);
    EXPECT_THROW(InterpolateExternalAxis(items, {0, 9}), std::out_of_range);
    items[0] = vtl::task::JointTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), vtl::rob::JointTargetA(),
                                                     "j", vtl::rob::PoseTemplate<double>());
    EXPECT_THROW(InterpolateTargetOrientation(items, {0, 4}, 0), std::invalid_argument);
    // The same list with a joint target as a key is refused for orientations but accepted for
    // external axes.
    EXPECT_NO_THROW(InterpolateExternalAxis(items, {0, 4}));
}

} // namespace
