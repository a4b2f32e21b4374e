#pragma once

// Waiting for the simulation thread, as a window test does: the GUI thread's
// events are processed meanwhile.
#include "simulation/Simulation.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace korvelle::test {

// True once every job posted to the simulation thread before the call has
// run; false after `timeoutMs`. The job it posts outlives a wait that timed out.
inline bool WaitForSimulationJobs(int timeoutMs = 10000)
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    vtl::simulation::Simulation::inst()->addJob([ran] { *ran = true; });
    return QTest::qWaitFor([ran] { return ran->load(); }, timeoutMs);
}

} // namespace korvelle::test
