// The work envelope's outline: joint 3's range brought around zero, arcs cut
// into points every 20 mm, and the cases of the outline's arcs.
#include "RobotTaskFixture.h"

#include "plugins/home/model/SetNormalToFaceModel.h"
#include "plugins/home/model/ShowWorkEnvelopeModel.h"

#include "layout/Joint.h"
#include "rob/TPCircle.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace {

using plugin::home::ShowWorkEnvelopeModel;
using Vec3 = vtl::rob::Vec3Template<double>;
constexpr double pi = 3.141592653589793;
constexpr double degree = pi / 180;

// An arc of that length on a circle of radius 100.
vtl::rob::TPCircle arcOfLength(double length)
{
    // The angle in radians is length over radius: 45 on radius 100 sweeps 0.45. The circle is then
    // given by its start, middle and end points.
    const double sweep = length / 100;
    auto at = [](double phi) { return Vec3(100 * std::cos(phi), 100 * std::sin(phi), 0); };
    return vtl::rob::TPCircle(at(0), at(sweep / 2), at(sweep));
}

// Limits come in degrees and are stored in radians. From the poses set here the upper arm is 400
// long and the forearm 300, so the wrist is at most 700 from joint 2.
ShowWorkEnvelopeModel::Geometry planarArm(double l2, double u2, double l3, double u3)
{
    // Both joints turn about y; joint 3 sits 400 above joint 2, the wrist 300 ahead of it.
    ShowWorkEnvelopeModel::Geometry g;
    g.zero2 = vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(0, 0, 400));
    g.zero3 = vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(0, 0, 800));
    g.reference = vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(300, 0, 800));
    g.axis2 = Vec3(0, 1, 0);
    g.axis3 = Vec3(0, 1, 0);
    g.l2 = l2 * degree;
    g.u2 = u2 * degree;
    g.l3 = l3 * degree;
    g.u3 = u3 * degree;
    return g;
}

} // namespace

// The cases are in degrees. 190 to 350 does not contain zero and moves down a full turn to -170 to
// -10. -200 to 20 contains zero and stays, although it reaches below -180. 0 to 400 is more than a
// turn and becomes -180 to 180.
TEST(WorkEnvelope, JointThreeRangesAreBroughtAroundZero)
{
    const struct {
        double lower, upper, expectedLower, expectedUpper;
    } cases[] = {
        {190, 350, -170, -10},
        {-200, 20, -200, 20},
        {-180, 180, -180, 180},
        {0, 400, -180, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lower);
        const auto [lower, upper] = ShowWorkEnvelopeModel::NormalizedRange(c.lower * degree, c.upper * degree);
        EXPECT_NEAR(lower, c.expectedLower * degree, 1e-12);
        EXPECT_NEAR(upper, c.expectedUpper * degree, 1e-12);
    }
}

// The counts fit one step for each whole 20 mm, at least one, plus the closing point: 45 gives two
// steps and three points, while 19.9 still gives both its ends.
TEST(WorkEnvelope, AnArcGivesAPointEveryTwentyMillimetresWithBothEnds)
{
    for (const auto& [length, points] : {std::pair{19.9, 2u}, {45.0, 3u}, {61.0, 4u}}) {
        SCOPED_TRACE(length);
        ShowWorkEnvelopeModel::Outline outline;
        ShowWorkEnvelopeModel::AddArc(arcOfLength(length), outline);
        ASSERT_EQ(outline.points.size(), points);
        EXPECT_NEAR(outline.points.front().x, 100, 1e-9);
        // Directions point outward from the centre.
        EXPECT_NEAR(outline.directions.back().x, std::cos(length / 100), 1e-9);
    }
    // Three points on a line and two coinciding points define no circle and are refused; lifting
    // the middle point off the line makes the arc valid.
    EXPECT_FALSE(ShowWorkEnvelopeModel::IsValidArcPoints(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0)));
    EXPECT_FALSE(ShowWorkEnvelopeModel::IsValidArcPoints(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(2, 1, 0)));
    EXPECT_TRUE(ShowWorkEnvelopeModel::IsValidArcPoints(Vec3(0, 0, 0), Vec3(1, 1, 0), Vec3(2, 0, 0)));
}

TEST(WorkEnvelope, AFullTurnOfJointTwoIsTwoHalfArcsAndAnOrdinaryRangeAClosedOutline)
{
    // Joint 2's 400° cover a full turn. Joint 3's range contains -90°, where the forearm continues
    // the upper arm, so the outer reach is 400 + 300.
    const auto full = ShowWorkEnvelopeModel::ComputeOutline(planarArm(-200, 200, -120, 60));
    ASSERT_FALSE(full.points.empty());
    EXPECT_EQ(full.points.size() % 2, 0u) << "two arcs of as many points";
    // The point where the halves meet is stored twice, as the end of the first half and the start
    // of the second.
    const std::size_t half = full.points.size() / 2;
    EXPECT_NEAR((full.points[half - 1] - full.points[half]).length(), 0, 1e-6) << "the halves meet";
    EXPECT_NEAR((full.points.front() - full.points.back()).length(), 0, 1e-6) << "a closed circle";
    // Joint 3 held at -90° turns the forearm straight up: the wrist 700 from joint 2 all round.
    for (const auto& p : full.points)
        EXPECT_NEAR((p - vtl::rob::PosTemplate<double>(0, 0, 400)).length(), 700, 1e-6);

    // 140° of joint 2 is less than a turn, so the outline has to lead back to its own first point.
    // Each point still needs its direction.
    const auto ordinary = ShowWorkEnvelopeModel::ComputeOutline(planarArm(-60, 80, -170, -10));
    ASSERT_FALSE(ordinary.points.empty());
    EXPECT_EQ(ordinary.points.size(), ordinary.directions.size());
    EXPECT_NEAR((ordinary.points.front() - ordinary.points.back()).length(), 0, 1e-6) << "the outline closes";

    // A joint range of no width gives no valid arc: those arcs are left out.
    const auto flat = ShowWorkEnvelopeModel::ComputeOutline(planarArm(10, 10, 10, 10));
    EXPECT_TRUE(flat.points.empty());
}

TEST(WorkEnvelope, AHeldToolsFrameOneHundredFiftyAwayPushesTheReferenceAlongX)
{
    using Pose = vtl::rob::PoseTemplate<double>;
    const Pose centre(vtl::rob::PosTemplate<double>(600, 0, 900));
    // This quaternion turns z onto x. The tool's 150 along its own z therefore adds to the world
    // x, 600 + 150 = 750, and leaves the height at 900.
    const Pose flange(vtl::rob::PosTemplate<double>(600, 0, 900), vtl::rob::OrientTemplate<double>(0.5, 0.5, 0.5, 0.5));
    const Pose tool(vtl::rob::PosTemplate<double>(0, 0, 150));
    const Pose reference = ShowWorkEnvelopeModel::HeldReference(centre, flange, tool);
    EXPECT_NEAR(reference.pos.x, 750, 1e-9);
    EXPECT_NEAR(reference.pos.z, 900, 1e-12);
}

// The outline turns joints 2 and 3 from their zero poses by stored values, so
// it takes the stored limits: a vendor's nominal zero or a reversed display
// sense changes nothing of the reach.
class WorkEnvelopeRobot : public hometest::RobotTaskTest {};

TEST_F(WorkEnvelopeRobot, ANominalZeroOrAReversedJointLeavesTheOutlineAsItWas)
{
    // Makes a new model on each call, so the second outline is computed from the joints as they
    // are after the change.
    auto outlineNow = [this] {
        ShowWorkEnvelopeModel model;
        model.init(robot->getId());
        return model.outline().points;
    };
    const auto plain = outlineNow();
    // Keeps the comparison below from passing on an empty or nearly empty outline.
    ASSERT_GT(plain.size(), 10u);
    for (unsigned index : {1u, 2u, 3u}) {
        vtl::layout::Joint* joint = robot->getJoint(index);
        ASSERT_NE(joint, nullptr);
        joint->nominalZero = 90;
        // Index 1 gets the nominal zero alone, the other two get it together with the reversed
        // sense.
        joint->reversed = index != 1;
    }
    const auto vendor = outlineNow();
    ASSERT_EQ(vendor.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR((vendor[i] - plain[i]).length(), 0, 1e-9) << "point " << i;
}

TEST(NormalToFace, TheChosenAxisFollowsAPlanarFacesNormalAndAnAlignedAxisKeepsThePose)
{
    using plugin::home::SetNormalToFaceModel;
    using Axis = SetNormalToFaceModel::NormalAxis;
    using Pose = vtl::rob::PoseTemplate<double>;
    // The face z = 0, its normal +z; the object sits on it, turned 30° about x.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), -100, 100, -100, 100);
    // A quaternion takes half the angle: 30° about x is cos 15° and sin 15° in the first two
    // components.
    const double half = 15 * degree;
    const Pose world(vtl::rob::PosTemplate<double>(10, 20, 0),
                     vtl::rob::OrientTemplate<double>(std::cos(half), std::sin(half), 0, 0));
    const struct {
        Axis axis;
        Vec3 local;
    } cases[] = {{Axis::X, {1, 0, 0}}, {Axis::NZ, {0, 0, -1}}, {Axis::Y, {0, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.axis));
        const auto turned = SetNormalToFaceModel::TurnedToNormal(face, world, c.axis);
        ASSERT_TRUE(turned.has_value());
        // Turns the object's own axis into world coordinates, where it must match the face's +z.
        // For NZ that axis is the negative z, so the object ends up upside down.
        const Vec3 along = turned->rotation() * c.local;
        EXPECT_NEAR(along.z, 1, 1e-9);
        EXPECT_NEAR(turned->pos.x, 10, 1e-12) << "turned about its own origin";
    }
    const Pose upright(vtl::rob::PosTemplate<double>(5, 5, 0), vtl::rob::OrientTemplate<double>(1, 0, 0, 0));
    const auto kept = SetNormalToFaceModel::TurnedToNormal(face, upright, Axis::Z);
    ASSERT_TRUE(kept.has_value());
    // A quaternion and its negative are the same rotation, so only the size of the scalar part
    // counts; 1 means no turn.
    EXPECT_NEAR(std::abs(kept->orient.q1), 1, 1e-12) << "already along the normal";
}
