// Track and positioner axes of an operation's robot targets.
#include "InstructionFixture.h"

#include "plugins/taskdata/model/ExternalAxesUndo.h"
#include "plugins/taskdata/model/PositionerCalculator.h"
#include "plugins/taskdata/model/PositionerConfigurationModel.h"
#include "plugins/taskdata/model/TrackConfiguration.h"
#include "plugins/taskdata/model/TrackConfigurationModel.h"

#include "physics/World.h"

#include <QSignalSpy>

#include <cmath>
#include <numbers>

namespace taskdatatest {
namespace {

using plugin::taskdata::PositionerCalculator;
using plugin::taskdata::TrackConfiguration;
using CalcType = TrackConfiguration::CalcType;
using Vec3 = PositionerCalculator::Vec3;

// Multiplying by this turns radians into degrees; its inverse goes the other way.
constexpr double kDegrees = 180.0 / std::numbers::pi;
// Cosine and sine of 45°, so a unit quaternion built from it turns by 90°. The poses below list
// position first, then the quaternion with w leading.
const double kHalf = std::sqrt(0.5);

// Robot targets of MoveL instructions placed at given world poses, with a
// joint target between the first two; every external axis starts at 77.
class ExternalAxesTest : public InstructionTest
{
protected:
    // Returns the new robot target and also appends it to targets. Axes start at 77, a value no
    // calculation here produces, so an axis that was not written is easy to recognise.
    vtl::task::RobTargetDataItem* placeTarget(const Pose& world)
    {
        auto* move = addMove(path, "MoveL");
        auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(move->getTargetItem());
        vtl::physics::SetWorldPose(target->getId(), world);
        vtl::rob::ExtJoint axes;
        for (unsigned axis = 1; axis <= 6; ++axis)
            axes.setJointValue(axis, 77);
        target->setExtJoint(axes);
        targets.push_back(target);
        // The size is 1 only after the first call, so the joint target always sits at index 1 and
        // later robot targets follow it.
        if (targets.size() == 1)
            targets.push_back(addMove(path, "MoveAbsJ")->getTargetItem());
        return target;
    }
    // Skips the joint target through the failed cast, so the values line up with the placeTarget
    // calls: four entries in targets give three values in Track.
    std::vector<double> axis(unsigned logical) const
    {
        std::vector<double> values;
        for (auto* item : targets) {
            if (auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(item))
                values.push_back(target->getExtJoint().getJointValue(logical));
        }
        return values;
    }
    static void expectValues(const std::vector<double>& actual, const std::vector<double>& expected)
    {
        // A size mismatch leaves only this helper, before the loop could index past the shorter
        // vector; the calling test carries on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << "target " << i;
    }

    vtl::task::Path* path = newPath();
    std::vector<vtl::task::DataItem*> targets;
};

// A one-axis track along world +Y (its joint axis +X, the track turned 90°
// about Z) whose mounting frame stands at y 0; soft limits −1000 to 1000.
class Track : public ExternalAxesTest
{
protected:
    // The heights follow from y: 60, 90 and 75 for y 100, 400 and 250. Both joints have the same
    // limits but separate logical axes, so a value written to the wrong axis shows up.
    Track()
    {
        joint.index = 1;
        joint.logicalAxis = 1;
        joint.axis = {1, 0, 0};
        joint.softLower = -1000;
        joint.softUpper = 1000;
        lift.index = 2;
        lift.logicalAxis = 2;
        lift.axis = {0, 0, 1};
        lift.softLower = -1000;
        lift.softUpper = 1000;
        for (double y : {100.0, 400.0, 250.0})
            placeTarget(pose(300, y, 50 + y / 10));
    }

    TrackConfiguration::Joint joint;
    TrackConfiguration::Joint lift;
    // A quarter turn about Z, which carries the joint's +X onto world +Y.
    const Pose device = pose(100, 0, 0, kHalf, 0, 0, kHalf);
    const Pose mountingFrame = pose(100, 0, 20);
    TrackConfiguration track;
};

TEST_F(Track, EachCalculationTypeWritesOnlyTheTrackAxisWithinTheLimits)
{
    track.configure(&joint, device, mountingFrame);
    // Follow adds the offset to each target's own y, 100 + 50 = 150. The middle of 100 to 400 is
    // 250, plus 10 gives 260. The start type takes the first target, 100 − 5 = 95. A fixed
    // position is the offset itself, clamped: 1200 becomes 1000 and −1500 becomes −1000.
    const struct {
        CalcType type;
        double offset;
        std::vector<double> expected;
    } cases[] = {
        {CalcType::Follow, 50, {150, 450, 300}},
        {CalcType::FixedMiddlePosition, 10, {260, 260, 260}},
        {CalcType::FixedStartPosition, -5, {95, 95, 95}},
        {CalcType::FixedPosition, 1200, {1000, 1000, 1000}},
        {CalcType::FixedPosition, -1500, {-1000, -1000, -1000}},
    };
    const Pose before = dynamic_cast<vtl::task::RobTargetDataItem*>(targets[0])->getPose();
    const auto jointTarget = targets[1]->getValue<vtl::rob::JointTargetA>();
    // The axes are not reset between cases, so the expectations also show that a result comes from
    // the target poses and not from the axis value the previous case left.
    for (const auto& c : cases) {
        track.calculate(targets, c.type, c.offset, false);
        expectValues(axis(1), c.expected);
        expectValues(axis(2), {77, 77, 77});
    }
    EXPECT_TRUE(dynamic_cast<vtl::task::RobTargetDataItem*>(targets[0])->getPose() == before);
    EXPECT_EQ(targets[1]->getValue<vtl::rob::JointTargetA>().extJoint.toString(), jointTarget.extJoint.toString());
}

TEST_F(Track, ATwoAxisTrackWritesEachAxisAlongItsOwnDirection)
{
    track.configureDual(&joint, &lift, device, mountingFrame);
    // The track follows with offset 0 while the lift holds the first target's height with offset
    // 1: 60 − 20 + 1 = 41 for every target.
    track.calculateDual(targets, CalcType::Follow, CalcType::FixedStartPosition, 0, 1);
    expectValues(axis(1), {100, 400, 250});
    // The lift measures up from the mounting frame's height 20.
    expectValues(axis(2), {41, 41, 41});
    // A joint that is not there configures nothing.
    TrackConfiguration empty;
    // With the second joint null, the first one is not kept either. The calculation after it would
    // write 5, so the values left by calculateDual must survive.
    empty.configureDual(&joint, nullptr, device, mountingFrame);
    EXPECT_EQ(empty.axisJoint(false), nullptr);
    empty.calculate(targets, CalcType::FixedPosition, 5, false);
    expectValues(axis(1), {100, 400, 250});
}

TEST_F(Track, TheModelRefusesUnknownTypesAndWritesNothingWithoutATrack)
{
    using Model = plugin::taskdata::TrackConfigurationModel;
    EXPECT_THROW(Model::convertTrackCalcType(Model::TrackCalcType(7)), std::invalid_argument);
    EXPECT_EQ(Model::convertTrackCalcType(Model::TrackCalcType::FixedMiddlePosition), CalcType::FixedMiddlePosition);
    Model model;
    // The spy has to exist before the first set. The second, equal set must not signal again.
    QSignalSpy offsets(&model, &Model::trackOffsetChanged);
    model.setTrackOffset(50);
    model.setTrackOffset(50);
    EXPECT_EQ(offsets.count(), 1);
    // The fixture's task runs on no motion task: no track.
    model.init(task->getId());
    EXPECT_FALSE(model.hasTrack());
    model.setTrackCalcType(Model::TrackCalcType::FixedPosition);
    // With a track, the fixed type and offset 50 would have overwritten the 77s.
    model.calculateTrack(targets);
    expectValues(axis(1), {77, 77, 77});
}

TEST_F(Track, TheCalculationsUndoStepRestoresTheAxes)
{
    track.configure(&joint, device, mountingFrame);
    auto* commands = vtl::CommandManager::inst();
    // The snapshot must be taken before the calculation, which writes to the targets directly. It
    // has three entries because the joint target is left out.
    const auto before = plugin::taskdata::CaptureExternalAxes(targets);
    EXPECT_EQ(before.size(), 3u);
    track.calculate(targets, CalcType::Follow, 0, false);
    // The push compares the snapshot with the current values and returns the number of changed
    // targets. The macro joins those changes, so a single undo restores all three.
    commands->beginMacro();
    EXPECT_EQ(plugin::taskdata::PushExternalAxesChanges(before), 3);
    commands->endMacro();
    commands->undo();
    expectValues(axis(1), {77, 77, 77});
    commands->redo();
    expectValues(axis(1), {100, 400, 250});
    // Nothing changed, nothing pushed.
    EXPECT_EQ(plugin::taskdata::PushExternalAxesChanges(plugin::taskdata::CaptureExternalAxes(targets)), 0);
}

// One rotary positioner axis along world +X at 0, limits −180 to 180, its
// value on external axis 3.
class Positioner : public ExternalAxesTest
{
protected:
    Positioner()
    {
        calculator.setup(1, nullptr, nullptr, 0, 3, 0, -180, 180, 0, 0);
        // Both joint pointers given to setup are null, so the direction is assigned by hand
        // afterwards.
        calculator.axis1Dir = {1, 0, 0};
    }
    PositionerCalculator calculator;
};

TEST_F(Positioner, TargetNormalsTurnOntoTheWorldDirection)
{
    placeTarget(pose(0, 0, 100, kHalf, -kHalf, 0, 0)); // normal +Y
    placeTarget(pose(0, 0, 100, kHalf, 0, kHalf, 0));  // normal +X, along the axis
    // Turning +Y onto +Z about +X takes 90°. The second normal lies along the axis, so no turn can
    // move it, and the axis gets 0 instead of keeping 77.
    calculator.calculateTargetNormal(targets, 0, 0, {0, 0, 1});
    expectValues(axis(3), {90, 0});
    expectValues(axis(1), {77, 77});

    // Two rotary axes (+X, then +Z): the normal ends on the direction.
    calculator.setup(2, nullptr, nullptr, 0, 3, 4, -360, 360, -360, 360);
    calculator.axis1Dir = {1, 0, 0};
    calculator.axis2Dir = {0, 0, 1};
    const Vec3 n(0.6, 0, 0.8);
    const Vec3 d(0, 1, 0);
    // The second angle depends on the first, so t1 is solved first and passed on. Two pairs reach
    // d here, about −53.13° with 90° and −126.87° with −90°, which is why the test checks the
    // resulting direction and not the angles.
    const double t1 = calculator.solveFirstAxisAngle(n, d, 0);
    const double t2 = calculator.solveSecondAxisAngle(t1, n, d, 0);
    // Turning n by t1 about a1, then by t2 about a2 as turned, gives d.
    auto turn = [](const Vec3& v, const Vec3& a, double t) {
        // Rodrigues' rotation formula; a must have unit length.
        return v * std::cos(t) + a.cross(v) * std::sin(t) + a * (a.dot(v) * (1 - std::cos(t)));
    };
    const Vec3 a2 = turn(calculator.axis2Dir, calculator.axis1Dir, t1);
    const Vec3 result = turn(turn(n, calculator.axis1Dir, t1), a2, t2);
    EXPECT_NEAR((result - d).length(), 0, 1e-9);
}

TEST_F(Positioner, TheTurnNearestTheReferenceWithinTheLimits)
{
    const double rad = 1 / kDegrees;
    // Candidates are theta plus whole turns. In the second case −190 and −550 fit the limits, and
    // −550 is 50 from the reference while −190 is 310 away. In the third, 170 and −190 both fall
    // outside −180 to 100.
    const struct {
        double theta, ref, lower, upper, expected;
    } cases[] = {
        {-175, 170, -360, 360, 185},  // one turn up: 15 from the reference, not 345
        {170, -500, -720, 100, -550}, // above the limit: two turns down
        {170, 0, -180, 100, 0},       // nothing fits: the joint stays
        {30, 0, -1e16, 1e16, 30},     // limits too wide to walk still end
        {30, 0, 100, -100, 0},        // lower above upper
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PositionerCalculator::selectAngleNearReference(c.theta * rad, c.ref, 0, c.lower, c.upper) *
                        kDegrees,
                    c.expected, 1e-9)
            << c.theta << " near " << c.ref;
}

TEST_F(Positioner, ExternalAxisFixedAndSynchronisedValues)
{
    placeTarget(pose(100, 0, 0));
    placeTarget(pose(0, 100, 0));
    placeTarget(pose(150, 0, 30));
    // Rotary axis +Z through the origin: 90° ahead is 90 less.
    calculator.axis1Dir = {0, 0, 1};
    // The first target defines the value 10. The second is 90° further round, giving 10 − 90 =
    // −80. The third has the same bearing as the first, so its larger radius and height change
    // nothing.
    calculator.calculateExternalAxis(targets, 0, 0, false, 10, true, 0);
    expectValues(axis(3), {10, -80, 10});

    calculator.setup(2, nullptr, nullptr, 0, 3, 4, -180, 180, -180, 180);
    // Here each axis takes its given value for every target, wherever the target stands.
    calculator.calculateExternalAxis(targets, 0, 0, true, 15, true, -25);
    expectValues(axis(3), {15, 15, 15});
    expectValues(axis(4), {-25, -25, -25});

    // A prismatic axis along +X: 50 further is 50 less, clamped at −40.
    calculator.setup(1, nullptr, nullptr, 0, 5, 0, -40, 100, 0, 0);
    calculator.joint1IsPrismatic = true;
    calculator.axis1Dir = {1, 0, 0};
    // The first target at x 100 gets 0. The one at x 0 is 100 back and gets 100, exactly the upper
    // limit; the one at x 150 would get −50.
    calculator.calculateExternalAxis(targets, 0, 0, false, 0, true, 0);
    expectValues(axis(5), {0, 100, -40});
}

TEST_F(Positioner, UnusableLimitsLeaveTheAxis)
{
    // The same pose gives 90 when the limits are usable.
    placeTarget(pose(0, 0, 100, kHalf, -kHalf, 0, 0));
    calculator.setup(1, nullptr, nullptr, 0, 3, 0, 180, -180, 0, 0);
    calculator.calculateTargetNormal(targets, 0, 0, {0, 0, 1});
    expectValues(axis(3), {77});
}

TEST(PositionerModel, DirectionAndReferenceWrites)
{
    plugin::taskdata::PositionerConfigurationModel model;
    model.setRotationWorldX(90);
    // The default normal +Z, turned 90° about X, points along −Y.
    const Vec3 down = model.targetNormalDirection();
    EXPECT_NEAR(down.y, -1, 1e-12);
    // X goes back to 0 so that the Y rotation acts alone and takes +Z to +X.
    model.setRotationWorldX(0);
    model.setRotationWorldY(90);
    EXPECT_NEAR(model.targetNormalDirection().x, 1, 1e-12);
    QSignalSpy reference(&model, &plugin::taskdata::PositionerConfigurationModel::referenceAngle1Changed);
    // A change this small counts as none, so no signal is sent.
    model.setReferenceAngle1(5e-7);
    EXPECT_EQ(reference.count(), 0);
    model.setReferenceAngle1(12);
    EXPECT_EQ(reference.count(), 1);
    EXPECT_FALSE(model.hasPositioner());
    EXPECT_FALSE(model.onlyExternalAxisMode());
}

}  // namespace
}  // namespace taskdatatest
