#include "broker/SignalBrokerPrivate.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace vtl::broker::test {
SignalBrokerPrivate *firstUse[2] = {};
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);

    // The broker is first used by two worker threads at once, as when
    // libraries announce events from their threads before the GUI thread has
    // touched it. Both threads have ended before any test runs.
    {
        std::latch start(2);
        auto firstCall = [&start](int i) {
            start.arrive_and_wait();
            vtl::broker::test::firstUse[i] = vtl::broker::SignalBrokerPrivate::inst();
        };
        std::thread a(firstCall, 0);
        std::thread b(firstCall, 1);
        a.join();
        b.join();
    }
    return RUN_ALL_TESTS();
}
