#pragma once

#include "broker/SignalBrokerPrivate.h"
#include "common/AtomicFile.h"
#include "esys/CommandManager.h"
#include "layout/Layout.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/StationRelease.h"
#include "smartcomp/SmartComponentApi.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace modelingtest {

using Pose = vtl::rob::PoseTemplate<double>;

inline Pose pose(double x, double y, double z, double w = 1, double qx = 0, double qy = 0, double qz = 0)
{
    return Pose(vtl::rob::PosTemplate<double>(x, y, z), vtl::rob::OrientTemplate<double>(w, qx, qy, qz));
}

// The broker's layout and controller events, in order, as "event:id[:parent]".
class LayoutEvents
{
public:
    LayoutEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connections = {
            QObject::connect(broker, &B::layoutObjectAdded,
                             [this](uint id, uint parent) { add("added", id, parent); }),
            QObject::connect(broker, &B::layoutObjectRemoved,
                             [this](uint id, uint parent) { add("removed", id, parent); }),
            QObject::connect(broker, &B::removeController,
                             [this](uint id) { events.push_back("removeController:" + std::to_string(id)); }),
            QObject::connect(broker, &B::createController,
                             [this](vtl::layout::Manipulator*) { events.push_back("createController"); }),
            QObject::connect(broker, &B::saveStation, [this] { events.push_back("saveStation"); }),
        };
    }
    ~LayoutEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    LayoutEvents(const LayoutEvents&) = delete;
    LayoutEvents& operator=(const LayoutEvents&) = delete;

    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;

private:
    void add(const char* what, uint id, uint parent)
    {
        events.push_back(std::string(what) + ":" + std::to_string(id) + ":" + std::to_string(parent));
    }
    std::vector<QMetaObject::Connection> connections;
};

// A new station in a private folder; the undo stack starts and ends empty.
class StationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "modeling-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        vtl::station::Create(dir / "Cell.x");
        // Built as on opening, so that closing unregisters what tests add.
        vtl::layout::Layout::inst();
        vtl::CommandManager::inst()->clear();
    }

    void TearDown() override
    {
        // As closing a station does: the simulation thread's queued jobs
        // (models built from the layout mechanisms) end before the layout
        // objects they read are freed.
        vtl::simulation::StopStationWork();
        vtl::CommandManager::inst()->clear();
        // The station logic that checks of what is in use made.
        vtl::smartcomp::ResetSmartComponents();
        vtl::layout::ResetLayout();
        vtl::station::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dataFolder() const { return dir / "Cell" / "data"; }

    std::filesystem::path dir;
};

} // namespace modelingtest
