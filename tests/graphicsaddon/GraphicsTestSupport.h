/*
 * Gives each test a fresh station in a temporary folder, an empty undo stack and a collision
 * service that edits a plain vector. The service installs itself as the global instance when
 * built, so models and commands that ask for the collision system reach the fixture's member. It
 * is built before SetUp opens the station and destroyed after TearDown has closed it, which keeps
 * it in place during the close. Derived fixtures must call this SetUp first and this TearDown
 * last.
 */
#pragma once

// A station of its own and a collision service that keeps its sets in a
// plain list, so the plug-in's models run without a scene or a compiled
// collision model.
#include "collision/CollisionSystem.h"
#include "common/AtomicFile.h"
#include "esys/CommandManager.h"
#include "layout/Layout.h"
#include "station/Manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace graphicstest {

class ListCollisionSystem : public vtl::collision::CollisionSystem {
public:
    ListCollisionSystem() { SetInstance(this); }
    ~ListCollisionSystem() override { SetInstance(nullptr); }

    void load() override {}
    void addCollisionSet(const vtl::collision::CollisionSet& set) override { collisionSets.push_back(set); }
    // Hands out a copy; like every call that goes through find(), it throws for an unknown id.
    vtl::collision::CollisionSet getCollisionSet(std::uint32_t id) override { return *find(id); }
    void removeCollisionSet(std::uint32_t id) override { collisionSets.erase(find(id)); }
    void setCollisionSetActive(std::uint32_t id, bool active) override { find(id)->active = active; }
    void setCollisionSetName(std::uint32_t id, const std::string& name) override { find(id)->name = name; }
    std::vector<vtl::collision::CollisionPair> detectCollisions() override { return {}; }
    std::vector<vtl::collision::CollisionPair> detectCollisionsWithPoses(vtl::collision::IPoseProvider&) override
    {
        return {};
    }

private:
    // Throws instead of returning end(), so callers can dereference or erase the result unchecked.
    std::vector<vtl::collision::CollisionSet>::iterator find(std::uint32_t id)
    {
        const auto found = std::find_if(collisionSets.begin(), collisionSets.end(),
                                        [id](const auto& set) { return set.id == id; });
        if (found == collisionSets.end())
            throw std::out_of_range("no such collision set");
        return found;
    }
};

class GraphicsStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "graphics-addon-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Commands left from an earlier test would refer to objects of a station that is gone.
        vtl::CommandManager::inst()->clear();
        vtl::station::Create(folder / "Cell.msln");
    }
    void TearDown() override
    {
        // Queued calls are delivered while the objects they refer to still exist.
        QCoreApplication::processEvents();
        vtl::CommandManager::inst()->clear();
        // As the program's close does: the layout's objects go with the station.
        vtl::layout::ResetLayout();
        vtl::station::Close();
        // A folder that cannot be removed must not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    ListCollisionSystem collision;
};

} // namespace graphicstest
