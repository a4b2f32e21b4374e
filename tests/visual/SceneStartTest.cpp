// The view puts its scene's start off until after the window's first frame;
// work that needs the scene before then starts it at once, with no frame of
// its own to wait for.
#include "MainWindow.h"

#include "visual/Init.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>

#include <Ogre.h>

namespace {

TEST(SceneStart, WorkThatNeedsTheSceneStartsItAtOnce)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the scene needs a display";
    ASSERT_NE(visualtest::MainWindow(), nullptr);
    if (vtl::visual::Scene::Get())
        GTEST_SKIP() << "the window drew its second frame before the test could ask";
    ASSERT_TRUE(vtl::visual::EnsureStarted());
    EXPECT_NE(vtl::visual::Scene::Get(), nullptr);
    EXPECT_TRUE(visualtest::ViewItem()->property("sceneReady").toBool());
    // Started once: asking again changes nothing.
    vtl::visual::Scene* const scene = vtl::visual::Scene::Get();
    EXPECT_TRUE(vtl::visual::EnsureStarted());
    EXPECT_EQ(vtl::visual::Scene::Get(), scene);
}

// The frame and arrow instance managers exist as soon as the scene does,
// before any target, frame or arrow is drawn.
TEST(SceneStart, TheSceneMakesItsInstanceManagers)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the scene needs a display";
    ASSERT_NE(visualtest::MainWindow(), nullptr);
    ASSERT_TRUE(vtl::visual::EnsureStarted());
    Ogre::SceneManager* manager = vtl::visual::Scene::Get()->GetSceneManager();
    for (const char* name : {"VTL_FrameInstanceManager", "RobTargetHighlight", "RobTargetSelected", "PathArrow"})
        EXPECT_TRUE(manager->hasInstanceManager(name)) << name;
}

} // namespace
