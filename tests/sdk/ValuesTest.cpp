// The SDK's value rules and texts, as an extension sees them.
#include "sdk/Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The index counts from 1 as in the SDK while the array counts from 0, so jointsWith(2, 0) writes
// values[1] and leaves the other five at their default of 1e9. An index of 0 would wrap around in
// unsigned arithmetic, so callers pass 1 to 6.
vtl::RobJoint jointsWith(unsigned index, double value)
{
    vtl::RobJoint joints;
    joints.values[index - 1] = value;
    return joints;
}

// Same shift as jointsWith, but the five axes left alone keep 9e9, the mark of an axis not in use.
vtl::ExtJoint axesWith(unsigned index, double value)
{
    vtl::ExtJoint axes;
    axes.values[index - 1] = value;
    return axes;
}

vtl::Pose poseAt(double x, double y, double z, vtl::Orient orient = {})
{
    return vtl::Pose(vtl::Pos(x, y, z), orient);
}

} // namespace

TEST(SdkValues, RulesHoldForMarkersCriticalJointsAndAdjacency)
{
    struct Case {
        const char* what;
        bool result;
        bool expected;
    };
    // The adjacency rows measure from this default configuration. They pin both limits: a
    // difference of 2 in the first three numbers is accepted and 3 is refused, while the fourth
    // accepts 1 and refuses 2.
    const vtl::ConfData origin;
    // The rows sit on the edges of each rule. Near 1e9 neighbouring doubles are about 1.2e-7
    // apart, so 1e9 + 0.0005 is a different number from 1e9 and the row needs a tolerance in
    // valid(). The critical limit of 0.001 is inclusive and applies to both signs. For the axes, a
    // distance of 1 from 9e9 already counts as a real value.
    const Case cases[] = {
        {"default joints unset", vtl::RobJoint().valid(), false},
        {"one joint at 0 sets them", jointsWith(2, 0).valid(), true},
        {"1e9 + 0.0005 still unset", jointsWith(4, 1e9 + 0.0005).valid(), false},
        {"0.001 critical", jointsWith(5, 0.001).isCritical(5), true},
        {"-0.001 critical", jointsWith(5, -0.001).isCritical(5), true},
        {"0.0011 not critical", jointsWith(5, 0.0011).isCritical(5), false},
        {"NaN not critical", jointsWith(5, std::nan("")).isCritical(5), false},
        {"default axes unused", vtl::ExtJoint().valid(), false},
        {"axis 3 at 0 in use", axesWith(3, 0).isValid(3), true},
        {"axis 3 at 0: any in use", axesWith(3, 0).valid(), true},
        {"axis 3 at 0 leaves axis 1", axesWith(3, 0).isValid(1), false},
        {"9e9 + 1 in use", axesWith(2, 9e9 + 1).isValid(2), true},
        {"(2, -2, 2, 1) adjacent", origin.isAdjacent(vtl::ConfData(2, -2, 2, 1)), true},
        {"(0, 0, 0, 2) not adjacent", origin.isAdjacent(vtl::ConfData(0, 0, 0, 2)), false},
        {"(3, 0, 0, 0) not adjacent", origin.isAdjacent(vtl::ConfData(3, 0, 0, 0)), false},
        {"equal configurations", vtl::ConfData(1, -1, 0, 2) == vtl::ConfData(1, -1, 0, 2), true},
        {"cfx differs", vtl::ConfData(1, -1, 0, 2) == vtl::ConfData(1, -1, 0, 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(SdkValues, TextsUseShortestPositionsAndSixDigitOrientations)
{
    // Orientations are scaled to unit length before printing: (1, 1, 0, 0) is divided by the
    // square root of 2 and gives 0.707107 twice. Positions keep the digits they need, so 12.345678
    // stays whole, while joint 123.4567 is cut to six significant digits, 123.457.
    const std::pair<std::string, std::string> cases[] = {
        {vtl::Pose().toString(), "{{0, 0, 0}, {1, 0, 0, 0}}"},
        {poseAt(0.1, 12.345678, 100).toString(), "{{0.1, 12.345678, 100}, {1, 0, 0, 0}}"},
        {poseAt(1e9, 0, 0).toString(), "{{1e+09, 0, 0}, {1, 0, 0, 0}}"},
        {poseAt(0, 0, 0, vtl::Orient(2, 0, 0, 0)).toString(), "{{0, 0, 0}, {1, 0, 0, 0}}"},
        {poseAt(0, 0, 0, vtl::Orient(1, 1, 0, 0)).toString(), "{{0, 0, 0}, {0.707107, 0.707107, 0, 0}}"},
        {poseAt(0, 0, 0, vtl::Orient(0.70710678, 0.70710678, 0, 0)).toString(),
         "{{0, 0, 0}, {0.707107, 0.707107, 0, 0}}"},
        {vtl::RobJoint().toString(), "{1e+09, 1e+09, 1e+09, 1e+09, 1e+09, 1e+09}"},
        {vtl::RobJoint(10, -20.5, 123.4567, 0, 90, 180).toString(), "{10, -20.5, 123.457, 0, 90, 180}"},
        {vtl::ExtJoint().toString(), "{9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09}"},
        {vtl::ConfData(0, -1, 0, 1).toString(), "{0, -1, 0, 1}"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
    // A quaternion of length 0 can't be scaled to unit length. The case stands outside the table
    // because an exception thrown while the table is built would end the test before any row was
    // compared.
    EXPECT_THROW(poseAt(0, 0, 0, vtl::Orient(0, 0, 0, 0)).toString(), std::logic_error);
}

TEST(SdkValues, IndexesOutsideOneToSixThrowTheirClassMessage)
{
    const vtl::RobJoint joints(1, 2, 3, 4, 5, 6);
    const vtl::ExtJoint axes = axesWith(6, 7);
    // Each call is wrapped in a lambda so that it throws inside the try block below and not while
    // the table is built. The lambdas hold references, so joints and axes must outlive the table.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { joints.getJointValue(0); }, "RobJoint index out of range (1-6)"},
        {[&] { joints.getJointValue(7); }, "RobJoint index out of range (1-6)"},
        {[&] { joints.isCritical(0); }, "RobJoint index out of range (1-6)"},
        {[&] { axes.getJointValue(0); }, "ExtJoint index out of range (1-6)"},
        {[&] { axes.isValid(7); }, "ExtJoint index out of range (1-6)"},
    };
    for (const auto& [call, message] : cases) {
        // EXPECT_THROW would check the type alone; catching by hand lets the message be compared
        // too. ADD_FAILURE records the failure without throwing, so the remaining rows still run.
        try {
            call();
            ADD_FAILURE() << "no exception for " << message;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
    // The upper bound itself is valid: index 6 reads values[5], which holds 6 for the joints and
    // the 7 set through axesWith.
    EXPECT_EQ(joints.getJointValue(6), 6);
    EXPECT_EQ(axes.getJointValue(6), 7);
}

TEST(SdkValues, MovingAnAnnotatedPoseKeepsItsValues)
{
    vtl::AnnotatedPose source;
    source.pose = poseAt(1, 2, 3);
    source.extJoint.values[0] = 40;
    source.comment = "a comment long enough to live on the heap";
    // The source is not read after this line, since a moved-from string has no promised content.
    // The checks cover a nested pose, an array element and a string, so a member left out of the
    // move would show.
    const vtl::AnnotatedPose moved = std::move(source);
    EXPECT_EQ(moved.pose.pos.z, 3);
    EXPECT_EQ(moved.extJoint.values[0], 40);
    EXPECT_EQ(moved.comment, "a comment long enough to live on the heap");
}
