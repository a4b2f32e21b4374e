/*
 * Gives the process tests a station with turned frames and a ready plug-in, and the means to check
 * what happens there. ProcessTest builds on the operation fixture and leaves the undo stack empty;
 * tests then call actions by name through invoke and step through the undo stack. Events can
 * listen to the broker meanwhile and logs what it hears as text, which tests compare with strings
 * from its own formatter. Poses are compared within a tolerance that allows for rounding.
 */
#pragma once

#include "plugins/process/ProcessAddon.h"

#include "task/OperationTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "rob/Dir.h"
#include "rob/Orient.h"
#include "rob/Rotation.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace processtest {

using Pose = vtl::rob::PoseTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;
using Dir = vtl::rob::DirTemplate<double>;

// Takes degrees and converts them, so 90 becomes pi / 2 for the rotation.
inline Pose turned(double x, double y, double z, double degrees, const Dir& axis)
{
    return Pose(Pos(x, y, z),
                vtl::rob::OrientTemplate<double>(vtl::rob::RotationTemplate<double>(degrees * std::numbers::pi / 180.0, axis)));
}

inline void expectPose(const Pose& actual, const Pose& expected)
{
    EXPECT_NEAR(actual.pos.x, expected.pos.x, 1e-9);
    EXPECT_NEAR(actual.pos.y, expected.pos.y, 1e-9);
    EXPECT_NEAR(actual.pos.z, expected.pos.z, 1e-9);
    // q and -q are one orientation.
    const auto& a = actual.orient;
    const auto& b = expected.orient;
    // For unit quaternions the product is 1 or -1 when the orientations agree, hence the absolute
    // value. A shortfall of 1e-9 corresponds to an angle of about 9e-5 radians.
    const double dot = a.q1 * b.q1 + a.q2 * b.q2 + a.q3 * b.q3 + a.q4 * b.q4;
    EXPECT_NEAR(std::abs(dot), 1.0, 1e-9);
}

// The broker's operation and instruction events, in order, as "event:id".
class Events
{
public:
    // The connections capture this and have no receiver object that would end them, so the
    // destructor has to. For the same reason the class cannot be copied: a copy would hold
    // connections that write into the first object.
    Events()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connections = {
            QObject::connect(broker, &B::operationAdded,
                             [this](vtl::task::Operation* op) { add("operationAdded", op->getId()); }),
            QObject::connect(broker, &B::operationRemoved, [this](uint id) { add("operationRemoved", id); }),
            QObject::connect(broker, &B::instructionAdded,
                             [this](const vtl::task::Instruction* inst, const vtl::task::Path*, uint index) {
                                 add("instructionAdded", inst->getId(), index);
                             }),
            QObject::connect(broker, &B::instructionRemoved, [this](uint id, uint) { add("instructionRemoved", id); }),
        };
    }
    ~Events()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    static std::string of(const char* event, unsigned id) { return std::string(event) + ":" + std::to_string(id); }
    static std::string of(const char* event, unsigned id, unsigned index)
    {
        // Gives "instructionAdded:12@3" for id 12 at index 3.
        return of(event, id) + "@" + std::to_string(index);
    }

    // Leaves the log empty, so the next call returns only events that came after this one.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;

private:
    void add(const char* event, unsigned id) { events.push_back(of(event, id)); }
    void add(const char* event, unsigned id, unsigned index) { events.push_back(of(event, id, index)); }

    std::vector<QMetaObject::Connection> connections;
};

// A task on a turned task frame with Workobject_1 (turned user and object
// frames), the plug-in's actions and delete handlers registered, and an
// empty undo stack.
class ProcessTest : public ::testing::Test, public tasktest::OperationFixture
{
protected:
    ProcessTest()
    {
        // The command manager is one object for the whole program and may still hold commands of
        // an earlier test.
        vtl::CommandManager::inst()->clear();
        s.controller->setTaskFrame(turned(500, -200, 100, 30, Dir(0, 0, 1)), false);
        vtl::rob::WObjData data;
        data.uframe = turned(100, 50, 0, 90, Dir(0, 0, 1));
        data.oframe = turned(0, 0, 20, 90, Dir(1, 0, 0));
        wobj1 = vtl::task::WObjDataItem::Build(task, next(), data, "Workobject_1", 0)->getId();
        addon = std::make_unique<plugin::process::ProcessAddon>();
        addon->extensionsInitialized();
    }
    // Runs before the plug-in and the base fixture's station are destroyed, so the commands go
    // while both still exist.
    ~ProcessTest() override { vtl::CommandManager::inst()->clear(); }

    // The world pose of Workobject_1's object frame, from its parts.
    Pose objectFrame() const
    {
        // Repeats the constructor's numbers instead of reading the frames back, so it checks them
        // independently; change both together. The origin comes out at about (561.6, -106.7, 120).
        return turned(500, -200, 100, 30, Dir(0, 0, 1)) * turned(100, 50, 0, 90, Dir(0, 0, 1)) *
               turned(0, 0, 20, 90, Dir(1, 0, 0));
    }

    vtl::task::GenericOperation* generic(unsigned parentId = 0)
    {
        return dynamic_cast<vtl::task::GenericOperation*>(create(task->getElement(), "Generic", parentId));
    }

    // The action's result; invalid when it failed (failure has the text).
    QVariant invoke(const QString& name, const QVariantList& args)
    {
        // Cleared on each call, so a text found afterwards belongs to this action. The connection
        // lasts only for the call.
        failure.clear();
        auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                           [this](const QString&, const QString& text) { failure = text; });
        const QVariant result = vtl::ActionManager::inst()->invokeAction(name, args);
        QObject::disconnect(connection);
        return result;
    }

    static void undo() { vtl::CommandManager::inst()->undo(); }
    static void redo() { vtl::CommandManager::inst()->redo(); }

    std::vector<std::string> instructionTexts(const vtl::task::Path& path) const
    {
        std::vector<std::string> texts;
        // The cast is there because getInstructions is not const; the path is only read.
        for (vtl::task::Instruction* instruction : const_cast<vtl::task::Path&>(path).getInstructions())
            texts.push_back(instruction->getDisplayString());
        return texts;
    }

    unsigned wobj1 = 0;
    std::unique_ptr<plugin::process::ProcessAddon> addon;
    QString failure;
};

} // namespace processtest
