// The task-data plug-in's robot configuration calculation over 1,000 targets
// on 1 and 4 threads, its inverse kinematics per target beside orocos-KDL's
// Levenberg-Marquardt solver from 8 seeds on the same poses, and 5,000
// reachability reports into the operation tree beside a Qt item model.
#include "AnswerCheck.h"
#include "SixAxisArm.h"

#include "plugins/taskdata/model/ConfDataCalculator.h"
#include "plugins/taskdata/model/OperationTreeModel.h"

#include "task/PathTestSupport.h"
#include "task/TaskTestSupport.h"

#include "broker/SignalBroker.h"
#include "motion/GeometricIK.h"
#include "rob/ConfData.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/TargetConfigurationA.h"
#include "rob/Transform.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <benchmark/benchmark.h>

#ifdef KORVELLE_WITH_KDL
#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/chainiksolverpos_lma.hpp>
#include <kdl/frames.hpp>
#include <kdl/jntarray.hpp>
#endif

#include <QStandardItemModel>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

using vtl::rob::Dir;
using vtl::rob::Pos;
using Pose = vtl::rob::PoseTemplate<double>;

constexpr int kTargets = 1000;
constexpr int kReports = 5000;
constexpr double kRad = std::numbers::pi / 180;

// A six-axis arm with a spherical wrist: shoulder 200 out and 500 up, upper
// arm 700, forearm 800 with a 200 drop, flange 100 past the wrist.
const std::array<Pos, 6> kPoints{Pos(0, 0, 0),     Pos(200, 0, 500),  Pos(200, 0, 1200),
                                 Pos(1000, 0, 1400), Pos(1000, 0, 1400), Pos(1000, 0, 1400)};
const std::array<Dir, 6> kAxes{Dir(0, 0, 1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};
const Pos kFlange(1100, 0, 1400);

vtl::rob::RobotConfig makeArm()
{
    return SixAxisArm(kPoints, kFlange, {-270, -100, -200, -270, -270, -270}, {270, 150, 80, 270, 270, 270});
}

vtl::rob::RobotConfig& arm()
{
    static vtl::rob::RobotConfig model = makeArm();
    return model;
}

// Path point k of a smooth closed loop of joint values.
vtl::rob::RobJoint pathJoints(int k)
{
    const double t = 2 * std::numbers::pi * k / kTargets;
    return {25 + 40 * std::sin(t), 20 + 15 * std::sin(2 * t), -15 + 20 * std::cos(t), 30 * std::sin(3 * t),
            50 + 20 * std::cos(2 * t), 60 * std::cos(t)};
}

Pose flangePose(const vtl::rob::RobJoint& joints)
{
    const vtl::rob::Transform flange = arm().getWristPoseInBase(joints);
    return Pose(Pos(flange.translation), vtl::rob::OrientTemplate<double>(flange.rotation));
}

// Every branch of the arm, with the whole turns of axes 1, 4 and 6.
vtl::rob::TargetConfigurationA solve(const Pose& pose, bool multiTurn)
{
    vtl::motion::GeometricIK solver(arm(), multiTurn);
    solver.computeTargetConfigurations(pose);
    return solver.targetConfigurations.toTargetConfigurationA(vtl::rob::RRRRRR);
}

// The task's controller: the motion library's closed-form solver on the arm,
// a fresh solver per call as the real controller builds one.
class IkController : public tasktest::FakeController {
public:
    using FakeController::FakeController;
    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget& target,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool multiTurn) override
    {
        return solve(target.getPose(), multiTurn);
    }
    bool isConfSingular(unsigned, const vtl::rob::RobJointA& joints, const vtl::rob::RobTarget&,
                        const vtl::rob::WObjData&, const vtl::rob::ToolData&) const override
    {
        return std::abs(joints.j5) < 1e-3;
    }
};

// A task whose path holds a MoveL to each of n targets along the loop.
struct Cell {
    explicit Cell(int n)
    {
        vtl::task::Init();
        controller = s.addObject(new IkController(sdf::SdfManager::GenerateNextId()));
        s.controllerId = controller->getId();
        task = s.buildTask();
        path = vtl::task::Path::Build(task, next(), 0);
        const unsigned speed = task->getSpeedId("v100");
        const unsigned zone = tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId();
        for (int k = 0; k < n; ++k) {
            const vtl::rob::RobJoint joints = pathJoints(k * kTargets / n);
            vtl::rob::RobTarget value(flangePose(joints));
            value.confData = vtl::rob::ConfData::FromRobJoint(joints, arm());
            const unsigned target =
                vtl::task::RobTargetDataItem::Build(task, next(), value, "T" + std::to_string(k))->getId();
            tasktest::ArgList args{{"topoint", target}, {"speed", speed}, {"zone", zone},
                                   {"tool", task->getTool0()->getId()}, {"wobj", task->getWobj0()->getId()}};
            auto element = tasktest::detached(tasktest::appendInstruction(path->getElement(), next(), "MoveL", args));
            auto* move = dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(unsigned(k), element));
            targets.push_back(move->getTargetItem());
        }
        refCfx = vtl::rob::ConfData::FromRobJoint(pathJoints(0), arm()).cfx;
    }
    static unsigned next() { return sdf::SdfManager::GenerateNextId(); }

    tasktest::Station s;
    IkController* controller = nullptr;
    vtl::task::Task* task = nullptr;
    vtl::task::Path* path = nullptr;
    std::vector<vtl::task::DataItem*> targets;
    int refCfx = 0;
};

Cell& cell()
{
    static auto* instance = new Cell(kTargets);
    return *instance;
}

// The whole calculation: inverse kinematics of every target on `threads`
// threads, then the path search from each usable first solution.
void ConfDataCalculate(benchmark::State& state)
{
    Cell& c = cell();
    plugin::taskdata::ConfDataCalculator calculator;
    calculator.setTask(c.task->getId());
    calculator.setNominalConversion([](vtl::rob::RobJointA&) {});
    calculator.setThreadCount(int(state.range(0)));
    for (auto _ : state)
        calculator.calculate(c.refCfx, c.targets);
    std::size_t complete = 0;
    for (const auto& [key, results] : calculator.getFeasibleConfsMap())
        complete += plugin::taskdata::ConfDataCalculator::isComplete(results) && results.size() == c.targets.size();
    state.counters["complete_paths"] = double(complete);
    state.counters["targets"] = double(c.targets.size());
}
BENCHMARK(ConfDataCalculate)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// How far the arm at `joints` misses `pose`: mm and radians.
std::pair<double, double> missed(const vtl::rob::RobJoint& joints, const Pose& pose)
{
    const Pose reached = flangePose(joints);
    const auto r = reached.orient.toRotation().inverse() * pose.orient.toRotation();
    return {reached.pos.distance(pose.pos), 2 * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w))};
}

// Both sides reach the pose asked for: ours with its branch through the
// joints the pose came from, exactly (closed form, to rounding); KDL with
// every seed it reports converged, to its stopping tolerance (1e-6 m and
// rad, below). Missing by more fails the case.
void CheckReached(benchmark::State& state, double worstMm, double worstRad, double toleranceMm, double toleranceRad)
{
    if (benchcheck::WithinTolerance(state, "max_res_mm", worstMm, toleranceMm, "the poses reached (mm)"))
        benchcheck::WithinTolerance(state, "max_res_rad", worstRad, toleranceRad, "the orientations reached (rad)");
}

// One target's inverse kinematics as the calculation asks for it.
void IkPerTarget(benchmark::State& state)
{
    std::vector<Pose> poses;
    for (int k = 0; k < kTargets; ++k)
        poses.push_back(flangePose(pathJoints(k)));
    std::size_t i = 0;
    double solutions = 0;
    for (auto _ : state) {
        const auto found = solve(poses[i], true);
        solutions += double(found.joints.size());
        benchmark::DoNotOptimize(found);
        i = (i + 1) % poses.size();
    }
    state.counters["solutions_per_target"] = solutions / double(state.iterations());
    double worstMm = 0, worstRad = 0;
    for (int k = 0; k < kTargets; ++k) {
        const vtl::rob::RobJoint from = pathJoints(k);
        const auto found = solve(poses[std::size_t(k)], true);
        double nearest = 1e300;
        std::pair<double, double> miss{1e300, 1e300};
        for (const auto& q : found.joints) {
            double distance = 0;
            for (unsigned j = 1; j <= 6; ++j)
                distance = std::max(distance, std::abs(q.getJointValue(j) - from.getJointValue(j)));
            if (distance < nearest) {
                nearest = distance;
                miss = missed(q.toRobJoint(), poses[std::size_t(k)]);
            }
        }
        worstMm = std::max(worstMm, miss.first);
        worstRad = std::max(worstRad, miss.second);
    }
    CheckReached(state, worstMm, worstRad, 1e-6, 1e-9);
}
BENCHMARK(IkPerTarget);

#ifdef KORVELLE_WITH_KDL
// The same arm in metres, each segment frame parallel to the base up to the
// flange, which turns 90 degrees about y.
KDL::Chain kdlArm()
{
    KDL::Chain chain;
    for (unsigned i = 0; i < 6; ++i) {
        const Pos here = kPoints[i];
        const Pos next = i < 5 ? kPoints[i + 1] : kFlange;
        const KDL::Rotation turn = i < 5 ? KDL::Rotation::Identity() : KDL::Rotation::RotY(std::numbers::pi / 2);
        chain.addSegment(KDL::Segment(
            KDL::Joint(KDL::Vector(0, 0, 0), KDL::Vector(kAxes[i].x, kAxes[i].y, kAxes[i].z), KDL::Joint::RotAxis),
            KDL::Frame(turn, KDL::Vector(next.x - here.x, next.y - here.y, next.z - here.z) / 1000.0)));
    }
    return chain;
}

KDL::Frame kdlFrame(const Pose& pose)
{
    const auto& o = pose.orient;
    return KDL::Frame(KDL::Rotation::Quaternion(o.q2, o.q3, o.q4, o.q1),
                      KDL::Vector(pose.pos.x, pose.pos.y, pose.pos.z) / 1000.0);
}

// Levenberg-Marquardt from 8 seeds (shoulder front and back, elbow up and
// down, wrist either way) on the poses the calculation solves.
void KdlLmaEightSeedsPerTarget(benchmark::State& state)
{
    const KDL::Chain chain = kdlArm();
    KDL::ChainFkSolverPos_recursive fk(chain);
    // Weighed alike and stopped at a squared error of 1e-12 (1e-6 m and rad),
    // the solver's answers reach the poses as ours do; with its defaults
    // (rotation weighed 0.01 against metres, 1e-5) they miss them by up to
    // a thousandth of a radian.
    KDL::ChainIkSolverPos_LMA lma(chain, Eigen::Matrix<double, 6, 1>::Ones(), 1e-12);
    // Both must describe one arm, or the comparison says nothing.
    const vtl::rob::RobJoint probe = pathJoints(123);
    KDL::JntArray q(6);
    for (unsigned i = 0; i < 6; ++i)
        q(i) = probe.getJointValue(i + 1) * kRad;
    KDL::Frame reached;
    fk.JntToCart(q, reached);
    const Pose ours = flangePose(probe);
    const KDL::Frame expected = kdlFrame(ours);
    if ((reached.p - expected.p).Norm() > 1e-9 || !KDL::Equal(reached.M, expected.M, 1e-9)) {
        state.SkipWithError("KDL and the arm model disagree");
        return;
    }
    std::vector<KDL::Frame> poses;
    for (int k = 0; k < kTargets; ++k)
        poses.push_back(kdlFrame(flangePose(pathJoints(k))));
    std::vector<KDL::JntArray> seeds;
    for (int s = 0; s < 8; ++s) {
        KDL::JntArray seed(6);
        seed(0) = (s & 1 ? 180 : 0) * kRad;
        seed(1) = 20 * kRad;
        seed(2) = (s & 2 ? -120 : 0) * kRad;
        seed(4) = (s & 4 ? -45 : 45) * kRad;
        seeds.push_back(seed);
    }
    std::size_t i = 0;
    double converged = 0;
    KDL::JntArray result(6);
    for (auto _ : state) {
        for (const auto& seed : seeds)
            converged += lma.CartToJnt(seed, poses[i], result) >= 0;
        benchmark::DoNotOptimize(result);
        i = (i + 1) % poses.size();
    }
    state.counters["converged_per_target"] = converged / double(state.iterations());
    double worstMm = 0, worstRad = 0;
    for (int k = 0; k < kTargets; ++k)
        for (const auto& seed : seeds)
            if (lma.CartToJnt(seed, poses[std::size_t(k)], result) >= 0) {
                const vtl::rob::RobJoint q(result(0) / kRad, result(1) / kRad, result(2) / kRad, result(3) / kRad,
                                           result(4) / kRad, result(5) / kRad);
                const auto miss = missed(q, flangePose(pathJoints(k)));
                worstMm = std::max(worstMm, miss.first);
                worstRad = std::max(worstRad, miss.second);
            }
    CheckReached(state, worstMm, worstRad, 1e-3, 1e-6);
}
BENCHMARK(KdlLmaEightSeedsPerTarget);
#endif

// 5,000 reports into the tree of an operation with 5,000 targets, one in
// ten a failure that moves the selection, then the repaint.
void OperationTreeReports(benchmark::State& state)
{
    static auto* big = new Cell(kReports);
    static auto* operation = [] {
        auto element = big->task->getElement()->appendObject("operation", Cell::next(), "Big");
        element->set("type", "Generic");
        element->set("parent", 0u);
        auto* made = dynamic_cast<vtl::task::PathOperation*>(vtl::task::Operation::Create(element));
        big->path->getElement()->set("parent", made->getId());
        made->addPath(big->path->getId());
        return made;
    }();
    plugin::taskdata::OperationTreeModel tree;
    tree.setRootOperation(operation);
    for (auto _ : state) {
        tree.resetStatuses();
        for (int k = 0; k < kReports; ++k)
            vtl::broker::SignalBroker::reachabilityChanged(big->targets[k]->getId(),
                                                           k % 10 == 9 ? "NoConf" : "Reachable");
        tree.refreshStatuses();
    }
    state.counters["rows"] = double(tree.rowCount(tree.index(0, 0)));
}
BENCHMARK(OperationTreeReports)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same 5,000 statuses written into a Qt item model's rows.
void QtItemModelReports(benchmark::State& state)
{
    QStandardItemModel model;
    auto* root = new QStandardItem("Big");
    model.appendRow(root);
    for (int k = 0; k < kReports; ++k)
        root->appendRow(new QStandardItem(QStringLiteral("T%1").arg(k)));
    for (auto _ : state) {
        for (int k = 0; k < kReports; ++k)
            root->child(k)->setData(k % 10 == 9 ? 3 : 1, Qt::UserRole + 2);
        for (int k = 0; k < kReports; ++k)
            root->child(k)->setData(0, Qt::UserRole + 2);
    }
}
BENCHMARK(QtItemModelReports)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
