#pragma once

// What the window tests of the smart components share: the main window with
// the plug-ins they need, components made as the editor's add menu makes
// them, and a wait for the render thread.

#include "RenderDrain.h"
#include "support/MadeComponent.h"
#include "support/MainWindowDriver.h"

#include "esys/ActionManager.h"
#include "simulation/Simulation.h"
#include "station/Manager.h"
#include "smartcomp/StationLogic.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace smartaddontest {

inline QQuickWindow* OpenSmartWindow()
{
    return korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                          {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE),
                                           QStringLiteral(MODELING_PLUGIN_FILE),
                                           QStringLiteral(SIMULATION_PLUGIN_FILE)});
}

// A window test that leaves the main window, once open, as it first showed:
// its dialogs and side pane closed and its station closed unsaved, so that
// the next test of the program, in the window or not, meets no object of it.
class WindowLeftAsShown : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (korvelle::test::MainWindow())
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }
};

// The main window, opened once per test program and brought to the front for
// each test; tests skip without a display.
class SmartWindowFixture : public WindowLeftAsShown {
protected:
    static void SetUpTestSuite() { window = OpenSmartWindow(); }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000)) << "the window takes the focus";
    }
    // Developer lines of the panes ("qrc:/..."), none along a user's road.
    void TearDown() override
    {
        WindowLeftAsShown::TearDown();
        if (window)
            EXPECT_EQ(qrcLines.take().join(QLatin1Char('\n')).toStdString(), "");
    }
    korvelle::test::QrcLines qrcLines;
    static inline QQuickWindow* window = nullptr;
};

// A new, empty station. One that an earlier test changed asks to be saved
// first: the tests throw their stations away.
inline bool FreshStation(const QString& name, const QString& folder)
{
    using namespace korvelle::test;
    // The question, when it comes, shows instead of the new station's form:
    // answered as soon as it shows, rather than after the form's fields were
    // waited for in vain.
    if (!ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))) ||
        !ClickText(QStringLiteral("Create new station")))
        return false;
    QQuickItem* dontSave = nullptr;
    QQuickItem* form = nullptr;
    if (!QTest::qWaitFor([&] {
            dontSave = FindShownNow(QStringLiteral("Don't save"));
            form = FindByObjectNameNow(QStringLiteral("stationNameInput"));
            return dontSave || (form && form->isVisible());
        }, 8000))
        return false;
    if (!dontSave)
        return FillNewStationForm(name, folder);
    if (!ClickItem(dontSave))
        return false;
    QTest::qWait(300);
    QQuickItem* nameInput = FindByObjectName(QStringLiteral("stationNameInput"));
    if (!nameInput || !nameInput->isVisible())
        return NewStation(name, folder);
    if (QQuickItem* folderInput = FindByObjectName(QStringLiteral("workspacePathInput")))
        folderInput->setProperty("text", folder);
    nameInput->setProperty("text", QString());
    ClickItem(nameInput);
    for (const QChar c : name)
        QTest::keyClick(MainWindow(), c.toLatin1());
    return nameInput->property("text").toString() == name && ClickWhenEnabled(QStringLiteral("createButton"));
}

// The main window with a new, empty station named after the test suite, for
// each test; the suite's later tests number theirs, as a folder holds one
// station of a name.
class SmartCellFixture : public SmartWindowFixture {
protected:
    void SetUp() override
    {
        SmartWindowFixture::SetUp();
        if (IsSkipped())
            return;
        static int made = 0;
        QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
        if (made++ > 0)
            name += QString::number(made);
        ASSERT_TRUE(FreshStation(name, work.path()));
        ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    }
    static inline QTemporaryDir work;
};

// A new component of that type in the station logic, as one undo step; 0 on failure.
inline unsigned CreateComponent(const char* type)
{
    return korvelle::test::InvokeAndFindComponent(
        QStringLiteral("createSmartComponent"), {vtl::smartcomp::StationLogic::inst()->getId(), QString::fromLatin1(type)});
}

// Start and Stop on the Simulation tab's tool bar; true once the run is
// going, or over.
inline bool ClickTool(const char* action)
{
    using namespace korvelle::test;
    QQuickItem* button = FindByObjectName(QString::fromLatin1(action));
    return button && button->isEnabled() && ClickItem(button);
}

inline bool StartRun()
{
    using namespace korvelle::test;
    if (!ClickText(QStringLiteral("Simulation")) ||
        !QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("startSimulation")); }, 3000))
        return false;
    Settle(4);
    return ClickTool("startSimulation") &&
           QTest::qWaitFor([] { return vtl::simulation::Simulation::inst()->isInSimulation(); }, 10000);
}

inline bool StopRun()
{
    return ClickTool("stopSimulation") &&
           QTest::qWaitFor([] { return !vtl::simulation::Simulation::inst()->isInSimulation(); }, 10000);
}

} // namespace smartaddontest
