/*
 * Opens one main window and one controller station for a whole test suite and hands each test an
 * editor ready for typing. The window and the station live in static members that the tests share,
 * while the path of program.u is looked up anew before each test. A test then calls openProgram,
 * which goes through the controller tree as a user would and returns null when a step on the way
 * to the editor fails.
 */
#pragma once

// The window fixture station with its controller, opened in the real main
// window, and its robot task's program.u opened in the code editor.
#include "support/ControllerFixtureStation.h"
#include "support/EditorDriver.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "controller/Manager.h"
#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"
#include "esys/ActionManager.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>

namespace korvelle::test {

class ProgramWindowTest : public ::testing::Test {
protected:
    // Without a window, opened stays false and SetUp skips each test. A window without its station
    // makes the tests fail instead.
    static void SetUpTestSuite()
    {
        window = OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                {QStringLiteral(CONTROLLER_PLUGIN_FILE), QStringLiteral(TASKDATA_PLUGIN_FILE),
                                 QStringLiteral(HOME_PLUGIN_FILE)});
        if (!window)
            return;
        // Its robot's task runs program.u.
        opened = OpenControllerFixtureStation(&station);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_FALSE(vtl::controller::GetModules(WindowFixtureIds::task).empty());
        // front is allowed here because the assertion above has ruled out an empty module list.
        program = vtl::controller::GetModules(WindowFixtureIds::task).front() / "program.u";
        ASSERT_TRUE(std::filesystem::exists(program));
    }

    // Opens program.u from the controller tree and gives its editor the keys.
    vtl::editor::ScintillaItem* openProgram()
    {
        if (!ShowActivity(QStringLiteral("Controller")))
            return nullptr;
        Settle();
        QQuickItem* file = FindShown(QStringLiteral("program.u"));
        if (!file || !ClickItem(file))
            return nullptr;
        // The cast gives null both when no such object is found and when it is of another type.
        auto* editor = qobject_cast<vtl::editor::ScintillaItem*>(FindByObjectName(QStringLiteral("ulvarDocEditor_0")));
        if (!editor)
            return nullptr;
        Settle();
        ClickItem(editor);
        window->requestActivate();
        // EXPECT is used since ASSERT cannot leave a function that returns a value; the editor is
        // returned even if the window never became active.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 3000)) << "the window takes the focus";
        editor->forceActiveFocus();
        return editor;
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
    static inline std::filesystem::path station;
    std::filesystem::path program;
};

} // namespace korvelle::test
