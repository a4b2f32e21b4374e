#pragma once

// A station with the home plug-in's attach and detach actions and the smart
// plug-in's component types, and parts to attach.

#include "RenderDrain.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/smart/SmartShell.h"

#include "common/AtomicFile.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/AttachmentManager.h"
#include "layout/Layout.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "qmlgui/Init.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/ControllerStub.h"
#include "support/SimulationJobs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <filesystem>
#include <initializer_list>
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

// The main window's panes reach models through context properties of its
// engine, which a plug-in object or model made by a test while the window is
// open takes over: kept from before it is made (declared before it), the
// window's own are given back before it goes.
class WindowContextKept {
public:
    explicit WindowContextKept(std::initializer_list<const char*> properties)
    {
        for (QQmlEngine* engine : engines())
            for (const char* property : properties) {
                const QString name = QString::fromLatin1(property);
                kept.push_back({engine, name, engine->rootContext()->contextProperty(name)});
            }
    }
    ~WindowContextKept() { restore(); }
    WindowContextKept(const WindowContextKept&) = delete;
    WindowContextKept& operator=(const WindowContextKept&) = delete;

    void restore()
    {
        for (const Kept& entry : kept)
            if (entry.value.isValid())
                entry.engine->rootContext()->setContextProperty(entry.name, entry.value);
        kept.clear();
    }

private:
    struct Kept {
        QQmlEngine* engine;
        QString name;
        QVariant value;
    };
    // The GUI's engine and the one the plug-ins publish to, when open.
    static std::vector<QQmlEngine*> engines()
    {
        std::vector<QQmlEngine*> found;
        if (vtl::gui::gQmlEngine)
            found.push_back(vtl::gui::gQmlEngine);
        auto* published = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
        if (published && published != vtl::gui::gQmlEngine)
            found.push_back(published);
        return found;
    }
    std::vector<Kept> kept;
};

class SmartStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "smart-addon-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        vtl::CommandManager::inst()->clear();
        // Where a window test of the program opened the main window, the
        // station comes and goes through the window's own commands, so that
        // its plug-ins let go of everything of it.
        auto* actions = vtl::ActionManager::inst();
        inWindow = actions->hasAction(QStringLiteral("vtl.newStation"));
        if (inWindow) {
            ASSERT_EQ(actions->invokeAction(QStringLiteral("vtl.newStation"),
                                            {QStringLiteral("Cell"), QString::fromStdString(folder.string()), true}),
                      QVariant(true));
            // The view draws the new station on its render thread, from the
            // objects as they are then: the test changes them once it has.
            ASSERT_TRUE(RenderDrained());
        } else {
            vtl::station::Create(folder / "Cell.msln");
        }
        // The test's own actions: the window's plug-ins answer through their
        // own copy of the plug-in code, whose change feed the test does not hear.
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
        // Nothing the view still has to draw names an object that goes below.
        if (inWindow)
            EXPECT_TRUE(RenderDrained());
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
        if (inWindow)
            EXPECT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
        else
            vtl::station::Close();
        vtl::layout::ResetLayout();
        homeContext.restore();
        smart.reset();
        home.reset();
        // The window's plug-ins take back the actions and delete handlers
        // the test's replaced.
        if (inWindow) {
            for (const char* name : {"Home", "Smart"}) {
                const vtl::PluginSpec* spec = vtl::PluginManager::Spec(QString::fromLatin1(name));
                if (vtl::IPlugin* plugin = spec ? spec->plugin() : nullptr)
                    plugin->extensionsInitialized();
            }
        }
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
    // What the test's home plug-in publishes to the window's panes.
    WindowContextKept homeContext{{"logPaneModel", "homeMenuBarModel", "systemToolModels", "systemTrackModels",
                                   "systemPositionerModels", "uniquedFamilyRobotsModel", "movementModel",
                                   "attachmentModel"}};
    std::unique_ptr<plugin::home::HomeAddon> home;
    std::unique_ptr<QObject> smart;
    bool inWindow = false;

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
