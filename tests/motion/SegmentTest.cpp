/*
 * Checks what a finished segment answers when asked for a pose, joint values, speed or end at an
 * absolute time in nanoseconds. Linear, joint and circular segments interpolate between their
 * targets, while a corner follows a spline. Targets describe the TCP, but the poses returned are
 * wrist poses with the tool taken off, so most expected values end in the inverse of the tool
 * frame. The last test reads the application's log file, which is shared by the whole process, to
 * check the text that dump writes.
 */
#include "physics/PhysicsTestSupport.h"

#include "motion/Segment.h"

#include "common/AppLogger.h"
#include "rob/Rotation.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace vtl::motion;
using vtl::rob::Dir;
using vtl::rob::Orient;
using vtl::rob::Pos;
using vtl::rob::Pose;
using vtl::rob::RobJoint;
using vtl::rob::Rotation;
using physicstest::samePose;

namespace {

using physicstest::Pi;
constexpr std::int64_t Second = 1000000000;

// Takes degrees for readability; Rotation itself wants radians.
Orient turn(double degrees, const Dir& axis)
{
    return Orient(Rotation(degrees * Pi / 180, axis));
}

// What the application log gained while `write` ran, at info level.
template <typename Write>
std::string loggedBy(Write write)
{
    // Notes the size of the log file, runs the callable and reads from that offset on. The size
    // has to be taken first, or older entries would be counted too. Without a log file the
    // callable is not run and the result is empty. Entries must have reached the file by the time
    // the callable returns, as it is read straight after.
    vtl::AppLogger& log = vtl::AppLogger::inst();
    const std::filesystem::path file = log.file();
    if (file.empty())
        return {};
    const auto before = std::filesystem::file_size(file);
    // The level belongs to the shared log, so it is put back for the tests that follow.
    const vtl::LogLevel level = log.level();
    log.setLevel(vtl::LogLevel::info);
    write();
    log.setLevel(level);
    // Binary mode keeps stream offsets equal to the byte count from file_size, with no line ending
    // translation in between.
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(before));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the marker in front of each message rather than the lines, because one entry can span
// several lines.
std::size_t entries(const std::string& logged)
{
    std::size_t count = 0;
    for (std::size_t at = logged.find("] [app] "); at != std::string::npos; at = logged.find("] [app] ", at + 1))
        ++count;
    return count;
}

// Gives a segment that runs from 10 s to 12 s, moves 100 by 200 mm and turns 90 degrees about z.
// The tool is offset and also tilted about x, so multiplying the poses in the wrong order gives a
// visibly different result.
template <typename S>
void fill(S& segment)
{
    segment.startTarget.setPose(Pose(Pos(0, 0, 0), Orient()));
    segment.endTarget.setPose(Pose(Pos(100, 200, 0), turn(90, Dir(0, 0, 1))));
    segment.startTime = 10 * Second;
    segment.duration = 2 * Second;
    segment.toolData.tframe = Pose(Pos(0, 0, 150), turn(30, Dir(1, 0, 0)));
}

TEST(LinearSegment, PositionsStayOnTheSegmentWhileTheOrientationRunsOn)
{
    LinearSegment linear;
    fill(linear);
    const Pose tool = linear.toolData.tframe;
    // Fractions are (time - 10 s) / 2 s. At 9 s that is -0.5 and at 13 s it is 1.5: the position
    // is held at 0 or 1, but the orientation takes the fraction as it is and turns beyond its
    // targets.
    const struct {
        std::int64_t time;
        double positionFraction;
        double orientationFraction;
    } cases[] = {
        {9 * Second, 0, -0.5}, {11 * Second, 0.5, 0.5}, {12 * Second, 1, 1}, {13 * Second, 1, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const Pos position(100 * c.positionFraction, 200 * c.positionFraction, 0);
        const Orient orient = Orient().slerp(c.orientationFraction, turn(90, Dir(0, 0, 1)));
        // The wrist pose: the tool taken off the TCP pose.
        EXPECT_TRUE(samePose(linear.getPose(c.time), Pose(position, orient) * tool.inverse()));
    }
    EXPECT_TRUE(samePose(linear.getEndPose(), linear.endTarget.getPose() * tool.inverse()));
    // The end itself counts as finished: one nanosecond before 12 s it is not, at 12 s it is.
    EXPECT_FALSE(linear.isFinished(12 * Second - 1));
    EXPECT_TRUE(linear.isFinished(12 * Second));
    // The straight distance, about 223.6 mm, over 2 s gives about 111.8 mm/s.
    EXPECT_NEAR(linear.getTcpSpeed(), std::hypot(100, 200) / 2, 1e-9);

    // A stationary tool, the work piece carried: T × P⁻¹, the identity at the tool frame.
    linear.robhold = false;
    linear.endTarget.setPose(tool);
    EXPECT_TRUE(samePose(linear.getEndPose(), Pose()));
    // Start is the identity and the end is now the tool frame, so halfway is (0, 0, 75) with a 15
    // degree tilt. The interpolation happens on the targets first, and the inverse is taken
    // afterwards.
    const Pose middle(Pos(tool.pos.x / 2, tool.pos.y / 2, tool.pos.z / 2), Orient().slerp(0.5, tool.orient));
    EXPECT_TRUE(samePose(linear.getPose(11 * Second), tool * middle.inverse()));
}

// Elapsed time and duration are both zero here, so a plain division would yield NaN. The segment
// has to answer with its end pose, and the quaternion is checked for being finite as well.
TEST(LinearSegment, WithoutDurationItIsAtItsEnd)
{
    LinearSegment linear;
    fill(linear);
    linear.duration = 0;
    EXPECT_TRUE(samePose(linear.getPose(10 * Second), linear.getEndPose()));
    EXPECT_TRUE(std::isfinite(linear.getPose(10 * Second).orient.q1));
}

TEST(InstructionSegment, ExternalAxesNeedBothEnds)
{
    LinearSegment linear;
    fill(linear);
    // An axis set at one end only has nothing to interpolate to, so the whole segment reports no
    // external axes.
    linear.startTarget.extJoint.eax_a = 100;
    EXPECT_FALSE(linear.hasExtJoint());
    EXPECT_FALSE(linear.getExtJoint(11 * Second).valid());

    linear.endTarget.extJoint.eax_a = 300;
    EXPECT_TRUE(linear.hasExtJoint());
    // Halfway from 100 to 300 is 200. At 14 s the fraction is 2, which gives 100 + 2 * 200 = 500.
    EXPECT_DOUBLE_EQ(linear.getExtJoint(11 * Second).eax_a, 200);
    // Not clamped.
    EXPECT_DOUBLE_EQ(linear.getExtJoint(14 * Second).eax_a, 500);
    // Axes are judged one by one: a valid first axis does not make the unset second one valid.
    EXPECT_FALSE(vtl::rob::ExtJoint::valid(linear.getExtJoint(11 * Second).eax_b));
}

// Reversing returns a new segment of the same kind with its ends swapped and the backward flag
// flipped, and leaves the source as it was. Doing it twice must therefore give back the joints and
// the targets.
TEST(InstructionSegment, ReversedTwiceIsTheSource)
{
    JointSegment joint;
    fill(joint);
    joint.startJoint = RobJoint(0, 10, 20, 30, 40, 50);
    joint.endJoint = RobJoint(10, 20, 30, 40, 50, 60);
    joint.zoneStartOffset = Second;

    const auto once = joint.reversed();
    auto* reversed = dynamic_cast<JointSegment*>(once.get());
    ASSERT_TRUE(reversed);
    EXPECT_TRUE(reversed->backward);
    EXPECT_EQ(reversed->startJoint.j1, 10);
    EXPECT_TRUE(samePose(reversed->startTarget.getPose(), joint.endTarget.getPose()));
    EXPECT_EQ(reversed->zoneStartOffset, Second);
    // Start time and duration are kept, so 11 s is still the middle: halfway from 10 back to 0.
    EXPECT_DOUBLE_EQ(reversed->getRobJoint(11 * Second).j1, 5);
    // The following segment may begin when the zone starts, not at the end: 10 s plus the 1 s
    // offset.
    EXPECT_EQ(reversed->getNextStartTime(), 11 * Second);

    const auto twice = once->reversed();
    auto* back = dynamic_cast<JointSegment*>(twice.get());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->backward);
    EXPECT_EQ(back->startJoint.toString(), joint.startJoint.toString());
    EXPECT_EQ(back->endJoint.toString(), joint.endJoint.toString());
    EXPECT_TRUE(samePose(back->startTarget.getPose(), joint.startTarget.getPose()));
    EXPECT_TRUE(samePose(back->endTarget.getPose(), joint.endTarget.getPose()));

    // The constructor takes bare points for the circle, while the targets hold the full poses.
    // Both are set to the same three points so that the arc and the targets agree when they are
    // reversed.
    CircularSegment circular(Pos(100, 0, 0), Pos(0, 100, 0), Pos(-100, 0, 0), vtl::rob::ObjectFrame);
    circular.startTarget.setPose(Pose(Pos(100, 0, 0)));
    circular.endTarget.setPose(Pose(Pos(-100, 0, 0)));
    circular.cirPoint.setPose(Pose(Pos(0, 100, 0)));
    const auto round = circular.reversed()->reversed();
    auto* again = dynamic_cast<CircularSegment*>(round.get());
    ASSERT_TRUE(again);
    // The orientation mode has to survive both reversals, as it decides how the tool turns along
    // the arc.
    EXPECT_EQ(again->cirPathMode, vtl::rob::ObjectFrame);
    EXPECT_NEAR(again->circle.getPoint(0.25).y, circular.circle.getPoint(0.25).y, 1e-9);
}

TEST(CircularSegment, OrientationFollowsTheModeAndUnknownModesGiveTheIdentity)
{
    CircularSegment circular(Pos(100, 0, 0), Pos(0, 100, 0), Pos(-100, 0, 0), vtl::rob::PathFrame);
    circular.startTarget.setPose(Pose(Pos(100, 0, 0), turn(10, Dir(0, 0, 1))));
    circular.cirPoint.setPose(Pose(Pos(0, 100, 0), turn(50, Dir(0, 0, 1))));
    circular.endTarget.setPose(Pose(Pos(-100, 0, 0), turn(90, Dir(0, 0, 1))));
    circular.duration = Second;
    // The circle point lies in the middle of this half circle, so half the duration lands on it,
    // at y = 100.
    const Pose middle = circular.getPose(Second / 2);
    EXPECT_NEAR(middle.pos.y, 100, 1e-9);
    EXPECT_TRUE(samePose(middle, Pose(Pos(0, 100, 0), circular.circle.getOriInPathFrame(
                                                              0.5, circular.startTarget.orient,
                                                              circular.cirPoint.orient, circular.endTarget.orient))));
    // Speed is taken along the arc: half of a circle with radius 100 is 100 pi mm, covered in 1 s.
    EXPECT_NEAR(circular.getTcpSpeed(), 100 * Pi, 1e-9);

    // A value the segment has no rule for. The position still follows the arc and only the
    // orientation falls back to the identity, so a bad mode does not stop the motion.
    circular.cirPathMode = static_cast<vtl::rob::CirPathMode>(3);
    EXPECT_TRUE(samePose(circular.getPose(Second / 2), Pose(Pos(0, 100, 0))));
}

TEST(CornerSegment, FollowsItsCurveWithTheTool)
{
    CornerSegment corner;
    TColgp_Array1OfPnt poles(1, 3);
    poles.SetValue(1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, gp_Pnt(50, 0, 0));
    poles.SetValue(3, gp_Pnt(50, 50, 0));
    // Degree 2 with three poles needs 3 + 2 + 1 = 6 knots counted with multiplicity, here two
    // knots of 3 each. Multiplicity 3 at both ends makes the curve start and end exactly on its
    // outer poles.
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.SetValue(1, 3);
    multiplicities.SetValue(2, 3);
    corner.curve = new Geom_BSplineCurve(poles, knots, multiplicities, 2);
    corner.startPos = Pos(0, 0, 0);
    corner.endPos = Pos(50, 50, 0);
    corner.endOrient = turn(90, Dir(0, 0, 1));
    corner.startTime = 5 * Second;
    corner.duration = Second;
    corner.toolFrame = Pose(Pos(0, 0, 100));

    const Pose tool = corner.toolFrame;
    // At parameter 0.5 the poles weigh 1/4, 1/2 and 1/4: x = 25 + 12.5 = 37.5 and y = 12.5. The
    // orientation is blended separately, from the default start to 90 degrees, so it is at 45
    // degrees.
    EXPECT_TRUE(samePose(corner.getPose(5 * Second + Second / 2),
                         Pose(Pos(37.5, 12.5, 0), Orient().slerp(0.5, corner.endOrient)) * tool.inverse()));
    EXPECT_TRUE(samePose(corner.getEndPose(), Pose(corner.endPos, corner.endOrient) * tool.inverse()));
    // The corner starts at the origin with the default orientation, which leaves just the inverse
    // of the tool.
    EXPECT_TRUE(samePose(corner.getStartPose(), tool.inverse()));
    // A corner has no zone of its own, so the next segment starts at its full end, 5 s + 1 s.
    EXPECT_EQ(corner.getNextStartTime(), 6 * Second);
    EXPECT_TRUE(corner.isFinished(6 * Second));
    EXPECT_FALSE(corner.hasExtJoint());
    corner.dump();
}

// The planner's record of what it built: an instruction segment in two
// entries (kind and duration, then its targets), a corner in four (kind and
// duration, positions, orientations, external axes).
TEST(SegmentDump, EachPartIsAnEntryOfTheLog)
{
    // With no file the helper returns an empty string, and the checks below would fail without
    // saying why.
    ASSERT_FALSE(vtl::AppLogger::inst().file().empty()) << "no log file to read";
    LinearSegment linear;
    fill(linear);
    const std::string instruction = loggedBy([&] { linear.dump(); });
    EXPECT_EQ(entries(instruction), 2u) << instruction;
    // The text is compared character by character, blank lines included, and the duration is
    // printed as raw nanoseconds. A change to the dump format has to be made here too.
    EXPECT_NE(instruction.find("] [app] ==== Segment ==== \n\nkind: 3\nduration: 2000000000\n"), std::string::npos)
        << instruction;
    EXPECT_NE(instruction.find("] [app] " + linear.startTarget.toUIString() + "\n" + linear.endTarget.toUIString()
                               + "\n\n"),
              std::string::npos)
        << instruction;

    // No curve is set on this corner, so dump has to work without one.
    CornerSegment corner;
    corner.startPos = Pos(1, 2, 3);
    corner.endPos = Pos(4.5, 5, 6);
    corner.duration = Second / 5;
    const std::string blend = loggedBy([&] { corner.dump(); });
    EXPECT_EQ(entries(blend), 4u) << blend;
    EXPECT_NE(blend.find("] [app] ==== Segment: ====\nkind: 7\nduration: 200000000\n"), std::string::npos) << blend;
    // Numbers are printed without trailing zeros: 4.5 stays 4.5 and 5 has no decimals.
    EXPECT_NE(blend.find("] [app] {1, 2, 3}\n{4.5, 5, 6}\n"), std::string::npos) << blend;
    // Both orientations were left at their default, the identity quaternion, written with its
    // scalar part first.
    EXPECT_NE(blend.find("] [app] {1, 0, 0, 0}\n{1, 0, 0, 0}\n"), std::string::npos) << blend;
    EXPECT_NE(blend.find("] [app] " + corner.startExtJoint.toString() + "\n" + corner.endExtJoint.toString() + "\n"),
              std::string::npos)
        << blend;
}

} // namespace
