#pragma once

// A station with the home plug-in's attach and detach actions and the smart
// plug-in's component types, and parts to attach.

#include "plugins/home/HomeAddon.h"
#include "plugins/smart/SmartShell.h"

#include "common/AtomicFile.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Layout.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/SimulationJobs.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace smartaddontest {

using Pose = vtl::rob::PoseTemplate<double>;

inline Pose turned(double x, double y, double z, double degreesAboutZ)
{
    const double half = degreesAboutZ * 3.141592653589793 / 360.0;
    return Pose(vtl::rob::PosTemplate<double>(x, y, z),
                vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half)));
}

inline void expectSamePose(const Pose& a, const Pose& b, const char* what)
{
    EXPECT_NEAR(a.pos.x, b.pos.x, 1e-6) << what;
    EXPECT_NEAR(a.pos.y, b.pos.y, 1e-6) << what;
    EXPECT_NEAR(a.pos.z, b.pos.z, 1e-6) << what;
    EXPECT_NEAR(std::abs(a.orient.q1 * b.orient.q1 + a.orient.q2 * b.orient.q2 + a.orient.q3 * b.orient.q3 +
                         a.orient.q4 * b.orient.q4),
                1, 1e-9)
        << what;
}

class SmartStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "smart-addon-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        vtl::CommandManager::inst()->clear();
        vtl::station::Create(folder / "Cell.msln");
        home = std::make_unique<plugin::home::HomeAddon>();
        home->extensionsInitialized();
        smart = std::make_unique<QObject>();
        plugin::smart::RegisterComponentTypes();
        plugin::smart::RegisterSmartActions(smart.get());
    }
    void TearDown() override
    {
        DrainSimulation();
        QCoreApplication::processEvents();
        auto* commands = vtl::CommandManager::inst();
        while (commands->canUndo())
            commands->undo();
        commands->clear();
        vtl::smartcomp::ResetSmartComponents();
        // Parts made here are no undo step: they go by hand.
        vtl::layout::AttachmentManager::inst()->reset();
        for (const unsigned id : parts) {
            if (sdf::SdfManager::ExistsAs(id))
                vtl::layout::Remove(id);
        }
        parts.clear();
        vtl::station::Close();
        vtl::layout::ResetLayout();
        smart.reset();
        home.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    static void DrainSimulation()
    {
        EXPECT_TRUE(korvelle::test::WaitForSimulationJobs()) << "the simulation thread is stuck";
    }

    vtl::layout::Part* part(const std::string& name, const Pose& pose = {})
    {
        auto element = vtl::GetStationElem()->appendObject("part", sdf::SdfManager::GenerateNextId(), name);
        element->Set("pose", pose);
        auto* made = vtl::layout::Part::Create(element);
        parts.push_back(made->getId());
        return made;
    }

    template <typename T>
    T* build(const std::string& type, const std::string& name)
    {
        return dynamic_cast<T*>(vtl::smartcomp::Build(type, sdf::SdfManager::GenerateNextId(), name,
                                                      vtl::smartcomp::StationLogic::inst()->getId()));
    }

    std::filesystem::path folder;
    std::vector<unsigned> parts;
    std::unique_ptr<plugin::home::HomeAddon> home;
    std::unique_ptr<QObject> smart;
};

} // namespace smartaddontest
