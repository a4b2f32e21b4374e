#include "SimTestSupport.h"

#include "physics/PhysicsTestSupport.h"
#include "smartcomp/SmartTestSupport.h"

#include "collision/CollisionSystem.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "layout/Layout.h"
#include "simulation/StationRelease.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace simtest {
namespace {

using Status = Simulation::MotionStatus;
using Strings = std::vector<std::string>;

// A component that records the simulated times of its per-cycle updates.
class CountingComponent : public smarttest::TestComponent {
public:
    using TestComponent::TestComponent;
    void execute(std::int64_t time) override
    {
        std::lock_guard lock(mutex);
        times.push_back(time);
    }
    bool isActivated() const override { return activated; }
    std::vector<std::int64_t> updates()
    {
        std::lock_guard lock(mutex);
        return times;
    }
    bool activated = true;

private:
    std::mutex mutex;
    std::vector<std::int64_t> times;
};

// The events that are not render-status changes.
Strings notes(const EngineEvents& events)
{
    Strings kept;
    for (const auto& e : events.events()) {
        if (e != "Idle" && e != "Rendering" && e != "Updating" && e != "Updated")
            kept.push_back(e);
    }
    return kept;
}

class EngineTest : public smarttest::SmartStationTest {
protected:
    void SetUp() override
    {
        SmartStationTest::SetUp();
        static std::once_flag once;
        std::call_once(once, [] { registerComponentType<CountingComponent>("Counting", "counts its updates"); });
        resetEngine();
    }
    void TearDown() override
    {
        resetEngine();
        SmartStationTest::TearDown();
    }

    // Runs one Stepping pass and waits until the engine is Paused again.
    void step(EngineEvents& events)
    {
        const int before = events.count("notifyScene");
        engine->setRunStatus(Status::Stepping);
        ASSERT_TRUE(waitUntil([&] { return engine->getRunStatus() == Status::Paused; }));
        ASSERT_TRUE(events.waitCount("notifyScene", before + 1));
        // The step's time is announced just after its status turns Paused.
        ASSERT_TRUE(waitUntil([&] {
            const auto log = events.events();
            return !log.empty() && log.back().rfind("time:", 0) == 0;
        }));
    }

    Simulation* engine = Simulation::inst();
};

TEST_F(EngineTest, StepTimeIsTwentyMilliseconds)
{
    EXPECT_EQ(engine->getStepTimeInMs(), 20);
}

TEST_F(EngineTest, SteppingRunsOneTickedPassOverActiveComponentsThenPauses)
{
    auto* active = build<CountingComponent>("Active", 0, "Counting");
    auto* idle = build<CountingComponent>("Idle", 0, "Counting");
    idle->activated = false;
    engine->addJob([&] {
        engine->addRunningComponent(active);
        engine->addRunningComponent(idle);
    });
    engine->restartClock();
    settle();

    EngineEvents events;
    step(events);
    EXPECT_EQ(events.events(), (Strings{"Updating", "Updated", "notifyScene", "time:20"}));
    EXPECT_EQ(engine->getElapsedMs(), 20);
    step(events);
    EXPECT_EQ(active->updates(), (std::vector<std::int64_t>{0, 20}));
    EXPECT_TRUE(idle->updates().empty());

    // Paused: a job gives a pass, but neither updates nor time.
    events.clear();
    drain();
    ASSERT_TRUE(events.waitCount("notifyScene", 1));
    EXPECT_EQ(events.events(), (Strings{"Updating", "Updated", "notifyScene"}));
    EXPECT_EQ(active->updates().size(), 2u);
    EXPECT_EQ(engine->getElapsedMs(), 40);
    EXPECT_EQ(engine->getRunStatus(), Status::Paused);

    // A run keeps cycling on its own and advances time every pass.
    engine->setRunStatus(Status::Running);
    ASSERT_TRUE(waitUntil([&] { return active->updates().size() >= 5; }));
    engine->setRunStatus(Status::Stopped);
    drain();
    const auto updates = active->updates();
    for (std::size_t i = 1; i < updates.size(); ++i)
        EXPECT_EQ(updates[i] - updates[i - 1], 20) << i;
}

TEST_F(EngineTest, CollisionCheck_OnlyWhenRunningOrPathEditorPlays_AndSwitchedOn)
{
    CountingCollisions collisions;
    EngineEvents events;
    struct Case {
        const char* name;
        bool stepping;
        bool pathEditor;
        bool enabled;
        int checks;
    };
    const Case cases[] = {
        {"stopped", false, false, true, 0},
        {"stopped, path editor plays", false, true, true, 1},
        {"stepping", true, false, true, 1},
        {"stepping, switched off", true, false, false, 0},
        {"stopped, path editor plays, switched off", false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->pathEditorRunning.store(c.pathEditor);
        engine->setSimulationEnabled(c.enabled);
        collisions.checks = 0;
        events.clear();
        if (c.stepping) {
            step(events);
        } else {
            drain();
            ASSERT_TRUE(events.waitCount("notifyScene", 1));
        }
        EXPECT_EQ(collisions.checks.load(), c.checks);
        engine->setRunStatus(Status::Stopped);
    }
}

TEST_F(EngineTest, NoPassBeginsWhileTheViewDrawsAFrame)
{
    EngineEvents events;
    engine->beginFrame();
    EXPECT_EQ(engine->getRenderStatus(), Simulation::RenderStatus::Rendering);
    std::atomic<bool> ran{false};
    engine->addJob([&] {
        ran = true;
        events.add("job");
    });
    // Taken from the queue: the thread is on its way into the pass.
    ASSERT_TRUE(waitUntil([&] { return engine->pendingJobs() == 0; }));
    EXPECT_FALSE(ran.load());
    events.add("frame drawn");
    engine->endFrame();
    ASSERT_TRUE(events.waitCount("notifyScene", 1));
    // The render statuses read at their events may already have moved on
    // here: two threads change them. The notes keep their order.
    EXPECT_EQ(notes(events), (Strings{"frame drawn", "job", "notifyScene"}));

    // And the view waits while the engine updates: a frame asked for from
    // inside a job begins only after the pass.
    events.clear();
    std::atomic<bool> asking{false};
    std::thread view;
    engine->addJob([&] {
        view = std::thread([&] {
            asking = true;
            engine->beginFrame();
            events.add("frame begun");
            engine->endFrame();
        });
        while (!asking.load())
            std::this_thread::yield();
        events.add("job done");
    });
    ASSERT_TRUE(waitUntil([&] { return events.count("frame begun") == 1; }));
    view.join();
    const auto log = notes(events);
    EXPECT_LT(std::find(log.begin(), log.end(), "job done"), std::find(log.begin(), log.end(), "frame begun"));
}

TEST_F(EngineTest, SignalChangeReachesComponentsAtTheSimulatedTimeAndControllersOnTheEventPath)
{
    auto* component = build<smarttest::TestComponent>("Receiver");
    auto* controller = own(new smarttest::FakeController(sdf::SdfManager::GenerateNextId()));
    engine->restartClock();
    EngineEvents events;
    step(events);
    step(events);
    smarttest::deliveries().clear();

    engine->signalChange(component->getId(), 1, 1);
    engine->signalChange(controller->getId(), 5, 7);
    drain();
    using smarttest::Delivery;
    EXPECT_EQ(smarttest::deliveries(), (std::vector<Delivery>{{component->getId(), 1, 1, true},
                                                              {controller->getId(), 5, 7, true}}));
    EXPECT_EQ(component->handleTime, 40);
    EXPECT_TRUE(std::holds_alternative<int>(smarttest::deliveries()[1].value));
}

TEST_F(EngineTest, FailingJobsAreLoggedAndTheThreadGoesOn)
{
    const unsigned unknown = sdf::SdfManager::GenerateNextId();
    engine->signalChange(unknown, 1, 1);
    engine->addJob([] { throw std::runtime_error("job failure for the log"); });
    engine->addJob([] { throw 42; });
    std::atomic<bool> ran{false};
    engine->addJob([&] { ran = true; });
    drain();
    EXPECT_TRUE(ran.load());

    std::ifstream log(vtl::AppLogger::inst().file());
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("job failure for the log"), std::string::npos);
    EXPECT_NE(text.find("for object " + std::to_string(unknown) + ", which does not exist"), std::string::npos);
}

TEST_F(EngineTest, AJobPostedByAJobRunsInTheNextPass)
{
    EngineEvents events;
    int firstPass = -1;
    int secondPass = -1;
    std::promise<void> done;
    engine->addJob([&] {
        firstPass = events.count("notifyScene");
        engine->addJob([&] {
            secondPass = events.count("notifyScene");
            done.set_value();
        });
    });
    done.get_future().wait();
    EXPECT_EQ(secondPass, firstPass + 1);
}

using EngineJogTest = physicstest::KinematicTest;

TEST_F(EngineJogTest, AJogOnAStoppedEngineGivesOnePassWithoutTime)
{
    using namespace physicstest;
    auto* layoutDevice = device(mechanismXml("device", 14000, chainLinks(1), chain(14000, 1)));
    model(layoutDevice);
    auto* engine = Simulation::inst();
    resetEngine();
    const auto elapsed = engine->getElapsedMs();

    EngineEvents events;
    engine->jogJoint(14000, 1, 30);
    ASSERT_TRUE(events.waitCount("notifyScene", 1));
    EXPECT_EQ(events.events(), (Strings{"Updating", "Updated", "notifyScene"}));
    EXPECT_DOUBLE_EQ(engine->getJointValue(14000, 1), 30);
    EXPECT_EQ(engine->getElapsedMs(), elapsed);
    EXPECT_EQ(engine->getRunStatus(), Status::Stopped);

    engine->setJointValues(14000, {{1, 45}});
    drain();
    EXPECT_DOUBLE_EQ(engine->getJointValue(14000, 1), 45);
}

TEST_F(EngineJogTest, RemovingAMechanismReturnsOnceItsModelAndTheJobsBeforeAreGone)
{
    using namespace physicstest;
    // Callers delete the layout mechanism right after: nothing queued may
    // reach it later.
    auto* layoutDevice = device(mechanismXml("device", 14100, chainLinks(1), chain(14100, 1)));
    auto* engine = Simulation::inst();
    resetEngine();
    engine->addMechanism(layoutDevice);
    engine->jogJoint(14100, 1, 30);
    engine->removeMechanism(14100);
    EXPECT_FALSE(vtl::physics::World::HasMechanism(14100));
    EXPECT_EQ(engine->pendingJobs(), 0u);
}

// A station closed the way the program closes one while the simulation
// thread still has jobs queued for its mechanism: the engine's work for it
// ends first, then its objects are freed, and no job reaches them later.
TEST(StationCloseTest, ClosingWhileMechanismJobsAreQueuedLeavesNoJobToReachTheFreedObjects)
{
    using namespace physicstest;
    auto* engine = Simulation::inst();
    std::string pattern = (vtl::common::GetPrivateTempDir() / "station-close-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        vtl::station::Create(dir / "Cell.x");
        auto element = layouttest::parseStation(mechanismXml("device", 15000, chainLinks(1), chain(15000, 1)))
                           ->get("device");
        element->removeFromParent();
        vtl::GetStationElem()->append(element);
        vtl::layout::LoadLayouts();
        ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Device>(15000));
        auto* device = sdf::SdfManager::Get<vtl::layout::Device>(15000);

        // The thread is held in a job while the mechanism's jobs wait behind it.
        std::promise<void> started;
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        engine->addJob([&started, opened] {
            started.set_value();
            opened.wait();
        });
        started.get_future().wait();
        engine->addMechanism(device);
        engine->jogJoint(15000, 1, 30);
        engine->setJointValues(15000, {{1, 45}});
        ASSERT_EQ(engine->pendingJobs(), 3u);
        // Opened once the close has asked for the thread's attention.
        std::thread opener([&] {
            waitUntil([&] { return engine->pendingJobs() > 3; });
            gate.set_value();
        });
        vtl::simulation::StopStationWork();
        opener.join();
        vtl::simulation::ReleaseStationObjects();
        vtl::station::Close();
        EXPECT_FALSE(vtl::physics::World::HasMechanism(15000));
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(15000));
        // Whatever was queued has run or gone; nothing waits for a later pass.
        drain();
        EXPECT_FALSE(vtl::physics::World::HasMechanism(15000));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// At exit, statics destroyed after the engine's thread has stopped (a
// caller's fixture) may still wait for jobs: each wait returns at once.
TEST(EngineShutdownTest, WaitingForAJobAfterTheThreadStoppedReturns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Made before the engine's stopper, so destroyed after it.
            static const struct LateWaiter {
                ~LateWaiter()
                {
                    auto* late = Simulation::inst();
                    const bool ran = late->runJob([] {});
                    late->removeMechanism(999999);
                    late->signalChange(999999, 1, 1);
                    std::_Exit(ran ? 3 : 0);
                }
            } waiter;
            (void)waiter;
            EXPECT_TRUE(Simulation::inst()->runJob([] {}));
            std::exit(4);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace simtest
