#pragma once

// What the SDK's window tests share.

#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "esys/CommandManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <string>

namespace sdktest {

inline int undoIndex() { return vtl::CommandManager::inst()->index(); }

// The message of the E that `call` throws; "no exception" when none.
template <typename E>
std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& error) {
        return error.what();
    }
    return "no exception";
}

// The main window with the core and these plug-ins on the window fixture
// station, opened once per test program run.
class StationWindowTest : public ::testing::Test {
protected:
    static void OpenStationWindow(const QStringList& plugins)
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE), plugins);
        if (!window)
            return;
        korvelle::test::RegisterWindowFixtureController(new QObject(qApp));
        opened = korvelle::test::OpenWindowFixtureStation();
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace sdktest
