// The graphics plug-in in the real main window: its tool group, its
// view-point pane and the Collision Viewer, driven by clicks and keys.
#include "support/MainWindowDriver.h"

#include "collision/CollisionSystem.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>


#include <gtest/gtest.h>

namespace {

namespace drive = korvelle::test;

// The plug-in's models are its own (the plug-in carries its copy of them):
// the test reads what the panes show and what the collision service holds.
int shownRows(const char* list)
{
    QQuickItem* view = drive::FindByObjectName(QString::fromLatin1(list));
    return view ? view->property("count").toInt() : -1;
}

const std::vector<vtl::collision::CollisionSet>& sets()
{
    return vtl::collision::CollisionSystem::Get()->collisionSets;
}

class GraphicsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = drive::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                       {QStringLiteral(CONTROLLER_PLUGIN_FILE), QStringLiteral(SIMULATION_PLUGIN_FILE),
                                        QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE),
                                        QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(GRAPHICS_PLUGIN_FILE)});
        if (!window)
            return;
        static QTemporaryDir folder;
        opened = drive::NewStation(QStringLiteral("Cell"), folder.path());
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
    }
    void TearDown() override { EXPECT_EQ(drive::TakeQmlWarnings().join(QLatin1Char('\n')).toStdString(), ""); }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

TEST_F(GraphicsWindowTest, AViewPointIsCreatedFromThePaneAndDeletedWithUndo)
{
    ASSERT_TRUE(drive::ShowActivity(QStringLiteral("Graphics")));
    drive::Settle();
    ASSERT_TRUE(drive::FindByObjectName(QStringLiteral("graphicsPane")));
    const int before = shownRows("viewPoints");
    ASSERT_GE(before, 0);
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.createViewPoint"));
    drive::Settle();
    ASSERT_EQ(shownRows("viewPoints"), before + 1);
    drive::Screenshot(QStringLiteral("graphics-viewpoint"));
    QQuickItem* row = drive::FindByObjectName(QStringLiteral("viewPoint_%1").arg(before));
    ASSERT_TRUE(row);
    ASSERT_TRUE(drive::ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("Delete")));
    drive::Settle();
    EXPECT_EQ(shownRows("viewPoints"), before);
    vtl::CommandManager::inst()->undo();
    drive::Settle();
    EXPECT_EQ(shownRows("viewPoints"), before + 1);
}

TEST_F(GraphicsWindowTest, ACollisionSetIsCreatedInTheViewerSwitchedOffAndRemovedWithUndo)
{
    QQuickItem* create = drive::FindByObjectName(QStringLiteral("createCollisionSet"));
    ASSERT_TRUE(create) << "the Collision Viewer shows";
    const int before = static_cast<int>(sets().size());
    ASSERT_TRUE(drive::ClickItem(create));
    QQuickItem* name = drive::FindByObjectName(QStringLiteral("collisionSetNameField"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(drive::ClickItem(name));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("welding cell"))
        QTest::keyClick(window, c);
    drive::Screenshot(QStringLiteral("graphics-collision-editor"));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("OK")));
    drive::Settle();
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_EQ(sets().back().name, "welding cell");
    EXPECT_EQ(shownRows("collisionSetTable"), before + 1);

    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("collisionSetActive_%1").arg(before))));
    drive::Settle();
    EXPECT_FALSE(sets().back().active);
    drive::Screenshot(QStringLiteral("graphics-collision-viewer"));
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("deleteCollisionSet")));
    drive::Settle();
    EXPECT_EQ(static_cast<int>(sets().size()), before);
    vtl::CommandManager::inst()->undo();
    drive::Settle();
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_FALSE(sets().back().active) << "the set comes back switched off";
    EXPECT_EQ(shownRows("collisionSetTable"), before + 1);
}

} // namespace
