// Inverse and forward kinematics of one six-axis arm, side by side with
// orocos-KDL's recursive forward solver and its joint-limited Newton-Raphson
// inverse solver on the same chain. Besides the mean time per call that the
// benchmark library reports, each benchmark adds the 99th percentile of
// single calls (p99_us) and the worst residual of its answers (mm, rad).

#include "motion/GeometricIK.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/MotionController.h"
#include "motion/NumericalIK.h"
#include "common/AtomicFile.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "rob/Move.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "simulation/Simulation.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include "AnswerCheck.h"

#include <benchmark/benchmark.h>

#ifdef KORVELLE_WITH_KDL
#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/chainiksolverpos_nr_jl.hpp>
#include <kdl/chainiksolvervel_pinv.hpp>
#include <kdl/path_roundedcomposite.hpp>
#include <kdl/rotational_interpolation_sa.hpp>
#include <kdl/trajectory_segment.hpp>
#include <kdl/velocityprofile_trap.hpp>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vtl::rob;

namespace {

constexpr double pi = 3.141592653589793;
constexpr double degToRad = pi / 180;
// Entry i of lower, upper, points and axes belongs to joint i + 1, so the four tables have to keep
// the same order. Limits are in degrees, points in mm in the base frame with the arm at zero.
const std::array<double, 6> lower{-180, -90, -180, -180, -120, -180};
const std::array<double, 6> upper{180, 150, 75, 180, 120, 180};
// A point on each joint axis at zero. The last three coincide at (800, 0, 1250), so axes 4, 5 and
// 6 meet in one point there and form the spherical wrist.
const std::array<Pos, 6> points{Pos(0, 0, 0), Pos(150, 0, 450), Pos(150, 0, 1050),
                                Pos(800, 0, 1250), Pos(800, 0, 1250), Pos(800, 0, 1250)};
const std::array<Dir, 6> axes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};

// The spherical-wrist arm, or with joint 6 and the flange moved up by wristOffset.
RobotConfig arm(double wristOffset)
{
    RobotConfig model;
    for (unsigned i = 0; i < 6; ++i) {
        Pos p = points[i];
        if (i == 5)
            p.z += wristOffset;
        model.jointPoints[i] = p;
        model.jointAxes[i] = axes[i];
        // Built from the shifted p, not from points[i], so that the wrist offset reaches the screw
        // of joint 6 as well as its joint point.
        model.setScrewAxis(i, ScrewAxis(axes[i].x, axes[i].y, axes[i].z, p.x, p.y, p.z));
        model.lowerLimits[i] = lower[i];
        model.upperLimits[i] = upper[i];
    }
    // The flange sits 100 mm beyond the wrist centre (900 against 800) and is turned 90 degrees
    // about y, so its z axis points along base x. It rises by the same offset as joint 6. The
    // derived values are computed below, once points, axes, limits and this pose are filled in.
    model.zeroTcpPose = Transform(Rotation(pi / 2, Dir(0, 1, 0)), Vec3(900, 0, 1250 + wristOffset));
    model.computeScrewAxisInTcp();
    model.computeElbowAngle();
    model.initSphericalWrist();
    return model;
}

// One test problem. The pose is computed from the joints by forward kinematics, so at least one
// solution is known to exist within the limits. Joint values are in degrees.
struct Case {
    RobJoint joints;
    // 10 degrees off every joint: where a tracking controller would start.
    RobJoint seed;
    Pose pose;
};

Pose toPose(const Transform& t)
{
    return Pose(Pos(t.translation), Orient(t.rotation));
}

std::vector<Case> cases(const RobotConfig& model)
{
    // A fixed seed, so repeated runs of one build work on the same thousand cases and their times
    // can be compared.
    std::mt19937_64 random(20261217);
    std::vector<Case> all;
    for (int n = 0; n < 1000; ++n) {
        std::array<double, 6> q{}, s{};
        for (int i = 0; i < 6; ++i) {
            // The margin of 15 degrees keeps the seed, 10 degrees higher, inside the limits too.
            // Joint 3 has limits -180 and 75: q is drawn from -165 to 60, and its seed ends at 70
            // at most.
            q[i] = std::uniform_real_distribution<double>(lower[i] + 15, upper[i] - 15)(random);
            s[i] = q[i] + 10;
        }
        const RobJoint joints(q[0], q[1], q[2], q[3], q[4], q[5]);
        all.push_back({joints, RobJoint(s[0], s[1], s[2], s[3], s[4], s[5]),
                       toPose(model.getWristPoseInBase(joints))});
    }
    return all;
}

// These four are initialised from top to bottom before main runs: the cases need the arms, and the
// arms need the tables above. Keep this order when moving them.
RobotConfig sphericalArm = arm(0);
// Joint 6 lies 50 mm above the point where axes 4 and 5 meet, so this arm has no common wrist
// centre. It is used where the solver does not depend on one.
RobotConfig offsetArm = arm(50);
const std::vector<Case> sphericalCases = cases(sphericalArm);
const std::vector<Case> offsetCases = cases(offsetArm);

// Position error in mm, orientation error in rad. The zeros are the starting values for the maxima
// taken below.
struct Residual {
    double position{0};
    double orientation{0};
};

Residual residual(const Pose& reached, const Pose& target)
{
    // The rotation left between the two orientations, as an angle from 0 to pi. A quaternion and
    // its negative are the same rotation, so |w| is taken: w = -1 with x, y, z zero gives 0, not a
    // full turn. atan2 also keeps small angles exact, where an arc cosine of w one rounding step
    // below 1 would already give about 3e-8 rad, more than the forward tolerance.
    const Rotation r = reached.orient.toRotation().inverse() * target.orient.toRotation();
    return {reached.pos.distance(target.pos), 2 * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w))};
}

// Every side reaches the poses asked for: a forward solution is the pose
// itself to rounding, an inverse one to its solver's stopping tolerance (KDL
// stops at a twist of 1e-6 in mm and rad together, ours below 1e-6). A side
// that misses a pose by more fails its case: its time would be for another
// answer. Poses a solver gives up on count in "solved", not here.
struct Tolerance {
    // In mm.
    double position;
    // In rad.
    double orientation;
};
constexpr Tolerance forwardTolerance{1e-9, 1e-9};
// Ten times the 1e-6 at which the solvers stop, which leaves room for rounding in the check
// itself.
constexpr Tolerance inverseTolerance{1e-5, 1e-5};

// Times every case once more, one call at a time, outside the measured loop.
template <typename Call>
void addStatistics(benchmark::State& state, const std::vector<Case>& all, const Tolerance& tolerance, Call call)
{
    using Clock = std::chrono::steady_clock;
    // Single call times are collected here because the benchmark library's loop gives a mean, from
    // which no percentile can be taken.
    std::vector<double> micros;
    micros.reserve(all.size());
    Residual worst;
    int solved = 0;
    for (const Case& c : all) {
        const auto start = Clock::now();
        const auto result = call(c);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // A case the solver gave up on keeps its time in the percentile but adds nothing to the
        // worst residual, as there is no answer to measure.
        if (result.solved) {
            ++solved;
            worst.position = std::max(worst.position, result.residual.position);
            worst.orientation = std::max(worst.orientation, result.residual.orientation);
        }
    }
    std::sort(micros.begin(), micros.end());
    // The multiplication comes first because 99 / 100 is 0 in integers. With 1000 cases this is
    // index 990, the 991st smallest time, with nine samples after it. The list of cases must not
    // be empty.
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["solved"] = static_cast<double>(solved) / static_cast<double>(all.size());
    // The orientation is compared only once the position check has returned true.
    if (benchcheck::WithinTolerance(state, "max_res_mm", worst.position, tolerance.position, "the poses reached (mm)"))
        benchcheck::WithinTolerance(state, "max_res_rad", worst.orientation, tolerance.orientation,
                                    "the orientations reached (rad)");
}

// What addStatistics needs from one call. The residual has a meaning only when solved is true;
// otherwise it stays zero and is not read.
struct Outcome {
    bool solved;
    Residual residual;
};

// The worst residual over all solutions of one pose.
Outcome check(const RobotConfig& model, const TargetConfiguration& solutions, const Pose& pose)
{
    // An empty set of solutions counts as unsolved. For the others the two maxima are taken
    // separately, so the position and the orientation reported may come from different solutions.
    Outcome outcome{!solutions.hasNoSolution(), {}};
    for (const RobJoint& q : solutions.joints) {
        const Residual r = residual(toPose(model.getWristPoseInBase(q)), pose);
        outcome.residual.position = std::max(outcome.residual.position, r.position);
        outcome.residual.orientation = std::max(outcome.residual.orientation, r.orientation);
    }
    return outcome;
}

void ForwardKinematics(benchmark::State& state)
{
    // Walks through the cases and wraps at the end, so the mean covers varied joint positions
    // however many iterations the library chooses.
    std::size_t i = 0;
    for (auto _ : state) {
        const Transform t = sphericalArm.getWristPoseInBase(sphericalCases[i].joints);
        benchmark::DoNotOptimize(t);
        i = (i + 1) % sphericalCases.size();
    }
    // The reference poses come from this same function in cases(), so no more than rounding is
    // expected here. KdlForwardKinematics below measures a second implementation against the same
    // poses.
    addStatistics(state, sphericalCases, forwardTolerance, [](const Case& c) {
        return Outcome{true, residual(toPose(sphericalArm.getWristPoseInBase(c.joints)), c.pose)};
    });
}
BENCHMARK(ForwardKinematics);

void GeometricAllBranches(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The solver is built inside the loop, so its construction is part of the measured time,
        // as it is in NumericalPerSeed.
        vtl::motion::GeometricIK solver(sphericalArm, false);
        solver.computeTargetConfigurations(sphericalCases[i].pose);
        benchmark::DoNotOptimize(solver.targetConfigurations);
        i = (i + 1) % sphericalCases.size();
    }
    // Branches whose wrist centre is out of reach are stored stretched and
    // miss the pose by design: the residual is that of the original's branch.
    addStatistics(state, sphericalCases, inverseTolerance, [](const Case& c) {
        vtl::motion::GeometricIK solver(sphericalArm, false);
        solver.computeTargetConfigurations(c.pose);
        TargetConfiguration nearest;
        // Larger than any difference between joint angles in degrees, so the first branch is
        // accepted. With no branch at all nearest stays empty, and check() then has no solution to
        // measure.
        double best = 1e9;
        for (std::size_t k = 0; k < solver.targetConfigurations.joints.size(); ++k) {
            // The distance of a branch is its largest single joint difference from the joints the
            // pose was made from. A branch off by 0.1 degrees in one joint scores 0.1, while one
            // with joint 4 turned half round scores about 180 and loses. getJointValue counts
            // joints from 1.
            const RobJoint& q = solver.targetConfigurations.joints[k];
            double distance = 0;
            for (unsigned j = 1; j <= 6; ++j)
                distance = std::max(distance, std::abs(q.getJointValue(j) - c.joints.getJointValue(j)));
            if (distance < best) {
                best = distance;
                // Starts again from an empty set, so that check() measures the closest branch
                // alone and not the ones it replaced.
                nearest = TargetConfiguration();
                nearest.add(q, solver.targetConfigurations.confs[k]);
            }
        }
        return check(sphericalArm, nearest, c.pose);
    });
}
BENCHMARK(GeometricAllBranches);

// One damped least-squares run from the seed, on the arm with the offset wrist.
void NumericalPerSeed(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The seed is a constructor argument, so each case needs its own solver. The solver is
        // given one starting point, 10 degrees off in each joint, and may give up; such cases
        // lower "solved".
        vtl::motion::NumericalIK solver(offsetArm, offsetCases[i].seed);
        solver.computeTargetConfigurations(offsetCases[i].pose);
        benchmark::DoNotOptimize(solver.targetConfigurations);
        i = (i + 1) % offsetCases.size();
    }
    addStatistics(state, offsetCases, inverseTolerance, [](const Case& c) {
        vtl::motion::NumericalIK solver(offsetArm, c.seed);
        solver.computeTargetConfigurations(c.pose);
        return check(offsetArm, solver.targetConfigurations, c.pose);
    });
}
BENCHMARK(NumericalPerSeed);

#ifdef KORVELLE_WITH_KDL

// The same arm as a KDL chain: every segment frame parallel to the base, so
// each joint axis is the base-frame axis at zero.
KDL::Chain kdlChain(double wristOffset)
{
    // Each segment turns about its joint at the segment's origin and then shifts to the next joint
    // point. Without an offset the shifts are (150, 0, 450), (0, 0, 600), (650, 0, 200), twice
    // zero, and (100, 0, 0) to the flange.
    KDL::Chain chain;
    for (unsigned i = 0; i < 6; ++i) {
        Pos here = points[i];
        Pos next = i < 5 ? points[i + 1] : Pos(900, 0, 1250 + wristOffset);
        if (i == 5)
            here.z += wristOffset;
        // The offset goes into the segment after joint 5, which becomes (0, 0, 50). The last
        // segment stays (100, 0, 0), because joint 6 and the flange rise together.
        if (i == 4)
            next.z += wristOffset;
        // Only the last segment turns, giving the flange the orientation of zeroTcpPose in arm().
        // A turn in an earlier segment would tilt the joint axes after it.
        const KDL::Rotation turn = i < 5 ? KDL::Rotation::Identity() : KDL::Rotation::RotY(pi / 2);
        chain.addSegment(KDL::Segment(
            KDL::Joint(KDL::Vector(0, 0, 0), KDL::Vector(axes[i].x, axes[i].y, axes[i].z), KDL::Joint::RotAxis),
            KDL::Frame(turn, KDL::Vector(next.x - here.x, next.y - here.y, next.z - here.z))));
    }
    return chain;
}

// KDL works in radians and counts joints from 0, while RobJoint holds degrees and getJointValue
// counts from 1.
KDL::JntArray radians(const RobJoint& q)
{
    KDL::JntArray a(6);
    for (unsigned i = 0; i < 6; ++i)
        a(i) = q.getJointValue(i + 1) * degToRad;
    return a;
}

KDL::Frame kdlFrame(const Pose& pose)
{
    const auto& o = pose.orient;
    // KDL takes the scalar part of a quaternion last, Orient holds it first in q1; fromKdl
    // reverses the same change.
    return KDL::Frame(KDL::Rotation::Quaternion(o.q2, o.q3, o.q4, o.q1), KDL::Vector(pose.pos.x, pose.pos.y, pose.pos.z));
}

Pose fromKdl(const KDL::Frame& f)
{
    double x, y, z, w;
    f.M.GetQuaternion(x, y, z, w);
    return Pose(Pos(f.p.x(), f.p.y(), f.p.z()), Orient(w, x, y, z));
}

// Members are built in the order they are declared, so chain has to stay ahead of fk and velocity,
// which are made from it. The inverse solver keeps references to fk and velocity: leave the object
// where it was built, and leave ik last so that it is destroyed first.
struct KdlSolvers {
    explicit KdlSolvers(double wristOffset)
        : chain(kdlChain(wristOffset))
        , fk(chain)
        , velocity(chain)
        , low(6)
        , high(6)
    {
        for (unsigned i = 0; i < 6; ++i) {
            low(i) = lower[i] * degToRad;
            high(i) = upper[i] * degToRad;
        }
        // Made in the body rather than in the initialiser list because it is given the limits,
        // which the loop above has just filled. It may take 100 iterations and stops at 1e-6.
        ik = std::make_unique<KDL::ChainIkSolverPos_NR_JL>(chain, low, high, fk, velocity, 100, 1e-6);
    }

    Outcome solve(const Case& c)
    {
        KDL::JntArray result(6);
        const int status = ik->CartToJnt(radians(c.seed), kdlFrame(c.pose), result);
        // KDL reports failure with a negative status. The case then counts as unsolved, and the
        // joints in result are not used.
        if (status < 0)
            return {false, {}};
        KDL::Frame reached;
        fk.JntToCart(result, reached);
        return {true, residual(fromKdl(reached), c.pose)};
    }

    KDL::Chain chain;
    KDL::ChainFkSolverPos_recursive fk;
    KDL::ChainIkSolverVel_pinv velocity;
    KDL::JntArray low;
    KDL::JntArray high;
    std::unique_ptr<KDL::ChainIkSolverPos_NR_JL> ik;
};

void KdlForwardKinematics(benchmark::State& state)
{
    KdlSolvers kdl(0);
    // Converted ahead of the loop, so the measured time holds the solver and not the change from
    // degrees to radians.
    std::vector<KDL::JntArray> joints;
    for (const Case& c : sphericalCases)
        joints.push_back(radians(c.joints));
    std::size_t i = 0;
    KDL::Frame frame;
    for (auto _ : state) {
        kdl.fk.JntToCart(joints[i], frame);
        benchmark::DoNotOptimize(frame);
        i = (i + 1) % joints.size();
    }
    // The poses come from our own arm model, so this also compares the two descriptions of the
    // arm: a wrong segment in kdlChain would show as a residual far above 1e-9 mm.
    addStatistics(state, sphericalCases, forwardTolerance, [&](const Case& c) {
        KDL::Frame f;
        kdl.fk.JntToCart(radians(c.joints), f);
        return Outcome{true, residual(fromKdl(f), c.pose)};
    });
}
BENCHMARK(KdlForwardKinematics);

void kdlInverse(benchmark::State& state, double wristOffset, const std::vector<Case>& all)
{
    // The offset must be the one the cases were made with, 0 for sphericalCases and 50 for
    // offsetCases; otherwise the chain would be asked for poses of a different arm.
    KdlSolvers kdl(wristOffset);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kdl.solve(all[i]));
        i = (i + 1) % all.size();
    }
    addStatistics(state, all, inverseTolerance, [&](const Case& c) { return kdl.solve(c); });
}

void KdlNewtonRaphsonJointLimited(benchmark::State& state)
{
    kdlInverse(state, 0, sphericalCases);
}
BENCHMARK(KdlNewtonRaphsonJointLimited);

void KdlNewtonRaphsonJointLimitedOffsetWrist(benchmark::State& state)
{
    kdlInverse(state, 50, offsetCases);
}
BENCHMARK(KdlNewtonRaphsonJointLimitedOffsetWrist);

#endif


// ---------------------------------------------------------------------------
// Path planning and commanding through a motion controller of the spherical
// arm, standing in a station with its kinematic world and unit group.

// A station with the arm at a turned task frame and a controller over it.
class ControllerCell {
public:
    ControllerCell()
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, and pattern then
        // holds the name of the new folder.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "motion-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        vtl::station::Create(std::filesystem::path(pattern) / "Bench.x");
        // The controller XML below names this id in use_mechanism, so the two have to change
        // together. armXml numbers its parts from it up to id + 40, clear of the controller's ids
        // from 70100.
        const unsigned id = 70000;
        auto manipulator = stationChild(armXml(id), "manipulator");
        auto* robot = vtl::layout::Manipulator::Create(vtl::GetStationElem()->append(manipulator));
        vtl::physics::CreateMechanism(robot);
        // Read after the mechanism has been created in the physics world, and handed to Load below
        // as the controller's task frame.
        const Pose taskFrame = vtl::physics::GetWorldPose(id);
        std::string joints;
        for (unsigned i = 1; i <= 6; ++i)
            joints += "<joint><order>" + std::to_string(i) + "</order><index>" + std::to_string(i) +
                      "</index><type>revolute</type><soft_upper>" + std::to_string(upper[i - 1]) +
                      "</soft_upper><soft_lower>" + std::to_string(lower[i - 1]) + "</soft_lower></joint>";
        const auto controllerElement = stationChild(
            "<controller id=\"70100\"><name>Bench</name><mechanical_unit id=\"70101\"><name>ROB_1</name><type>Robot"
            "</type><use_mechanism>70000</use_mechanism>" + joints + "<activated>true</activated></mechanical_unit>"
            "<mechanical_unit_group id=\"70102\"><name>G</name><robot_unit>70101</robot_unit>"
            "</mechanical_unit_group></controller>",
            "controller");
        vtl::motion::Load(70100, taskFrame, controllerElement);
        // The controller plug-in's settings, handed over as the plug-in does.
        vtl::motion::InitSettings({0.5, 5.0, 1.0, 0.5});
        // The controller is made after the settings and the unit group are loaded; the ids 70100
        // and 70102 are those in the XML above.
        controller = std::make_unique<vtl::motion::MotionController>(nullptr);
        controller->addMechanicalUnitGroup(vtl::motion::GetMechanicalUnitGroup(70100, 70102));
        place(home);
    }

    void place(const RobJoint& q)
    {
        // Setting the joints also leaves work for the simulation, so drain() waits for it before a
        // benchmark starts measuring.
        controller->setRobJoint(q);
        drain();
    }

    static void drain()
    {
        // Adds a job that does nothing but signal, then waits for the signal. This relies on jobs
        // running in the order they were added. The promise is captured by reference, which holds
        // because the function does not return before it is set.
        std::promise<void> done;
        vtl::simulation::Simulation::inst()->addJob([&done] { done.set_value(); });
        done.get_future().wait();
    }

    // In degrees. Joint 5 stays well away from 0, where axes 4 and 6 would line up; pathJoints
    // moves it between 44 and 56.
    static inline const RobJoint home{20, 15, -10, 40, 50, 40};
    std::unique_ptr<vtl::motion::MotionController> controller;

private:
    static std::shared_ptr<sdf::Element> stationChild(const std::string& xml, const std::string& tag)
    {
        // The fragment is wrapped in a whole document for the parser. The element is then detached
        // so that it can go under another parent, and the returned pointer keeps it alive after
        // the document is gone.
        const auto document =
            sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + xml + "</station></sdf>");
        auto element = document->Root()->get("station")->get(tag);
        element->removeFromParent();
        return element;
    }

    // The spherical arm above, links at the origin, turned 30 degrees about z.
    static std::string armXml(unsigned id)
    {
        // The quaternion is written scalar first: cos 15° and sin 15° about z make the turn of 30
        // degrees.
        std::string xml = "<manipulator id=\"" + std::to_string(id) + "\"><name>Arm</name><pose>1000 -500 200 "
                          "0.96592582628906831 0 0 0.25881904510252074</pose>"
                          "<kinematic_configuration>RRRRRR</kinematic_configuration>";
        for (unsigned i = 0; i <= 6; ++i)
            xml += "<link id=\"" + std::to_string(id + 1 + i) + "\"><name>L" + std::to_string(i) +
                   "</name><pose>0 0 0 1 0 0 0</pose></link>";
        // Joint i joins link i to link i + 1, hence seven links for six joints. With id 70000, J1
        // is 70020 and joins links 70001 and 70002.
        for (unsigned i = 0; i < 6; ++i)
            xml += "<joint id=\"" + std::to_string(id + 20 + i) + "\"><name>J" + std::to_string(i + 1) + "</name><index>" +
                   std::to_string(i + 1) + "</index><parent>" + std::to_string(id + 1 + i) + "</parent><child>" +
                   std::to_string(id + 2 + i) + "</child><type>revolute</type><pose>" + std::to_string(points[i].x) +
                   " 0 " + std::to_string(points[i].z) + " 1 0 0 0</pose><axis><xyz>" + std::to_string(axes[i].x) +
                   " " + std::to_string(axes[i].y) + " " + std::to_string(axes[i].z) + "</xyz><limit><lower>" +
                   std::to_string(lower[i]) + "</lower><upper>" + std::to_string(upper[i]) +
                   "</upper></limit></axis></joint>";
        // The same flange pose as zeroTcpPose of the arm without offset. They must agree, because
        // the path targets are computed with sphericalArm and then solved by this station's arm.
        xml += "<wrist id=\"" + std::to_string(id + 40) + "\"><name>Wrist</name><parent>" + std::to_string(id + 7) +
               "</parent><pose>900 0 1250 0.7071067811865476 0 0.7071067811865476 0</pose></wrist>";
        return xml + "</manipulator>";
    }
};

ControllerCell& controllerCell()
{
    // Built at the first call, so a run filtered to the kinematics benchmarks makes no station.
    // Later benchmarks share it, which is why each one places the arm before it measures.
    static ControllerCell instance;
    return instance;
}

constexpr std::size_t PathLength = 1000;

// The joints of path point k: a smooth closed loop around the cell's home.
RobJoint pathJoints(std::size_t k)
{
    // One round takes 50 points, so the 1000 moves go round 20 times and end where they began. At
    // k = 0 the joints are 20, 15, -4, 40, 56 and 45.
    const double a = 2 * pi * static_cast<double>(k) / 50;
    const RobJoint& h = ControllerCell::home;
    return RobJoint(h.j1 + 12 * std::sin(a), h.j2 + 8 * std::sin(2 * a), h.j3 + 6 * std::cos(a), h.j4 + 5 * std::sin(a),
                    h.j5 + 6 * std::cos(2 * a), h.j6 + 5 * std::cos(a));
}

RobTarget pathTarget(std::size_t k)
{
    RobTarget t(toPose(sphericalArm.getWristPoseInBase(pathJoints(k))));
    // Taken from the same joints as the pose, so the target asks for the arm configuration the
    // loop runs in and not for another branch reaching the same pose.
    t.confData = ConfData::FromRobJoint(pathJoints(k), sphericalArm);
    return t;
}

// Linear, joint, linear and circular moves in turn, z10, through the loop.
std::vector<vtl::rob::Move*> mixedPath(bool linesOnly)
{
    std::vector<vtl::rob::Move*> moves;
    // Starts at 1 because point 0 is where the benchmarks place the arm. The moves are created
    // with new and not deleted here; the callers hand the pointers to the controller.
    for (std::size_t k = 1; k <= PathLength; ++k) {
        vtl::rob::Move* move = nullptr;
        const int kind = linesOnly ? 0 : static_cast<int>(k % 4);
        if (kind == 1) {
            move = new vtl::rob::MoveJ;
        } else if (kind == 3) {
            auto* arc = new vtl::rob::MoveC;
            const Pos from = pathTarget(k - 1).pos;
            const Pos to = pathTarget(k).pos;
            arc->circlePoint = pathTarget(k);
            // The middle of the chord, pushed sideways in the horizontal plane by 0.3 of its
            // length. For a chord of 100 mm along x that is 30 mm towards -y, an arc of radius
            // about 57 mm. The cross product needs a chord that is neither zero nor vertical. The
            // orientation stays that of the target.
            arc->circlePoint.pos =
                (from + to) * 0.5 + (to - from).cross(Vec3(0, 0, 1)).normalized() * (0.3 * from.distance(to));
            move = arc;
        } else {
            move = new vtl::rob::MoveL;
        }
        move->target = pathTarget(k);
        move->instructionId = static_cast<std::uint32_t>(k);
        move->speed = vtl::rob::SpeedData(500, 200, 500, 200);
        move->zone = vtl::rob::ZoneData::z10;
        moves.push_back(move);
    }
    return moves;
}

// Planning time per move, and planned motion time over planning time, of
// all runs: the measured seconds and the planned seconds they produced.
void reportPlanning(benchmark::State& state, double seconds, double planned)
{
    // Both arguments are sums over the iterations, so the first figure is divided by their number
    // and the second is not. With 0.04 s over 2 iterations this gives 20 us per move, and 100 s of
    // planned motion gives a factor of 2500.
    state.counters["us_per_move"] = seconds / static_cast<double>(state.iterations()) / PathLength * 1e6;
    state.counters["real_time_factor"] = planned / seconds;
}

// planMoves of 1000 mixed zone moves: the path editor's whole-path planning.
void PlanMovesMixedZonePath(benchmark::State& state)
{
    auto& controller = *controllerCell().controller;
    controllerCell().place(pathJoints(0));
    double planned = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Making the moves is kept out of the benchmark's time, and it also lies outside the
        // stopwatch that feeds us_per_move.
        state.PauseTiming();
        auto moves = mixedPath(false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = controller.planMoves(std::move(moves));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("the path could not be planned");
            return;
        }
        // Adding up the planned durations is not planning, so the clock is paused again. The
        // durations are in nanoseconds.
        state.PauseTiming();
        for (const auto duration : controller.getPlannedTime())
            planned += static_cast<double>(duration) * 1e-9;
        state.ResumeTiming();
    }
    reportPlanning(state, seconds, planned);
    state.SetLabel("goal: at most 20 us per move");
}
BENCHMARK(PlanMovesMixedZonePath)->Unit(benchmark::kMillisecond)->UseRealTime();

// Program moves with their corners, as a running program hands them over:
// 1000 z10 MoveL through the same loop, planned into a paused runner.
void ProgramLinearMovesWithCorners(benchmark::State& state)
{
    auto& controller = *controllerCell().controller;
    controllerCell().place(pathJoints(0));
    double planned = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The runner is paused before the first move arrives, so the moves stay in the queue to be
        // counted below instead of being run.
        controller.resetMotion(vtl::MotionMode::Program);
        controller.pauseMotion();
        auto moves = mixedPath(true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (auto* move : moves)
            controller.addMovel(static_cast<vtl::rob::MoveL*>(move));
        // Inside the measured time, so that planning still under way when the last addMovel
        // returns is counted too.
        controller.waitIdle();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        int errors = 0;
        // The queue is read before resetMotion below. Segments that are neither errors nor
        // instructions add nothing to the planned time.
        controller.getRunner().visitQueue([&](const vtl::motion::Segment& s) {
            if (s.isError())
                ++errors;
            else if (s.isInstruction())
                planned += static_cast<double>(static_cast<const vtl::motion::InstructionSegment&>(s).duration) * 1e-9;
        });
        if (errors) {
            state.SkipWithError("a move could not be planned");
            return;
        }
        controller.resetMotion(vtl::MotionMode::Program);
        state.ResumeTiming();
    }
    reportPlanning(state, seconds, planned);
}
BENCHMARK(ProgramLinearMovesWithCorners)->Unit(benchmark::kMillisecond)->UseRealTime();

// One runner tick's command: the wrist pose solved, checked and posted.
void MoveToPosePerTick(benchmark::State& state)
{
    auto& controller = *controllerCell().controller;
    controllerCell().place(ControllerCell::home);
    const Pose start = toPose(sphericalArm.getWristPoseInBase(ControllerCell::home));
    // k runs from 0 to 399 and s follows it up and down: 0 at k = 0, 100 at k = 200, 0.5 at k =
    // 399, then 0 again. Each command is therefore 0.5 mm from the one before, also at the turn
    // and at the wrap. The shift is along the y axis of the start pose.
    std::size_t k = 0;
    for (auto _ : state) {
        // Back and forth along 100 mm in 0.5 mm steps.
        const double s = static_cast<double>(k < 200 ? k : 400 - k) * 0.5;
        k = (k + 1) % 400;
        controller.moveToPose(start * Pose(Pos(0, s, 0)), vtl::rob::ExtJoint(), 0, true);
    }
    // Waits for the commands still posted to the simulation, so that they do not run into the
    // benchmark that follows.
    ControllerCell::drain();
    state.SetLabel("goal: at most 50 us per tick");
}
BENCHMARK(MoveToPosePerTick)->UseRealTime();

#ifdef KORVELLE_WITH_KDL

// The peer: the same 1000 linear corners as one rounded composite path with
// a trapezoidal velocity profile (radius 10 mm, the same TCP speed).
void KdlRoundedCompositeTrapezoid(benchmark::State& state)
{
    std::vector<KDL::Frame> frames;
    // Includes point 0, since the path has no arm position to start from: 1001 frames make 1000
    // lines.
    for (std::size_t k = 0; k <= PathLength; ++k)
        frames.push_back(kdlFrame(pathTarget(k).getPose()));
    double planned = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // No delete is needed: the path owns its rotational interpolation, and the trajectory
        // below takes over both path and profile and frees them at the end of each iteration.
        auto* path = new KDL::Path_RoundedComposite(10, 100, new KDL::RotationalInterpolation_SingleAxis());
        for (const auto& frame : frames)
            path->Add(frame);
        // Closes the path with its last piece, so it has to come before PathLength() is asked for.
        path->Finish();
        // At most 500 mm/s and 5000 mm/s², so full speed is reached after 0.1 s and 25 mm. One
        // profile spans the whole path, which speeds up once and brakes once.
        auto* profile = new KDL::VelocityProfile_Trap(500, 5000);
        profile->SetProfile(0, path->PathLength());
        KDL::Trajectory_Segment trajectory(path, profile);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Already in seconds, unlike the controller's durations.
        planned += trajectory.Duration();
    }
    reportPlanning(state, seconds, planned);
}
BENCHMARK(KdlRoundedCompositeTrapezoid)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace
