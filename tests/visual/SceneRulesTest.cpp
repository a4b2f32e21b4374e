/*
 * Checks rules of the visual library through static functions, without opening a window or
 * building a scene. The cases cover which driver versions are accepted, where the render log goes,
 * which state layer wins when several are set, and which material name a robot vendor gets. The
 * tests share no state and can run in any order.
 */
#include "visual/RenderEngine.h"
#include "visual/Visuals.h"
#include "visual/VisualStateManager.h"

#include "common/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vtl::visual;

// Major and minor count together: 3.9 fails despite its high minor number, and 5.0 passes although
// its minor number is below 5.
TEST(RenderEngine, DriverVersionsFromFourFiveOn)
{
    EXPECT_FALSE(RenderEngine::DriverVersionSupported(4, 4));
    EXPECT_FALSE(RenderEngine::DriverVersionSupported(3, 9));
    EXPECT_TRUE(RenderEngine::DriverVersionSupported(4, 5));
    EXPECT_TRUE(RenderEngine::DriverVersionSupported(4, 6));
    EXPECT_TRUE(RenderEngine::DriverVersionSupported(5, 0)) << "a newer major version with minor 0";
}

TEST(RenderEngine, LogGoesToThePrivateTemporaryFolder)
{
    const std::filesystem::path log = RenderEngine::LogPath();
    EXPECT_EQ(log.filename(), "Ogre.log");
    EXPECT_EQ(log.parent_path(), vtl::common::GetPrivateTempDir());
    EXPECT_NE(log.parent_path(), std::filesystem::current_path());
}

TEST(VisualStateManager, TopLayerByPriority)
{
    using enum VisualStateLayer;
    // Each row combines layer bits and names the one that must win. The rows with two bits fix the
    // order pair by pair, for example near miss before group B and group B before a body material.
    const struct
    {
        std::uint32_t layers;
        VisualStateLayer top;
    } cases[] = {
        {0, None},
        {std::uint32_t(BodyMaterial), BodyMaterial},
        {std::uint32_t(Selected) | std::uint32_t(Highlighted), Selected},
        {std::uint32_t(Highlighted) | std::uint32_t(CollisionContact), Highlighted},
        {std::uint32_t(EmphasizeCollisionGroupA) | std::uint32_t(EmphasizeCollisionGroupB), EmphasizeCollisionGroupA},
        {std::uint32_t(EmphasizeCollisionGroupB) | std::uint32_t(CollisionNearMiss), CollisionNearMiss},
        {std::uint32_t(EmphasizeCollisionGroupB) | std::uint32_t(BodyMaterial), EmphasizeCollisionGroupB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisualStateManager::pickTopLayer(c.layers), c.top) << c.layers;
}

TEST(MechanismVisual, VendorMaterialsAreExactNames)
{
    // The lookup respects case: "abb" finds its material, while "ABB" and an empty name fall back
    // to "Mechanism".
    EXPECT_EQ(ManipulatorVisual::VendorMaterial("abb"), "ABB");
    EXPECT_EQ(ManipulatorVisual::VendorMaterial("kuka"), "KUKA");
    EXPECT_EQ(ManipulatorVisual::VendorMaterial("ABB"), "Mechanism");
    EXPECT_EQ(ManipulatorVisual::VendorMaterial(""), "Mechanism");
}
