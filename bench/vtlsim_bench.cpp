// The simulation engine's pass with four robots that each post one joint job
// per pass, beside the same four joint writes made directly on the calling
// thread (the peer: no engine, no hand-off); and the motion runner's own cost
// per 20 ms tick, taken from the runner thread's CPU clock while it plays a
// long linear segment and posts its joints to the engine every tick.

#include "simulation/Simulation.h"

#include "motion/MotionRunner.h"
#include "motion/Segment.h"

#include "common/AtomicFile.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <future>
#include <mutex>
#include <condition_variable>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vtl::simulation::Simulation;

constexpr unsigned RobotCount = 4;

std::string linkXml(unsigned id, unsigned height)
{
    return "<link id=\"" + std::to_string(id) + "\"><name>Link_" + std::to_string(id) + "</name><pose>0 0 " +
           std::to_string(height) + " 1 0 0 0</pose></link>";
}

// A six-axis arm: the manipulator first - 1, links first..first+6, joints
// first+10..first+15, the wrist first+20.
std::string robotXml(unsigned first)
{
    std::string xml = "<manipulator id=\"" + std::to_string(first - 1) + "\"><name>Robot_" +
                      std::to_string(first) + "</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += linkXml(first + i, 100 * i);
    // Joint i links two neighbours in the chain: with first = 30001, joint 1 has id 30011, parent
    // 30001 and child 30002. The axis alternates, y for odd i and z for even i.
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(first + 9 + i) + "\"><name>J" + std::to_string(i) + "</name><index>" +
               std::to_string(i) + "</index><parent>" + std::to_string(first + i - 1) + "</parent><child>" +
               std::to_string(first + i) + "</child><axis><xyz>0 " + std::to_string(i % 2) + " " +
               std::to_string(1 - i % 2) + "</xyz><limit><lower>-170</lower><upper>170</upper></limit></axis></joint>";
    xml += "<wrist id=\"" + std::to_string(first + 20) + "\"><name>Wrist</name><parent>" + std::to_string(first + 6) +
           "</parent><pose>0 0 700 1 0 0 0</pose></wrist>";
    return xml + "</manipulator>";
}

// An open station with four robots in the kinematic world, for the whole run.
class Cell {
public:
    Cell()
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "sim-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the folder's name is known only after this
        // call.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        dir = pattern;
        vtl::station::Create(dir / "Bench.x");
        for (unsigned r = 0; r < RobotCount; ++r) {
            // A robot's ids run from first - 1 to first + 20, so steps of 100 keep them apart:
            // 30000 to 30021 for the first robot, 30300 to 30321 for the fourth.
            const unsigned first = 30001 + 100 * r;
            const auto document = sdf::SDF::ReadSdfFromString(
                "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + robotXml(first) + "</station></sdf>");
            auto element = document->Root()->get("station")->get("manipulator");
            // Detached from the parsed document first, so that the element does not belong to two
            // trees once the station takes it.
            element->removeFromParent();
            auto* robot = vtl::layout::Manipulator::Create(vtl::GetStationElem()->append(element));
            vtl::physics::CreateMechanism(robot);
            robots.push_back(robot->getId());
        }
    }

    std::filesystem::path dir;
    std::vector<unsigned> robots;
};

// Built on the first call and then shared, so any benchmark can run alone through a filter. Each
// benchmark calls it ahead of its timing loop, which keeps the setup out of the figures.
Cell& cell()
{
    static Cell instance;
    return instance;
}

// Joint i gets value / i, so all six differ: 60 gives 60, 30, 20, 15, 12 and 10.
vtl::rob::RobJointA joints(double value)
{
    vtl::rob::RobJointA q;
    for (unsigned i = 1; i <= 6; ++i)
        q.setJointValue(i, value / i);
    return q;
}

void EnginePassWithFourRobots(benchmark::State& state)
{
    auto& robots = cell().robots;
    auto* engine = Simulation::inst();
    double value = 0;
    for (auto _ : state) {
        // Climbs by 0.5 to 100.5 and then restarts at 0, so each pass writes new joint values,
        // inside the 170 limit of the joints.
        value = value > 100 ? 0 : value + 0.5;
        for (const unsigned id : robots)
            engine->setRobJoint(id, joints(value));
        // Posted after the four joint jobs; the iteration ends only once the engine has run this
        // one. The job holds done by reference, so the wait must come before done leaves its
        // scope.
        std::promise<void> done;
        engine->addJob([&done] { done.set_value(); });
        done.get_future().wait();
    }
    state.SetLabel("one pass: four joint jobs, handshake, scene notice, hand-back");
}
// Real time, because the calling thread mostly waits here and its own CPU time would miss the
// engine's work.
BENCHMARK(EnginePassWithFourRobots)->UseRealTime();

void DirectJointWritesOfFourRobots(benchmark::State& state)
{
    auto& robots = cell().robots;
    double value = 0;
    for (auto _ : state) {
        // The same sequence of values as in the engine's benchmark, so the two differ only in how
        // the writes are made.
        value = value > 100 ? 0 : value + 0.5;
        for (const unsigned id : robots)
            vtl::physics::SetRobJoint(id, joints(value));
    }
    state.SetLabel("peer: the same writes on the calling thread");
}
BENCHMARK(DirectJointWritesOfFourRobots)->UseRealTime();

// Counts the calling thread only, and not the time it sleeps, so it must be called on the thread
// being measured.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Posts each commanded pose as a joint job of the first robot and keeps the
// runner thread's CPU clock at every tick.
class BenchOwner : public vtl::motion::MotionRunnerOwner {
public:
    void moveToPose(const vtl::rob::Pose& wrist, const vtl::rob::ExtJoint&, std::uint32_t, bool) override
    {
        // An x of 10000, the segment's end, becomes 100 for joint 1, within its limit. The post
        // comes before the clock is read, so its cost counts towards the tick.
        Simulation::inst()->setRobJoint(robot, joints(wrist.pos.x / 100));
        std::lock_guard lock(mutex);
        cpu.push_back(threadCpuSeconds());
        changed.notify_all();
    }
    void setRobJoint(const vtl::rob::RobJoint&) override {}
    void setExtJoint(const vtl::rob::ExtJoint&) override {}
    void targetReached() override {}
    void setCurrentTime(bool, std::int64_t) override {}
    void triggerNextInst(std::uint32_t, bool) override {}
    void cancelExec() override {}
    void releaseOnStop() override {}
    void setMotionPointer(std::uint32_t, const char*) override {}
    vtl::rob::RobTarget getRobTargetInBase() override { return {}; }
    vtl::rob::Pose getWristPoseInBase(const vtl::rob::RobJoint&) override { return {}; }

    // Set before the runner exists, as moveToPose reads it without the lock; the mutex guards cpu.
    unsigned robot = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<double> cpu;
};

void RunnerTickCost(benchmark::State& state)
{
    constexpr std::size_t Ticks = 50;
    BenchOwner owner;
    owner.robot = cell().robots.front();
    double perTick = 0;
    for (auto _ : state) {
        owner.cpu.clear();
        // Declared after owner and so destroyed before it, since the runner calls back into owner.
        vtl::motion::MotionRunner runner(owner);
        auto* segment = new vtl::motion::LinearSegment;
        segment->kind = vtl::motion::Segment::FineLinear;
        segment->endTarget.pos = vtl::rob::Pos(10000, 0, 0);
        // Twice the 50 ticks waited for, so the samples come from the middle of one segment and
        // not from its end.
        segment->duration = 100 * vtl::motion::MotionRunner::StepTime;
        runner.addSegment(segment);
        std::unique_lock lock(owner.mutex);
        owner.changed.wait(lock, [&] { return owner.cpu.size() > Ticks; });
        // More than 50 samples means at least 51, which span 50 intervals, hence the size less
        // one. A growth of 0.010 s over 50 intervals is 200 us per tick, or 1 % of the step. Work
        // done before the first sample, such as the thread's start, is left out.
        perTick = (owner.cpu.back() - owner.cpu.front()) / static_cast<double>(owner.cpu.size() - 1);
        // moveToPose takes this mutex on the runner's thread, so holding it during stop could
        // leave both threads waiting for each other.
        lock.unlock();
        runner.stop();
    }
    state.counters["cpu_us_per_tick"] = perTick * 1e6;
    state.counters["share_of_step_pct"] = perTick / 0.020 * 100;
    state.SetLabel("runner thread CPU per 20 ms tick (goal: under 5% of the step)");
}
// One iteration already averages 50 ticks and lasts about a second.
BENCHMARK(RunnerTickCost)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
