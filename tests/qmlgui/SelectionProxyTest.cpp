#include "qmlgui/SceneProxy.h"

#include "broker/SignalBrokerPrivate.h"
#include "selection/VisualSelection.h"
#include "simulation/Simulation.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using vtl::broker::SignalBrokerPrivate;
using vtl::selection::VisualSelection;
using vtl::simulation::Simulation;

// Runs the simulation's jobs posted so far.
bool drainJobs()
{
    std::atomic<bool> done{false};
    Simulation::inst()->addJob([&] { done = true; });
    return QTest::qWaitFor([&] { return done.load(); }, 5000);
}

TEST(SelectionProxy, SimulationRunsSwitchTheSelectionLineOnTheSimulationThread)
{
    vtl::gui::SelectionProxy proxy;
    auto* broker = SignalBrokerPrivate::inst();
    vtl::selection::Init();
    VisualSelection* selection = VisualSelection::Get();
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(drainJobs());
    selection->setLineEnabled(true);

    // The switch is a job: while the engine is busy the line stays as it is.
    std::atomic<bool> holding{false}, release{false};
    Simulation::inst()->addJob([&] {
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 5000));
    emit broker->startSimulation();
    QTest::qWait(50);
    EXPECT_TRUE(selection->isLineEnabled());
    release = true;
    ASSERT_TRUE(drainJobs());
    EXPECT_FALSE(selection->isLineEnabled());

    struct Step
    {
        void (SignalBrokerPrivate::*signal)();
        const char* name;
        bool line;
    };
    const Step steps[] = {
        {&SignalBrokerPrivate::pauseSimulation, "pause", true},
        {&SignalBrokerPrivate::resumeSimulation, "resume", false},
        {&SignalBrokerPrivate::endSimulation, "end", true},
        {&SignalBrokerPrivate::startPESimulation, "path editor start", false},
        {&SignalBrokerPrivate::endPESimulation, "path editor end", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        emit(broker->*step.signal)();
        ASSERT_TRUE(drainJobs());
        EXPECT_EQ(selection->isLineEnabled(), step.line);
    }
}

} // namespace
