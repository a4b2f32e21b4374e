/*
 * Checks the kinematics of a six-joint arm model against independent calculations. Most tests
 * start from armModel, which fills in the geometry and runs the derive steps, and then compare
 * forward kinematics with an Eigen product, with composed joint transforms or with a copy that was
 * not derived. Jacobians are compared with frame changes and finite differences. Limits,
 * singularities and target configurations are checked by tables whose cases sit close to each
 * threshold. Joint values are in degrees, while rotations and joint speeds use radians.
 */
#include "rob/ConfData.h"
#include "rob/GeometricJacobian.h"
#include "rob/JointSpeed.h"
#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace vtl::rob;

namespace {

constexpr double pi = std::numbers::pi;
// Needed wherever a joint value meets Eigen, Rotation or the step of a finite difference, since
// those work in radians.
constexpr double degToRad = pi / 180;

// A floor-mounted arm in millimetres: joint 1 vertical, joints 2 and 3
// horizontal, a spherical wrist at (800, 0, 1250) and the flange 100 further
// along base x, its z axis along base x.
RobotConfig armModel()
{
    RobotConfig model;
    // The last three points coincide, which is what makes the wrist spherical. The line from point
    // 2 to point 4 runs 650 along x and 200 along z, and the elbow angle used further down follows
    // from it.
    const std::array<Pos, 6> points{Pos(0, 0, 0),      Pos(150, 0, 450),  Pos(150, 0, 1050),
                                    Pos(800, 0, 1250), Pos(800, 0, 1250), Pos(800, 0, 1250)};
    const std::array<Dir, 6> axes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};
    for (unsigned i = 0; i < 6; ++i) {
        model.jointPoints[i] = points[i];
        model.jointAxes[i] = axes[i];
        // Each axis is stored twice, as point and direction for forward kinematics and as a screw
        // for the Jacobians. The screw is built from the direction followed by a point on the
        // axis. Both forms must describe the same line, or poses and Jacobians will disagree.
        model.setScrewAxis(i, ScrewAxis(axes[i].x, axes[i].y, axes[i].z, points[i].x, points[i].y, points[i].z));
    }
    // A quarter turn about y takes the flange's z axis onto base x, and 900 is the wrist centre's
    // 800 plus the flange offset of 100.
    model.zeroTcpPose = Transform(Rotation(pi / 2, Dir(0, 1, 0)), Vec3(900, 0, 1250));
    // Seven entries: one for each joint, and a last one that bounds the sum of joints 2 and 3 in
    // the coupled configuration.
    model.upperLimits = {170, 150, 75, 190, 120, 400, 100};
    model.lowerLimits = {-170, -90, -180, -190, -120, -400, -100};
    model.homeJoint = {0, 10, -20, 0, 30, 0};
    // The derive steps come last because they read what was set above: the flange screws need both
    // the space screws and zeroTcpPose, while the elbow angle and the wrist flag need the joint
    // points. The first call also prepares the fast wrist product.
    model.computeScrewAxisInTcp();
    model.computeElbowAngle();
    model.initSphericalWrist();
    return model;
}

// Gives the joints in order with index 0 for joint 1, still in degrees, whereas getJointValue and
// setJointValue count from 1.
std::array<double, 6> values(const RobJoint& q)
{
    return {q.j1, q.j2, q.j3, q.j4, q.j5, q.j6};
}

// Product of exponentials written directly on Eigen from the model's points
// and directions: each joint turns about the line through its point.
Eigen::Isometry3d expectedWristPose(const RobotConfig& model, const RobJoint& q)
{
    const std::array<double, 6> angles = values(q);
    Eigen::Isometry3d pose = Eigen::Isometry3d::Identity();
    for (unsigned i = 0; i < 6; ++i) {
        const Eigen::Vector3d axis(model.jointAxes[i].x, model.jointAxes[i].y, model.jointAxes[i].z);
        const Eigen::Vector3d point(model.jointPoints[i].x, model.jointPoints[i].y, model.jointPoints[i].z);
        Eigen::Isometry3d joint = Eigen::Isometry3d::Identity();
        joint.linear() = Eigen::AngleAxisd(angles[i] * degToRad, axis).toRotationMatrix();
        // This translation keeps the point on the axis where it is, since R·p + (p − R·p) = p. For
        // a quarter turn about z through (1, 0, 0) it is (1, -1, 0), so (2, 0, 0) goes to (1, 1,
        // 0).
        joint.translation() = point - joint.linear() * point;
        // Joint 1 has to stay leftmost: each joint's displacement is written for the zero pose and
        // is then carried along by the joints before it.
        pose = pose * joint;
    }
    const Transform& m = model.zeroTcpPose;
    Eigen::Isometry3d flange = Eigen::Isometry3d::Identity();
    // Eigen's constructor takes w first, which is the order used here.
    flange.linear() = Eigen::Quaterniond(m.rotation.w, m.rotation.x, m.rotation.y, m.rotation.z).toRotationMatrix();
    flange.translation() = Eigen::Vector3d(m.translation.x, m.translation.y, m.translation.z);
    return pose * flange;
}

// Compares rotation matrices instead of quaternions, because q and -q are the same rotation and
// the Eigen side fixes no sign.
void expectPose(const Transform& actual, const Eigen::Isometry3d& expected, double eps)
{
    const Eigen::Matrix3d rotation
        = Eigen::Quaterniond(actual.rotation.w, actual.rotation.x, actual.rotation.y, actual.rotation.z)
              .toRotationMatrix();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(rotation(row, column), expected.linear()(row, column), eps) << row << "," << column;
    }
    EXPECT_NEAR(actual.translation.x, expected.translation().x(), eps);
    EXPECT_NEAR(actual.translation.y, expected.translation().y(), eps);
    EXPECT_NEAR(actual.translation.z, expected.translation().z(), eps);
}

// An eps of 0 demands equal values; some callers use that for numbers that must be stored
// unchanged.
void expectVec(const Vec3& v, const Vec3& e, double eps = 1e-9)
{
    EXPECT_NEAR(v.x, e.x, eps);
    EXPECT_NEAR(v.y, e.y, eps);
    EXPECT_NEAR(v.z, e.z, eps);
}

// Rows 0 to 2 of a Jacobian column are the angular part and rows 3 to 5 the linear part, so
// firstRow is 0 or 3.
Vec3 column(const GeometricJacobian& j, unsigned c, unsigned firstRow)
{
    return {j(firstRow, c), j(firstRow + 1, c), j(firstRow + 2, c)};
}

// Shared by several tests. It mixes the zero pose, a nearly straight wrist and turns of more than
// 360 degrees. Some rows lie outside the arm's limits, such as 179.999 for joint 1 against 170, so
// forward kinematics must not clamp or refuse them.
const std::vector<RobJoint> jointTable{
    RobJoint(0, 0, 0, 0, 0, 0),
    RobJoint(10, 20, 0, 0, 0, 0),
    RobJoint(30, -45, 60, 90, -30, 120),
    RobJoint(-170, 150, -180, 190, 120, -400),
    RobJoint(90, 90, 90, 90, 90, 90),
    RobJoint(-12.5, 33.3, -71.7, 145.2, 0.001, -359.9),
    RobJoint(179.999, -0.5, 75, -190, -119.5, 7),
    RobJoint(45, 45, -45, 45, -45, 45),
};

} // namespace

TEST(RobotConfig, ForwardKinematicsMatchesProductOfExponentials)
{
    // The default model covers the case without any set-up, the arm the one with offsets and a
    // turned flange. Link 6 must agree with the wrist pose, flange included.
    for (const RobotConfig& model : {RobotConfig(), armModel()}) {
        for (const RobJoint& q : jointTable) {
            SCOPED_TRACE(q.toString());
            const Eigen::Isometry3d expected = expectedWristPose(model, q);
            expectPose(model.getWristPoseInBase(q), expected, 1e-9);
            expectPose(model.getLinkPose(q, 6), expected, 1e-9);
        }
    }
}

// The plain composition of the joint displacements, one Transform product
// per joint, as forward kinematics is defined; getLinkPose takes a shorter
// road to the same numbers.
Transform composedLinkPose(const RobotConfig& model, const RobJoint& q, unsigned n)
{
    const std::array<double, 6> angles = values(q);
    Transform pose;
    // A count above 6 is treated as 6. The flange transform is added only once all six joints are
    // in, so a smaller n gives the bare displacement of that link.
    for (unsigned i = 0; i < std::min(n, 6u); ++i)
        pose = pose * model.getJointTransform(angles[i], i);
    return n >= 6 ? pose * model.zeroTcpPose : pose;
}

TEST(RobotConfig, LinkPosesAgreeWithComposedJointTransforms)
{
    std::mt19937 random(20261217);
    // The range passes a full turn on purpose. A quaternion uses the half angle, so 360 degrees
    // gives w = cos 180° = -1, and the sign comparison below would notice an angle that had been
    // reduced first.
    std::uniform_real_distribution<double> angle(-400, 400);
    std::uniform_real_distribution<double> coordinate(-1500, 1500);
    // The arm, the arm with some axes reversed, and arms whose axes point
    // anywhere and whose flange is turned anyhow.
    std::vector<RobotConfig> models{armModel(), armModel()};
    // These axes change after armModel has run its derive steps, so this model also shows that
    // stale preparation isn't used.
    models[1].jointAxes[0] = Dir(0, 0, -1);
    models[1].jointAxes[2] = Dir(0, -1, 0);
    models[1].jointAxes[3] = Dir(-1, 0, 0);
    for (int m = 0; m < 3; ++m) {
        RobotConfig model;
        for (unsigned i = 0; i < 6; ++i) {
            model.jointAxes[i] = Dir(coordinate(random), coordinate(random), coordinate(random));
            model.jointPoints[i] = Pos(coordinate(random), coordinate(random), coordinate(random));
        }
        model.zeroTcpPose = Transform(Rotation(angle(random) * degToRad, Dir(1, coordinate(random), 2)),
                                      Vec3(coordinate(random), coordinate(random), coordinate(random)));
        models.push_back(model);
    }
    for (const RobotConfig& model : models) {
        for (int k = 0; k < 200; ++k) {
            const RobJoint q(angle(random), angle(random), angle(random), angle(random), angle(random), angle(random));
            // Zero means no joint at all and must give the identity; 7 is one past the last joint
            // and must give the same as 6.
            for (unsigned n = 0; n <= 7; ++n) {
                SCOPED_TRACE(q.toString() + " link " + std::to_string(n));
                const Transform lean = model.getLinkPose(q, n);
                const Transform composed = composedLinkPose(model, q, n);
                // same quaternion, sign included
                EXPECT_NEAR(lean.rotation.w, composed.rotation.w, 1e-12);
                EXPECT_NEAR(lean.rotation.x, composed.rotation.x, 1e-12);
                EXPECT_NEAR(lean.rotation.y, composed.rotation.y, 1e-12);
                EXPECT_NEAR(lean.rotation.z, composed.rotation.z, 1e-12);
                // relative to the size of the numbers, millimetres here
                const Vec3& t = composed.translation;
                // Rounding error grows with the coordinates, so the bound does too: a translation
                // of (1000, -500, 499) gives a scale of 2000 and allows 2e-9. The added 1 keeps a
                // usable bound when the translation is near zero.
                const double scale = 1 + std::abs(t.x) + std::abs(t.y) + std::abs(t.z);
                EXPECT_NEAR(lean.translation.x, t.x, 1e-12 * scale);
                EXPECT_NEAR(lean.translation.y, t.y, 1e-12 * scale);
                EXPECT_NEAR(lean.translation.z, t.z, 1e-12 * scale);
            }
        }
    }
}

// The same kinematic members in a model that was never derived, so its wrist
// pose comes from the general product.
RobotConfig underived(const RobotConfig& model)
{
    // Starts from a default model and copies three members only. Copying the whole object could
    // bring the preparation along, and the comparison would then test the prepared product against
    // itself. Screws, limits and the elbow angle stay at their defaults, so the result serves
    // forward kinematics and nothing else.
    RobotConfig copy;
    copy.jointPoints = model.jointPoints;
    copy.jointAxes = model.jointAxes;
    copy.zeroTcpPose = model.zeroTcpPose;
    return copy;
}

// Exact comparison, in contrast to expectPose: a change in the order of floating-point operations
// can be enough to fail it. The one difference it lets through is the sign of a zero, since 0.0 ==
// -0.0.
void expectSamePose(const Transform& actual, const Transform& expected)
{
    EXPECT_EQ(actual.rotation.w, expected.rotation.w);
    EXPECT_EQ(actual.rotation.x, expected.rotation.x);
    EXPECT_EQ(actual.rotation.y, expected.rotation.y);
    EXPECT_EQ(actual.rotation.z, expected.rotation.z);
    EXPECT_EQ(actual.translation.x, expected.translation.x);
    EXPECT_EQ(actual.translation.y, expected.translation.y);
    EXPECT_EQ(actual.translation.z, expected.translation.z);
}

// The eight fixed rows come first and keep their indices, followed by 300 random ones. The seed is
// fixed by the caller, so a failing case comes up again on the next run.
std::vector<RobJoint> someJointValues(unsigned seed)
{
    std::vector<RobJoint> joints = jointTable;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(-400, 400);
    for (int k = 0; k < 300; ++k)
        joints.emplace_back(angle(random), angle(random), angle(random), angle(random), angle(random), angle(random));
    return joints;
}

// A derived model computes its wrist pose by a prepared product: it must
// give the general product's numbers to the last bit, for axes along the
// base axes either way, axes in any direction, and flange rotations either
// side of where the general product starts to normalise.
TEST(RobotConfig, PreparedWristPoseIsTheGeneralProductToTheBit)
{
    // One arm for each special case: unchanged, reversed axes, a tilted axis, an axis that is too
    // long, and two flange scalings. Two models with random geometry are added further down.
    std::vector<RobotConfig> models{armModel(), armModel(), armModel(), armModel(), armModel(), armModel()};
    models[1].jointAxes[0] = Dir(0, 0, -1);
    models[1].jointAxes[2] = Dir(0, -1, 0);
    models[1].jointAxes[3] = Dir(-1, 0, 0);
    models[2].jointAxes[4] = Dir(0.1, 1, 0.05);
    // an axis of length 1.5: its turns are not unit
    models[3].jointAxes[3].x = 1.5;
    // flange quaternions whose squared norm is 1 + 5e-7 (kept as it is) and
    // 1 + 2e-6 (normalised at the end)
    const Rotation r = models[4].zeroTcpPose.rotation;
    // The flange is turned about y, so x and z are zero and scaling w and y scales the whole
    // quaternion. A factor of sqrt(1 + 5e-7) therefore gives exactly the squared norm meant, up to
    // rounding.
    models[4].zeroTcpPose.rotation.set(r.w * std::sqrt(1 + 5e-7), r.x, r.y * std::sqrt(1 + 5e-7), r.z);
    models[5].zeroTcpPose.rotation.set(r.w * std::sqrt(1 + 2e-6), r.x, r.y * std::sqrt(1 + 2e-6), r.z);
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> coordinate(-1500, 1500);
    for (int m = 0; m < 2; ++m) {
        RobotConfig model;
        for (unsigned i = 0; i < 6; ++i) {
            model.jointAxes[i] = Dir(coordinate(random), coordinate(random), coordinate(random));
            model.jointPoints[i] = Pos(coordinate(random), coordinate(random), coordinate(random));
        }
        model.zeroTcpPose = Transform(Rotation(0.7, Dir(1, coordinate(random), 2)),
                                      Vec3(coordinate(random), coordinate(random), coordinate(random)));
        models.push_back(model);
    }
    const std::vector<RobJoint> joints = someJointValues(7);
    for (std::size_t m = 0; m < models.size(); ++m) {
        RobotConfig& model = models[m];
        // Must run after the edits above, because armModel derived the arms before they were
        // changed; without it the test would not reach the prepared product for them.
        model.computeScrewAxisInTcp();
        const RobotConfig general = underived(model);
        for (const RobJoint& q : joints) {
            SCOPED_TRACE("model " + std::to_string(m) + " at " + q.toString());
            expectSamePose(model.getWristPoseInBase(q), general.getWristPoseInBase(q));
            // Link 7 is compared with link 6 on purpose, so the clamped count has to take the same
            // path to the same bits.
            expectSamePose(model.getLinkPose(q, 7), general.getLinkPose(q, 6));
        }
    }
}

// The members are public: a writer may change them after the derive step,
// as model builders do, without deriving again. The preparation must then
// not be used, whichever member changed.
TEST(RobotConfig, WristPoseFollowsMembersChangedAfterTheDeriveStep)
{
    // A plain function pointer is enough because none of the lambdas captures anything.
    struct Change {
        const char* what;
        void (*apply)(RobotConfig&);
    };
    const std::vector<Change> changes{
        {"joint 1 axis reversed", [](RobotConfig& m) { m.jointAxes[0] = Dir(0, 0, -1); }},
        {"joint 4 about base y", [](RobotConfig& m) { m.jointAxes[3] = Dir(0, 1, 0); }},
        {"joint 5 axis tilted", [](RobotConfig& m) { m.jointAxes[4] = Dir(0.1, 1, 0.05); }},
        {"joint 6 axis longer", [](RobotConfig& m) { m.jointAxes[5].x = 1.5; }},
        {"joint 3 point moved", [](RobotConfig& m) { m.jointPoints[2] = Pos(150, 0, 1000); }},
        {"joint 6 point moved", [](RobotConfig& m) { m.jointPoints[5].x = 850; }},
        {"flange moved", [](RobotConfig& m) { m.zeroTcpPose.setTranslation(1000, 0, 1250); }},
        {"flange turned", [](RobotConfig& m) { m.zeroTcpPose.rotation = Rotation(pi / 3, Dir(1, 0, 0)); }},
        {"flange quaternion not unit", [](RobotConfig& m) { m.zeroTcpPose.rotation.set(2, 0, 0, 0); }},
    };
    const std::vector<RobJoint> joints = someJointValues(8);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A fresh, derived arm for each change, so that the preparation exists and exactly one
        // member disagrees with it.
        RobotConfig model = armModel();
        change.apply(model);
        // Taken after the change, so the reference holds the new geometry and has no preparation.
        const RobotConfig general = underived(model);
        for (const RobJoint& q : joints) {
            SCOPED_TRACE(q.toString());
            expectSamePose(model.getWristPoseInBase(q), general.getWristPoseInBase(q));
            expectSamePose(model.getLinkPose(q, 6), general.getLinkPose(q, 6));
        }
        // deriving again brings the prepared product back, with the same numbers
        model.computeScrewAxisInTcp();
        expectSamePose(model.getWristPoseInBase(joints[2]), general.getWristPoseInBase(joints[2]));
    }
}

TEST(RobotConfig, DefaultModelAndLinkPoses)
{
    const RobotConfig model;
    // Counts the joints of the model, not the movable ones: the default limits make each joint
    // count as fixed, as the FixedJoints test shows, and the answer is still 6.
    EXPECT_EQ(model.getDOF(), 6u);
    expectPose(model.getWristPoseInBase(RobJoint(0, 0, 0, 0, 0, 0)), Eigen::Isometry3d::Identity(), 1e-12);
    // In the default model joints 1 and 2 turn about the same line, base x through the origin, so
    // 10 and 20 degrees add up to 30.
    Eigen::Isometry3d thirty = Eigen::Isometry3d::Identity();
    thirty.linear() = Eigen::AngleAxisd(30 * degToRad, Eigen::Vector3d::UnitX()).toRotationMatrix();
    expectPose(model.getWristPoseInBase(RobJoint(10, 20, 0, 0, 0, 0)), thirty, 1e-12);

    const RobotConfig arm = armModel();
    const RobJoint q(30, -45, 60, 90, -30, 120);
    expectPose(arm.getLinkPose(q, 0), Eigen::Isometry3d::Identity(), 0);
    const Transform all = arm.getLinkPose(q, 6);
    const Transform beyond = arm.getLinkPose(q, 9);
    expectPose(beyond, expectedWristPose(arm, q), 1e-9);
    EXPECT_EQ(all.translation.x, beyond.translation.x);
    EXPECT_EQ(all.rotation.w, beyond.rotation.w);
    // Link n moves with joints 1..n only: the joint-3 axis point moves with
    // link 2 and stays put under link 3's own rotation.
    const Pos p3 = arm.jointPoints[2];
    // The point is given where it lies at zero joint values, and the link pose carries it to its
    // place for q.
    expectVec(arm.getLinkPose(q, 3).transform(p3).toVec3(), arm.getLinkPose(q, 2).transform(p3).toVec3());
}

TEST(RobotConfig, JointTransformTurnsAboutTheAxisLine)
{
    RobotConfig model;
    model.jointAxes[0] = Dir(0, 0, 1);
    expectVec(model.getJointTransform(90, 0).transform(Pos(1, 0, 0)).toVec3(), Vec3(0, 1, 0));
    model.jointPoints[0] = Pos(1, 0, 0);
    // The point is 1 away from the axis through (1, 0, 0), so a quarter turn puts it beside the
    // axis at (1, 1, 0). Turning about the origin would have given (0, 2, 0).
    expectVec(model.getJointTransform(90, 0).transform(Pos(2, 0, 0)).toVec3(), Vec3(1, 1, 0));
    // Joint indices start at 0 here, so 6 is the first one refused.
    EXPECT_THROW(model.getJointTransform(10, 6), std::out_of_range);
}

TEST(RobotConfig, ScrewAxesAndIndexChecks)
{
    RobotConfig model;
    const ScrewAxis s(0, 0, 1, 1, 2, 3);
    model.setScrewAxis(5, s);
    // Setting a screw stores it as given and fills only the space form; the flange form stays zero
    // until computeScrewAxisInTcp runs.
    expectVec(model.getScrewAxis(5).v, s.v, 0);
    expectVec(model.spaceScrewAxes[5].w, Vec3(0, 0, 1), 0);
    expectVec(model.tcpScrewAxes[5].w, Vec3(0, 0, 0), 0); // derived only on request
    EXPECT_THROW(model.getScrewAxis(6), std::out_of_range);
    EXPECT_THROW(model.getScrewAxis(-1), std::out_of_range);
    EXPECT_THROW(model.setScrewAxis(6, s), std::out_of_range);
    EXPECT_THROW(model.isJointAllowed(7, 0, 0), std::out_of_range);
    // The limit arrays have seven entries, so index 6 is valid for this call and 7 is the first
    // one refused, one more than for the screws.
    EXPECT_THROW(model.isFixedJoint(7), std::out_of_range);
}

TEST(RobotConfig, JointLimitsIncludingCoupledPair)
{
    RobotConfig model;
    // Entry 6 limits the sum of joints 2 and 3 to ±100. The zeros for joints 4 to 6 play no part
    // in the cases below.
    model.lowerLimits = {-170, -90, -180, 0, 0, 0, -100};
    model.upperLimits = {170, 150, 75, 0, 0, 0, 100};
    struct Case {
        KinematicConfig config;
        int index;
        double value;
        double other;
        bool allowed;
    };
    // An overshoot of 5e-7 passes and one of 1e-5 fails, so the tolerance lies between them. For
    // the coupled pair three conditions must hold together: 10 with a partner at 76 has an allowed
    // sum of 86 but fails on the partner's 75, and 151 with -100 has a sum of 51 but fails on its
    // own 150.
    const std::vector<Case> cases{
        {RRRRRR, 0, 170.0000005, 0, true},
        {RRRRRR, 0, 170.00001, 0, false},
        {RRRRRR, 0, -170.0000005, 0, true},
        {RRRRRR, 0, -170.00001, 0, false},
        {RRRRRR, 1, 80, 30, true},       // uncoupled: the sum is not limited
        {RRRRRR, 1, 80, 1000, true},     // nor the partner
        {RRRRRR_P, 1, 80, 30, false},    // sum 110
        {RRRRRR_P, 1, 80, 10, true},
        {RRRRRR_P, 2, 30, 80, false},    // joint 3 seen from the other side
        {RRRRRR_P, 2, -150, 60, true},   // sum -90
        {RRRRRR_P, 2, -150, 40, false},  // sum -110
        {RRRRRR_P, 1, 10, 76, false},    // partner joint 3 above its limit
        {RRRRRR_P, 1, 10, 75.0000005, true},
        {RRRRRR_P, 1, 151, -100, false}, // own limit
        {RRRRRR_P, 0, 80, 1000, true},   // joint 1 is not coupled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.config << " " << c.index << " " << c.value << " " << c.other);
        model.kinematicConfig = c.config;
        EXPECT_EQ(model.isJointAllowed(c.index, c.value, c.other), c.allowed);
    }
}

TEST(RobotConfig, FixedJoints)
{
    RobotConfig model;
    // Lower and upper limits are equal in a default model, which makes each of the seven entries
    // fixed, the one for the coupled sum included.
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_TRUE(model.isFixedJoint(i)) << i;
    model.lowerLimits[2] = -10;
    model.upperLimits[2] = 10;
    model.lowerLimits[4] = 5;
    // A range of 5e-7 is still treated as no movement, so fixed doesn't require the two limits to
    // be identical.
    model.upperLimits[4] = 5 + 5e-7;
    EXPECT_FALSE(model.isFixedJoint(2));
    EXPECT_TRUE(model.isFixedJoint(4));
}

TEST(RobotConfig, DerivedMembers)
{
    RobotConfig model;
    // The elbow angle is measured from the vertical to the line between points 2 and 4. A line
    // along x gives 90 degrees, one straight up gives 0.
    model.jointPoints[2] = Pos(0, 0, 0);
    model.jointPoints[4] = Pos(1, 0, 0);
    model.computeElbowAngle();
    EXPECT_NEAR(model.getElbowAngleDeg(), 90, 1e-12);
    EXPECT_NEAR(model.getElbowAngleRad(), pi / 2, 1e-15);

    model.jointPoints[3] = Pos(1, 0, 1);
    model.jointPoints[4] = Pos(1.0005, 0, 1);
    model.jointPoints[5] = Pos(1, 0, 1);
    // Cleared first, so that the true below must come from the call. Points 0.0005 apart still
    // count as one wrist centre, while 0.002 is too far.
    model.sphericalWrist = false;
    model.initSphericalWrist();
    EXPECT_TRUE(model.sphericalWrist);
    model.jointPoints[5] = Pos(1.002, 0, 1);
    model.initSphericalWrist();
    EXPECT_FALSE(model.sphericalWrist);
    EXPECT_TRUE(armModel().sphericalWrist);

    // The wrist screws carried into the flange frame.
    const RobotConfig arm = armModel();
    const Transform toFlange = arm.zeroTcpPose.inverse();
    for (unsigned i = 0; i < 6; ++i) {
        const ScrewAxis expected = toFlange.adjoint(arm.spaceScrewAxes[i]);
        expectVec(arm.tcpScrewAxes[i].w, expected.w, 1e-12);
        // The linear part holds products of direction and position, up to about a thousand here,
        // so it gets a wider bound than the unit-length angular part.
        expectVec(arm.tcpScrewAxes[i].v, expected.v, 1e-9);
    }
    // Joint 6 turns about the flange's own z axis through its origin.
    expectVec(arm.tcpScrewAxes[5].w, Vec3(0, 0, 1), 1e-12);
    expectVec(arm.tcpScrewAxes[5].v, Vec3(0, 0, 0), 1e-9);
}

TEST(RobotConfig, WristCentrePoint)
{
    RobotConfig model;
    model.zeroTcpPose.setTranslation(1.2, 0, 1);
    model.jointPoints[4] = Pos(1, 0, 1);
    // The offset is the distance from the joint 5 point to the flange origin: 1.2 - 1 = 0.2.
    EXPECT_NEAR(model.getWcpZOffset(), 0.2, 1e-12);
    const Pose wrist(Pos(1.2, 0, 1), Orient(Rotation(pi / 2, Dir(0, 1, 0))));
    // The centre is found by stepping back along the z axis of the pose passed in. That axis
    // points along base x here, so (1.2, 0, 1) goes back 0.2 to (1, 0, 1).
    expectVec(model.tcpToWcp(wrist), Vec3(1, 0, 1), 1e-12);

    // On the arm the wrist centre of any wrist pose is the joint-5 axis point.
    const RobotConfig arm = armModel();
    const RobJoint q(30, -45, 60, 90, -30, 120);
    const Transform wristPose = arm.getWristPoseInBase(q);
    const Pose pose(Pos(wristPose.translation), Orient(wristPose.rotation));
    // Link 4 is enough: the point lies on the axis of joint 5, and on this spherical wrist on that
    // of joint 6 too, so neither of them moves it.
    expectVec(arm.tcpToWcp(pose), arm.getLinkPose(q, 4).transform(arm.jointPoints[4]).toVec3(), 1e-9);
}

TEST(RobotConfig, BodyJacobianIsSpaceJacobianInTheWristFrame)
{
    const RobotConfig arm = armModel();
    for (const RobJoint& q : jointTable) {
        SCOPED_TRACE(q.toString());
        const GeometricJacobian space = arm.getSpaceJacobian(q);
        const GeometricJacobian body = arm.getBodyJacobian(q);
        const Transform toWrist = arm.getWristPoseInBase(q).inverse();
        for (unsigned c = 0; c < 6; ++c) {
            // A column is a twist in base coordinates, and the adjoint of the inverse wrist pose
            // rewrites it in the wrist frame. Angular part first, then linear.
            const ScrewAxis mapped = toWrist.adjoint(ScrewAxis(column(space, c, 0), column(space, c, 3)));
            expectVec(column(body, c, 0), mapped.w, 1e-12);
            expectVec(column(body, c, 3), mapped.v, 1e-8);
        }
    }
}

// Each space-Jacobian column is the twist that moving its joint alone gives
// the wrist: log(T(q + h·e_i)·T(q)⁻¹) / h, and the wrist point moves with
// ω × p + v.
TEST(RobotConfig, JacobianMatchesFiniteDifferencesOfForwardKinematics)
{
    const RobotConfig arm = armModel();
    const double h = 1e-4; // radians
    for (const RobJoint& q : jointTable) {
        SCOPED_TRACE(q.toString());
        const GeometricJacobian jacobian = arm.getSpaceJacobian(q);
        const Transform inverse = arm.getWristPoseInBase(q).inverse();
        for (unsigned i = 1; i <= 6; ++i) {
            RobJoint plus = q, minus = q;
            // The step is in radians, so it is divided by degToRad before it is added to a joint
            // value in degrees. Joint numbers start at 1 here and Jacobian columns at 0, hence the
            // i - 1 below.
            plus.setJointValue(i, q.getJointValue(i) + h / degToRad);
            minus.setJointValue(i, q.getJointValue(i) - h / degToRad);
            const Vector6 up = (arm.getWristPoseInBase(plus) * inverse).log();
            const Vector6 down = (arm.getWristPoseInBase(minus) * inverse).log();
            for (unsigned row = 0; row < 6; ++row) {
                // Stepping both ways cancels the error of first order in h, which a one-sided
                // difference would keep. The linear rows are in millimetres and get the wider
                // bound.
                const double difference = (up(row) - down(row)) / (2 * h);
                EXPECT_NEAR(jacobian(row, i - 1), difference, row < 3 ? 1e-7 : 1e-4) << i << " " << row;
            }
        }

        // The flange origin's velocity for a mixed joint speed.
        JointSpeed qdot;
        // Speeds are in radians per second, and setSpeed counts joints from 0, unlike
        // setJointValue.
        const std::array<double, 6> speeds{0.3, -0.2, 0.5, 1.0, -0.7, 0.4};
        for (int i = 0; i < 6; ++i)
            qdot.setSpeed(i, speeds[static_cast<unsigned>(i)]);
        const std::array<double, 6> angles = values(q);
        std::array<double, 6> ahead{}, behind{};
        for (unsigned i = 0; i < 6; ++i) {
            // Here h acts as a time: each joint moves by its speed times h radians, converted to
            // degrees. All six move at once, so the result tests the sum over the columns.
            ahead[i] = angles[i] + speeds[i] * h / degToRad;
            behind[i] = angles[i] - speeds[i] * h / degToRad;
        }
        const auto position = [&](const std::array<double, 6>& a) {
            return arm.getWristPoseInBase(RobJoint(a[0], a[1], a[2], a[3], a[4], a[5])).translation;
        };
        const Vec3 expected = (position(ahead) - position(behind)) * (1 / (2 * h));
        const Vec3 p = arm.getWristPoseInBase(q).translation;
        // The point is the current flange origin in base coordinates, because the space Jacobian's
        // linear part belongs to the base origin and ω × p has to be added.
        expectVec(arm.getTcpVelocityInSpace(p, q, qdot), expected, 1e-4);
    }
}

TEST(RobotConfig, JacobianOfAModelWithoutScrewsThrows)
{
    // Forward kinematics works on a default model because it needs points and directions only. The
    // Jacobians need the screws, and asking for them before these are set raises an exception.
    const RobotConfig model;
    EXPECT_THROW(model.getSpaceJacobian(RobJoint(0, 0, 0, 0, 0, 0)), std::overflow_error);
    EXPECT_THROW(model.getBodyJacobian(RobJoint(0, 0, 0, 0, 0, 0)), std::overflow_error);
}

TEST(RobotConfig, SingularityChecksInOrder)
{
    const RobotConfig arm = armModel();
    const double elbow = arm.getElbowAngleDeg();
    // About 72.9 degrees. The cases below are placed relative to this angle, so the test stops
    // here if it is off.
    ASSERT_NEAR(elbow, std::atan2(650.0, 200.0) / degToRad, 1e-12);
    // The wrist centre on the base z axis: flange 100 above (0, 0, 500) with
    // its z axis up.
    const Pose overBase(Pos(0, 0, 600), Orient());
    // The flange pose of the arm at zero joint values, with the wrist centre 800 away from the
    // base axis, so the shoulder check stays quiet.
    const Pose aside = Pose(Pos(900, 0, 1250), Orient(Rotation(pi / 2, Dir(0, 1, 0))));
    struct Case {
        RobJoint q;
        Pose wrist;
        SingularityType expected;
    };
    // Joint values and wrist pose are passed separately and need not belong together, which lets a
    // case trigger one check at a time. Joint 3 at minus the elbow angle stretches the arm: 0.99
    // degrees away is singular and 1.01 is not. A joint 5 value of exactly 1 equals the tolerance
    // and doesn't count.
    const std::vector<Case> cases{
        {RobJoint(0, 0, -elbow, 0, 0.5, 0), overBase, SingularityType::wrist},  // all three: wrist first
        {RobJoint(0, 0, 0, 0, -0.99, 0), aside, SingularityType::wrist},
        {RobJoint(0, 0, -elbow, 0, 30, 0), overBase, SingularityType::elbow},   // elbow before shoulder
        {RobJoint(0, 0, -elbow + 0.99, 0, 30, 0), aside, SingularityType::elbow},
        {RobJoint(0, 0, 0, 0, 30, 0), overBase, SingularityType::shoulder},
        {RobJoint(0, 0, 0, 0, 1, 0), aside, SingularityType::none},             // strict tolerance
        {RobJoint(0, 0, -elbow + 1.01, 0, 30, 0), aside, SingularityType::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q.toString());
        EXPECT_EQ(arm.isConfSingular(c.q, c.wrist, 1, 0.01), c.expected);
    }
    // The centre is 0.02 from the base axis, outside the distance tolerance of 0.01, so the
    // shoulder check must not fire.
    EXPECT_EQ(arm.isConfSingular(RobJoint(0, 0, 0, 0, 30, 0), Pose(Pos(0.02, 0, 600), Orient()), 1, 0.01),
              SingularityType::none);
}

TEST(RobotConfig, SingularityTypeText)
{
    const std::vector<std::pair<SingularityType, const char*>> names{{SingularityType::none, "none"},
                                                                      {SingularityType::wrist, "wrist"},
                                                                      {SingularityType::elbow, "elbow"},
                                                                      {SingularityType::shoulder, "shoulder"}};
    for (const auto& [type, name] : names) {
        std::ostringstream os;
        os << type;
        EXPECT_EQ(os.str(), name);
        EXPECT_TRUE(os.good());
    }
    std::ostringstream os;
    // A value with no name writes nothing and marks the stream as failed, so the caller can notice
    // it.
    os << static_cast<SingularityType>(4);
    EXPECT_EQ(os.str(), "");
    EXPECT_TRUE(os.fail());
}

TEST(RobotConfig, TargetsFromJointValues)
{
    const RobotConfig arm = armModel();
    const RobJoint q(100, -45, 60, -45, -30, 200);
    const RobTarget target = arm.getRobTarget(q);
    const Eigen::Isometry3d expected = expectedWristPose(arm, q);
    EXPECT_NEAR(target.pos.x, expected.translation().x(), 1e-9);
    EXPECT_NEAR(target.pos.y, expected.translation().y(), 1e-9);
    EXPECT_NEAR(target.pos.z, expected.translation().z(), 1e-9);
    const Eigen::Quaterniond orientation(target.orient.q1, target.orient.q2, target.orient.q3, target.orient.q4);
    EXPECT_TRUE(orientation.toRotationMatrix().isApprox(expected.linear(), 1e-12));
    // The first three numbers are quarter turns rounded down: 100 gives 1, -45 gives -1 and 200
    // gives 2. The last is 1 because joint 5 is negative while the elbow is up and the wrist
    // centre in front.
    EXPECT_EQ(target.confData.toString(), ConfData(1, -1, 2, 1).toString());
    EXPECT_FALSE(target.hasExtJoint());

    const RobTarget home = arm.getHomeTarget();
    const RobTarget fromHomeJoint = arm.getRobTarget(arm.getHomeJoint());
    EXPECT_EQ(arm.getHomeJoint().toString(), RobJoint(0, 10, -20, 0, 30, 0).toString());
    // The home target has to be the plain result for the home joints, so pose and configuration
    // are both compared with that route.
    EXPECT_TRUE(home.getPose().isApprox(fromHomeJoint.getPose()));
    EXPECT_EQ(home.confData, fromHomeJoint.confData);
}

// The configuration of a target reached by joint values.
TEST(RobotConfig, TargetConfigurationFromJointValues)
{
    const RobotConfig arm = armModel();
    // A joint-1 axis pointing down turns the arm the other way: joint 1 at
    // -170 puts the wrist centre at a base angle of 170.
    RobotConfig downward = arm;
    // Only the direction changes here. Forward kinematics picks it up without another derive step,
    // as an earlier test shows.
    downward.jointAxes[0] = Dir(0, 0, -1);
    // Elbow angle 0 and the wrist centre on +x at zero joint values.
    RobotConfig straight = arm;
    straight.jointPoints[2] = Pos(800, 0, 600);
    // The elbow angle is stored, not worked out on demand, so it must be computed again once point
    // 2 has moved directly below the wrist centre.
    straight.computeElbowAngle();
    ASSERT_EQ(straight.getElbowAngleDeg(), 0);

    struct Case {
        const char* what;
        const RobotConfig* model;
        RobJoint q;
        ConfData expected;
    };
    // The last number adds up three conditions: 1 for a negative joint 5, 2 for joint 3 not above
    // minus the elbow angle, and 4 for a wrist centre behind the arm. At -80 joint 3 is below
    // -72.9, which gives 2, and all three together give 7. For the downward arm the base angle of
    // 170 is set against a joint 1 of -170; the 340 degrees between them are taken as they are, so
    // the arm counts as behind.
    const std::vector<Case> cases{
        {"front, up, wrist positive", &arm, RobJoint(0, 0, 0, 0, 30, 0), ConfData(0, 0, 0, 0)},
        {"wrist at zero counts as positive", &arm, RobJoint(0, 0, 0, 0, 0, 0), ConfData(0, 0, 0, 0)},
        {"wrist just negative", &arm, RobJoint(0, 0, 0, 0, -0.0001, 0), ConfData(0, 0, 0, 1)},
        {"elbow down, still in front", &arm, RobJoint(0, 0, -80, 0, 30, 0), ConfData(0, 0, 0, 2)},
        {"leaning over backwards", &arm, RobJoint(0, -90, 0, 0, 30, 0), ConfData(0, 0, 0, 4)},
        {"back, down, wrist negative", &arm, RobJoint(0, -90, -80, 0, -30, 0), ConfData(0, 0, 0, 7)},
        {"quadrants of joints 1, 4 and 6", &arm, RobJoint(100, 0, 0, -45, 30, 200), ConfData(1, -1, 2, 0)},
        {"elbow angle 0: joint 3 at 0 is not up", &straight, RobJoint(0, 0, 0, 0, 0, 0), ConfData(0, 0, 0, 2)},
        {"170 against -170 is not wrapped", &downward, RobJoint(-170, 0, 0, 0, 30, 0), ConfData(-2, 0, 0, 4)},
        {"the downward arm in front", &downward, RobJoint(0, 0, 0, 0, 30, 0), ConfData(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.model->getRobTarget(c.q).confData.toString(), c.expected.toString());
    }
    // The downward arm's wrist centre really lies at 170 degrees.
    const Transform wrist = downward.getWristPoseInBase(RobJoint(-170, 0, 0, 0, 30, 0));
    // Checks the assumption behind that table row on its own, so a wrong test geometry can't be
    // mistaken for a wrong configuration.
    const Vec3 centre = downward.tcpToWcp(Pose(Pos(wrist.translation), Orient(wrist.rotation)));
    EXPECT_NEAR(std::atan2(centre.y, centre.x) / degToRad, 170, 1e-9);
}
