// A PulseGenerator clocking a Counter during a run in the real main window:
// the first pulse comes StartTime + Interval after the start and the next
// one Interval later, each counted once.
#include "SmartSceneSupport.h"

#include "plugins/smart/component/Counter.h"
#include "plugins/smart/component/PulseGenerator.h"

#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/StationLogic.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <cstdint>
#include <string>

namespace {

using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::simulation::Simulation;

// The simulated time at which the counter is first seen at count, polled
// on the GUI thread, so a little late at most; -1 when it never gets there.
std::int64_t reached(plugin::smart::Counter* counter, int count)
{
    std::int64_t at = -1;
    const bool reachedIt = QTest::qWaitFor(
        [&] {
            if (counter->count() < count)
                return false;
            at = Simulation::inst()->getElapsedMs();
            return true;
        },
        15000);
    return reachedIt ? at : -1;
}

class PulseCounterWindowTest : public smartaddontest::SmartCellFixture {};

} // namespace

TEST_F(PulseCounterWindowTest, APulseGeneratorClocksACounterAtStartTimePlusEachInterval)
{
    const unsigned pulseId = smartaddontest::CreateComponent("PulseGenerator");
    const unsigned counterId = smartaddontest::CreateComponent("Counter");
    ASSERT_TRUE(pulseId && counterId);
    auto* pulse = sdf::SdfManager::Get<plugin::smart::PulseGenerator>(pulseId);
    auto* counter = sdf::SdfManager::Get<plugin::smart::Counter>(counterId);
    ASSERT_TRUE(pulse && counter);
    pulse->setPropertyValue(1, "1");
    pulse->setPropertyValue(2, "2");
    // Output to Increase.
    vtl::smartcomp::Connection::Build(vtl::smartcomp::StationLogic::inst(), sdf::SdfManager::GenerateNextId(), pulseId,
                                      13, counterId, 11, 0);
    ASSERT_EQ(counter->count(), 0);

    ASSERT_TRUE(smartaddontest::StartRun());

    // Nothing before StartTime + Interval.
    ASSERT_TRUE(QTest::qWaitFor([] { return Simulation::inst()->getElapsedMs() >= 2700; }, 15000));
    EXPECT_EQ(counter->count(), 0) << "at " << Simulation::inst()->getElapsedMs() << " ms";
    const std::int64_t first = reached(counter, 1);
    EXPECT_GE(first, 3000);
    EXPECT_LT(first, 4000) << "long before the second pulse";
    EXPECT_EQ(counter->count(), 1);
    EXPECT_EQ(counter->getProperty(1)->value(), "1");
    Settle(4);
    Screenshot(QStringLiteral("pulse_counter_first"));
    // One count per pulse: still 1 just before the next one.
    ASSERT_TRUE(QTest::qWaitFor([] { return Simulation::inst()->getElapsedMs() >= 4700; }, 15000));
    EXPECT_EQ(counter->count(), 1) << "at " << Simulation::inst()->getElapsedMs() << " ms";
    const std::int64_t second = reached(counter, 2);
    EXPECT_GE(second, 5000);
    EXPECT_LT(second, 6000);
    EXPECT_EQ(counter->getProperty(1)->value(), "2");
    EXPECT_GE(std::stod(pulse->getProperty(4)->value()), 5.0) << "CurrentTime";
    Settle(4);
    Screenshot(QStringLiteral("pulse_counter_second"));

    ASSERT_TRUE(smartaddontest::StopRun());
}
