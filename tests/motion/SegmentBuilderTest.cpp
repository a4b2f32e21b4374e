/*
 * Checks how SegmentBuilder turns robot targets and moves into timed segments, and how it bends a
 * corner between two neighbouring ones. The helpers make targets and moves from a few numbers; a
 * builder then makes the previous segment, and the corner calls take that segment together with
 * the next move. The order matters, because a corner is placed by the length, speed and zone of
 * the segment before it. Distances are in millimetres, speeds in millimetres per second and times
 * in whole nanoseconds. The expected values are worked out by hand or from the same circle and arm
 * model.
 */
#include "MotionTestSupport.h"

#include "motion/SegmentBuilder.h"

#include "rob/RobJoint.h"
#include "rob/Rotation.h"
#include "rob/TPCircle.h"

#include <Geom_BSplineCurve.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace segment_builder_test {
namespace {

using motiontest::Pi;
using vtl::motion::CornerSegment;
using vtl::motion::Segment;
using vtl::motion::SegmentBuilder;
using vtl::rob::Pos;
using vtl::rob::RobTarget;

constexpr std::int64_t Second = 1000000000;

// Only the position is set; orientation and external axes keep their defaults. Two targets made
// here therefore differ by no rotation, and distance alone decides the time between them.
RobTarget at(double x, double y, double z)
{
    RobTarget target;
    target.pos = Pos(x, y, z);
    return target;
}

// A zone of zero or less marks the move as a fine point. The builder's own fine flag is a separate
// argument, so a caller has to pass one that agrees with the zone given here.
vtl::rob::MoveL moveL(const RobTarget& target, double speed, double zone, std::uint32_t id = 1)
{
    vtl::rob::MoveL move;
    move.target = target;
    move.instructionId = id;
    move.speed.v_tcp = speed;
    // Quick enough that reorientation does not set the pace in the tests that use this helper.
    move.speed.v_ori = 500;
    move.zone.finep = zone <= 0;
    move.zone.pzoneTcp = zone;
    return move;
}

// A world where the robot base is the origin and the axes stay where told.
class StillFrames : public SegmentBuilder::Frames {
public:
    // The identity, whatever the external axes are, so positions in world and robot base
    // coordinates are the same numbers.
    vtl::rob::Pose getRobotBaseFrame(const vtl::rob::ExtJoint&) override { return {}; }
    vtl::rob::ExtJoint getExtJoint() override { return current; }
    vtl::rob::ExtJoint current;
};

// Poles count from 1, as Open CASCADE numbers them: pole 1 is the start of the corner and the last
// pole is its end.
Pos pole(const CornerSegment& corner, int i)
{
    const gp_Pnt p = corner.curve->Pole(i);
    return Pos(p.X(), p.Y(), p.Z());
}

::testing::AssertionResult near(const Pos& actual, const Pos& expected, double tolerance = 1e-6)
{
    // A NaN coordinate makes the distance NaN, the comparison false and the check fail, so a
    // broken result cannot pass as near.
    if (actual.distance(expected) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST(SegmentBuilder, DurationsZoneStartsAndTriggers)
{
    struct Case {
        const char* name;
        double prefetch;
        double zone;
        std::int64_t duration;
        std::int64_t zoneStart;
        std::int64_t trigger;
    };
    // The move is 100 mm at 100 mm/s, so 1 s. A 10 mm zone starts after 90 mm, at 0.9 s, and the
    // trigger comes 0.2 s earlier, at 0.7 s. A prefetch of 2 s would give -1.1 s, which is held at
    // 0. A fine move has no zone, and both offsets stay 0.
    const Case cases[] = {
        {"zone 10 with prefetch 0.2 s", 0.2, 10, Second, 900000000, 700000000},
        {"prefetch past the zone start", 2.0, 10, Second, 900000000, 0},
        {"fine", 0.2, 0, Second, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentBuilder builder(c.prefetch, nullptr, nullptr);
        const auto segment = builder.makeLinearSegment(at(0, 0, 0), moveL(at(100, 0, 0), 100, c.zone), c.zone <= 0);
        EXPECT_EQ(segment->kind, c.zone <= 0 ? Segment::FineLinear : Segment::Linear);
        EXPECT_EQ(segment->duration, c.duration);
        EXPECT_EQ(segment->zoneStartOffset, c.zoneStart);
        EXPECT_EQ(segment->triggerOffset, c.trigger);
    }
}

TEST(SegmentBuilder, DurationTermsAndWhatCannotBeTimed)
{
    const SegmentBuilder builder(0.2, nullptr, nullptr);
    vtl::rob::SpeedData speed;
    speed.v_tcp = 100;
    speed.v_ori = 45;
    RobTarget turned = at(0, 0, 0);
    turned.orient = vtl::rob::Orient(vtl::rob::Rotation(Pi / 2, vtl::rob::Dir(0, 0, 1)));
    // 90 degrees at 45 degrees per second, longer than the 10 mm.
    RobTarget turnedAway = turned;
    turnedAway.pos = Pos(10, 0, 0);
    // Travel needs 10 / 100 = 0.1 s and the turn 90 / 45 = 2 s. The longer one is the duration;
    // adding them would give 2.1 s.
    EXPECT_EQ(builder.computeDuration(at(0, 0, 0), turnedAway, 10, speed), 2 * Second);

    // Nothing moves: no time, whatever the speeds.
    EXPECT_EQ(builder.computeDuration(at(5, 5, 5), at(5, 5, 5), 0, vtl::rob::SpeedData{}), 0);
    // The same rule through a joint segment: the TCP speed is 0, yet with equal joints and equal
    // targets there is nothing to time, so it must not throw.
    const auto still = builder.makeJointSegment(at(5, 5, 5), vtl::rob::RobJoint(), vtl::rob::RobJoint(),
                                                moveL(at(5, 5, 5), 0, 0), true);
    EXPECT_EQ(still->duration, 0);

    // A speed that is zero or negative is refused once its own part of the motion is needed: here
    // 10 mm of travel with no TCP speed, below a 90 degree turn in place with a negative
    // orientation speed.
    vtl::rob::SpeedData stopped = speed;
    stopped.v_tcp = 0;
    EXPECT_THROW(builder.computeDuration(at(0, 0, 0), at(10, 0, 0), 10, stopped), std::invalid_argument);
    stopped = speed;
    stopped.v_ori = -1;
    EXPECT_THROW(builder.computeDuration(at(0, 0, 0), turned, 0, stopped), std::invalid_argument);
}

TEST(SegmentBuilder, CornerBetweenTwoLinearMoves)
{
    const SegmentBuilder builder(0.2, nullptr, nullptr);
    StillFrames frames;
    RobTarget start = at(0, 0, 0);
    // One external axis runs from 0 to 300 while the TCP covers 300 mm, so the axis value equals
    // the millimetres travelled and is easy to check at the corner.
    start.extJoint.setJointValue(1, 0);
    RobTarget shared = at(300, 0, 0);
    shared.extJoint.setJointValue(1, 300);
    auto first = moveL(shared, 100, 10, 1);
    const auto previous = builder.makeLinearSegment(start, first, false);
    ASSERT_EQ(previous->duration, 3 * Second);

    const auto next = moveL(at(300, 300, 0), 100, 10, 2);
    const auto corner = builder.makeCornerLinearLinear(*previous, next, frames);
    // The blend starts 10 mm before the shared point, at 290 / 100 = 2.9 s. It lasts 0.2 s, for 10
    // mm in and 10 mm out at 100 mm/s, and carries the id of the move it leads into.
    EXPECT_EQ(corner->blendStartOffset, 2900000000);
    EXPECT_EQ(corner->duration, 200000000);
    EXPECT_EQ(corner->instId, 2u);
    ASSERT_EQ(corner->curve->NbPoles(), 3);
    // The middle pole is the programmed point itself. The curve therefore leaves along the first
    // line and arrives along the second without passing through the point.
    EXPECT_TRUE(near(pole(*corner, 1), Pos(290, 0, 0)));
    EXPECT_TRUE(near(pole(*corner, 2), Pos(300, 0, 0)));
    EXPECT_TRUE(near(pole(*corner, 3), Pos(300, 10, 0)));
    // The previous move's axes carry on through the corner; the next has none.
    EXPECT_NEAR(corner->startExtJoint.getJointValue(1), 290, 1e-9);
    EXPECT_NEAR(corner->endExtJoint.getJointValue(1), 300, 1e-9);
}

TEST(SegmentBuilder, CircularCornersLeaveAndJoinTheirArcs)
{
    const SegmentBuilder builder(0.2, nullptr, nullptr);
    StillFrames frames;
    // A half circle of radius 50 about (100, 50, 0), from (100, 0, 0) to (100, 100, 0).
    const Pos centre(100, 50, 0);
    vtl::rob::MoveC arc;
    arc.circlePoint = at(150, 50, 0);
    arc.target = at(100, 100, 0);
    arc.instructionId = 2;
    arc.speed.v_tcp = 100;
    arc.speed.v_ori = 500;
    arc.zone.finep = false;
    arc.zone.pzoneTcp = 10;

    const auto line = builder.makeLinearSegment(at(0, 0, 0), moveL(at(100, 0, 0), 100, 10), false);
    const auto into = builder.makeCornerLinearCircular(*line, arc, frames);
    EXPECT_TRUE(near(into->startPos, Pos(90, 0, 0)));
    EXPECT_NEAR(into->endPos.distance(centre), 50, 1e-9) << "ends on the arc";
    // The 10 mm is measured along the arc, not across it: 10 / 50 = 0.2 rad from the start, which
    // puts y at 50 - 50 cos 0.2, about 0.997.
    EXPECT_NEAR(into->endPos.y, 50 - 50 * std::cos(10.0 / 50), 1e-9) << "10 mm along it";
    ASSERT_EQ(into->curve->NbPoles(), 4);
    // The inner poles sit half a zone, 5 mm, from the ends. On the line side that is halfway
    // between 90 and the shared point at 100.
    EXPECT_TRUE(near(pole(*into, 2), Pos(95, 0, 0)));
    // The third pole lies on the arc's tangent at the corner's end, behind it.
    const Pos third = pole(*into, 3);
    // Rebuilt from the same three points, starting where the line ends, so the tangent comes from
    // the arc and not from the corner under test.
    const vtl::rob::TPCircle next(Pos(100, 0, 0), arc.circlePoint.pos, arc.target.pos);
    EXPECT_TRUE(near(third + next.getStartZoneVelocity(10) * 5, into->endPos));

    const auto circle = builder.makeCircularSegment(at(100, 0, 0), arc, false, vtl::rob::PathFrame);
    // Half the circumference is 50 pi, about 157.08 mm, which takes 1570796326.8 ns at 100 mm/s.
    // The comparison is exact, so the fraction has to be cut off and not rounded.
    EXPECT_EQ(circle->duration, static_cast<std::int64_t>(50 * Pi * 1e9 / 100));
    // The mirror case: the corner starts 10 mm before the arc's end and finishes 10 mm along a
    // line running towards smaller x. Pole 2 now follows the arc's tangent forward from the start,
    // and pole 3 lies on the line.
    const auto outOf = builder.makeCornerCircularLinear(*circle, moveL(at(0, 100, 0), 100, 10, 3), frames);
    EXPECT_NEAR(outOf->startPos.distance(centre), 50, 1e-9) << "starts on the arc";
    EXPECT_TRUE(near(outOf->endPos, Pos(90, 100, 0)));
    EXPECT_TRUE(near(pole(*outOf, 3), Pos(95, 100, 0)));
    EXPECT_TRUE(near(pole(*outOf, 2), outOf->startPos + circle->circle.getEndZoneVelocity(10) * 5));
}

TEST(SegmentBuilder, JointCornerEndsAtItsShareOfTheJointMove)
{
    // Joint corners need the arm model, since their ends are found in joint space and then turned
    // into flange poses by forward kinematics.
    const auto model = motiontest::arm();
    const SegmentBuilder builder(0.2, nullptr, &model);
    StillFrames frames;
    vtl::rob::RobJoint from;
    vtl::rob::RobJoint to;
    for (unsigned i = 1; i <= 6; ++i) {
        from.setJointValue(i, 0);
        to.setJointValue(i, 10.0 * i);
    }
    const auto flangeAt = [&](const vtl::rob::RobJoint& q) { return motiontest::flange(model, q); };
    RobTarget start;
    start.setPose(flangeAt(from));
    auto move = moveL(RobTarget(), 100, 10, 4);
    move.target.setPose(flangeAt(to));
    const auto previous = builder.makeJointSegment(start, from, to, move, false);
    // The zone is turned into a share of the move by dividing by this distance, so it has to be
    // well above 10 mm for the shares below to lie inside the move.
    ASSERT_GT(previous->tcpDistance, 30);

    vtl::rob::RobJoint last;
    for (unsigned i = 1; i <= 6; ++i)
        last.setJointValue(i, 10.0 * i - 20);
    const vtl::rob::JointTarget target(last);
    // The straight distance between the two flange positions, used to turn the 10 mm zone into a
    // share of the next joint move.
    const double nextLength = flangeAt(last).pos.distance(flangeAt(to).pos);
    const auto corner = builder.makeCornerJointJoint(*previous, move, nextLength, target, frames);
    // The corner ends at 10 / nextLength of the way from the shared joints to the last ones. The
    // position must be that of the arm at those joints, not a point on the straight line between
    // the targets.
    const auto expected = vtl::rob::RobJoint::Intermediate(to, last, 10 / nextLength);
    for (unsigned i = 1; i <= 6; ++i)
        EXPECT_NEAR(corner->endJoint.getJointValue(i), expected.getJointValue(i), 1e-9) << i;
    EXPECT_TRUE(near(corner->endPos, flangeAt(expected).pos));
    // On the incoming side the share is counted back from the end, hence 1 minus the zone over the
    // distance.
    const auto startJoints = vtl::rob::RobJoint::Intermediate(from, to, 1 - 10 / previous->tcpDistance);
    EXPECT_TRUE(near(corner->startPos, flangeAt(startJoints).pos));

    // Without a model there is no way from joints to a pose, so the call throws instead of
    // returning a corner.
    const SegmentBuilder withoutModel(0.2, nullptr, nullptr);
    EXPECT_THROW(withoutModel.makeCornerJointJoint(*previous, move, nextLength, target, frames), std::logic_error);
}

} // namespace
} // namespace segment_builder_test
