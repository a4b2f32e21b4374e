#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

class QQuickWindow;

namespace visualtest {

// A test on the fixture station, opened in the real main window before each
// test and closed after it; skipped without a display.
class StationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the task on the render thread; what it throws fails the test.
    static void onRenderThread(const std::function<void()>& task);

    QTemporaryDir dir;
    QQuickWindow* window = nullptr;
};

} // namespace visualtest
