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
#include "simulation/Manager.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/ControllerStub.h"
#include "support/MadeComponent.h"
#include "support/SimulationJobs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

// A signal of a stand-in controller: a name and a kind, its value always 0.
class ControllerSignal : public vtl::SignalInterface {
public:
    explicit ControllerSignal(std::string name, vtl::SignalType type = vtl::SignalType::DigitalOutput)
        : name(std::move(name)), type(type)
    {
    }
    void setName(std::string text) override { name = std::move(text); }
    const std::string& getName() const override { return name; }
    vtl::SignalType getType() const override { return type; }
    void setValue(Value) override {}
    void setValue(const std::string&) override {}
    Value getValue() const override { return 0; }
    int getDigitalValue() const override { return 0; }
    std::string getValueString() const override { return "0"; }

private:
    std::string name;
    vtl::SignalType type;
};

// A controller the registry finds by id, with a name and signals of its own.
class FakeController : public sdf::SdfObject, public testsupport::ControllerStub {
public:
    FakeController(unsigned id, std::string name)
        : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Controller), label(std::move(name))
    {
    }
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return label; }
    vtl::SignalInterface* getSignal(unsigned id) const override
    {
        const auto found = signalMap.find(id);
        return found == signalMap.end() ? nullptr : found->second;
    }

private:
    std::string label;
};

class SmartStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "smart-addon-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        vtl::CommandManager::inst()->clear();
        // No main window shares the process (the window's suites run in
        // processes of their own).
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
        // The stand-ins go once nothing undone can reach them any more.
        for (const auto& standIn : standIns)
            if (sdf::SdfManager::ExistsAs(standIn.controller->getId()))
                sdf::SdfManager::Remove(standIn.controller->getId());
        vtl::smartcomp::ResetSmartComponents();
        // Parts made here are no undo step: they go by hand.
        vtl::layout::AttachmentManager::inst()->reset();
        for (const unsigned id : parts) {
            if (sdf::SdfManager::ExistsAs(id))
                vtl::layout::Remove(id);
        }
        parts.clear();
        // The scenarios and saved states a test loaded.
        vtl::simulation::Clear();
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

    // A stand-in controller registered for the rest of the test, with these
    // signals (id: name and kind).
    FakeController& standInController(const std::string& name,
                                      const std::map<unsigned, std::pair<std::string, vtl::SignalType>>& made = {})
    {
        StandIn& standIn = standIns.emplace_back();
        standIn.controller = std::make_unique<FakeController>(sdf::SdfManager::GenerateNextId(), name);
        for (const auto& [id, signal] : made) {
            standIn.signalsMade.push_back(std::make_unique<ControllerSignal>(signal.first, signal.second));
            standIn.controller->signalMap.emplace(id, standIn.signalsMade.back().get());
        }
        sdf::SdfManager::Add(standIn.controller.get());
        return *standIn.controller;
    }

    std::filesystem::path folder;
    std::vector<unsigned> parts;
    std::unique_ptr<plugin::home::HomeAddon> home;
    std::unique_ptr<QObject> smart;

private:
    // Kept until the fixture goes: the test's commands are undone in
    // TearDown, and may set the controller's signals.
    struct StandIn {
        std::vector<std::unique_ptr<ControllerSignal>> signalsMade;
        std::unique_ptr<FakeController> controller;
    };
    std::vector<StandIn> standIns;
};

} // namespace smartaddontest
