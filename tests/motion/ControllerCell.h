/*
 * Sets up a live MotionController over a simulated arm, so that tests can queue moves or query it
 * and then read back joints, queued segments and gate counts. The build method writes station and
 * controller XML, loads both and leaves the controller in program mode; a test must call it before
 * it uses the controller, the group or helpers such as target and present. The simulation engine
 * is shared, so it is reset both before and after a test.
 */
#pragma once

#include "MotionEvents.h"
#include "MotionTestSupport.h"
#include "physics/PhysicsTestSupport.h"
#include "simulation/SimTestSupport.h"

#include "motion/InstructionManagerInterface.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/MotionController.h"
#include "rob/Move.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace motiontest {

using vtl::motion::MotionController;
using vtl::rob::Pose;

// The instruction gate as the controller sees it: counts what it is told.
// onNext runs inside notifyNextInst, as the gate's own work would.
class RecordingGate : public vtl::motion::InstructionManagerInterface {
public:
    // onNext runs before the count rises and without the mutex held. A test that returns from
    // waitForNexts therefore knows that the callback is done, and the callback may itself read the
    // counters without a deadlock.
    void notifyNextInst() override
    {
        if (onNext)
            onNext();
        add(next);
    }
    void notifyCancelExec() override { add(cancel); }
    void notifyStop() override { add(stop); }

    int nexts() const { return read(next); }
    int cancels() const { return read(cancel); }
    int stops() const { return read(stop); }
    // The number is a total since the gate was made, not a number of further calls. False means
    // that it was not reached within 20 seconds.
    bool waitForNexts(int n) { return waitUntil([&] { return next >= n; }); }
    bool waitForCancels(int n) { return waitUntil([&] { return cancel >= n; }); }

    std::function<void()> onNext;

private:
    void add(int& counter)
    {
        {
            std::lock_guard lock(mutex);
            ++counter;
        }
        changed.notify_all();
    }
    int read(const int& counter) const
    {
        std::lock_guard lock(mutex);
        return counter;
    }
    template <typename Predicate>
    bool waitUntil(Predicate predicate)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), predicate);
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    int next = 0;
    int cancel = 0;
    int stop = 0;
};

// A station with the six-axis arm of motiontest::arm() standing at a turned
// and shifted task frame, its robot unit and group registered with the
// motion manager, and a controller over them reset for program moves. With
// a device, a turntable (one revolute joint about z) is the group's external
// axis 1.
class ControllerCell : public physicstest::KinematicTest {
protected:
    static constexpr double Tolerance = 1e-6;

    void SetUp() override
    {
        physicstest::KinematicTest::SetUp();
        simtest::resetEngine();
        // The controller plug-in's settings, handed over before any controller
        // is made, as the plug-in does when it starts.
        vtl::motion::InitSettings({0.5, 5.0, 1.0, 0.5});
    }

    void TearDown() override
    {
        // The controller goes first because it still points at the group, which belongs to the
        // motion manager and is unloaded next. The engine and the station models follow. Both
        // conditions cover a test that never called build, or whose build ended early.
        if (controller) {
            controller->stopMotion();
            controller.reset();
        }
        // What the cell's controller loaded goes with it, as a controller's does.
        if (controllerElement)
            vtl::motion::Unload(controllerId);
        simtest::resetEngine();
        physicstest::KinematicTest::TearDown();
    }

    // Builds the cell; the robot stands at `start`.
    void build(const RobJoint& start, bool withDevice = false)
    {
        // Ids come in blocks of 200 that are not reused within the process, so cells built one
        // after another do not collide. Counted from base, the arm starts at 0, the controller is
        // 50, its units are 51 and 52, the group is 53 and the device starts at 100.
        static unsigned nextBase = 60000;
        base = nextBase;
        nextBase += 200;
        const unsigned manipulatorId = base;
        const unsigned deviceId = base + 100;
        model(manipulator(armXml(manipulatorId)));
        // The station's copy of the frame, as its text reads back.
        taskFrame = vtl::physics::GetWorldPose(manipulatorId);
        if (withDevice) {
            // The table itself turns from -90 to 90, while its unit below has soft limits of -80
            // and 80. A value such as 85 is thus outside the controller's limit alone.
            physicstest::JointSpec turn;
            turn.index = 1;
            turn.parentLink = deviceId + 1;
            turn.childLink = deviceId + 2;
            turn.lower = -90;
            turn.upper = 90;
            model(device(physicstest::mechanismXml("device", deviceId, {"0 0 0 1 0 0 0", "0 0 0 1 0 0 0"}, {turn})));
        }
        controllerId = base + 50;
        const unsigned robotUnit = base + 51;
        const unsigned deviceUnit = base + 52;
        const unsigned groupId = base + 53;
        std::string joints;
        const Limits limits;
        // The arm's joints get logical axis 0 and the table's joint gets 1, the number by which
        // tests address the external axis. Limits are indexed from 0, joints from 1.
        for (unsigned i = 1; i <= 6; ++i)
            joints += "<joint><order>" + std::to_string(i) + "</order><index>" + std::to_string(i) +
                      "</index><logical_axis>0</logical_axis><type>revolute</type><soft_upper>" +
                      std::to_string(limits.upper[i - 1]) + "</soft_upper><soft_lower>" +
                      std::to_string(limits.lower[i - 1]) + "</soft_lower></joint>";
        std::string xml = "<controller id=\"" + std::to_string(controllerId) + "\"><name>Ctrl</name>" +
                          "<mechanical_unit id=\"" + std::to_string(robotUnit) +
                          "\"><name>ROB_1</name><type>Robot</type><use_mechanism>" +
                          std::to_string(manipulatorId) + "</use_mechanism>" + joints +
                          "<activated>true</activated></mechanical_unit>";
        if (withDevice) {
            xml += "<mechanical_unit id=\"" + std::to_string(deviceUnit) +
                   "\"><name>TABLE</name><type>Device</type><use_mechanism>" + std::to_string(deviceId) +
                   "</use_mechanism><joint><order>1</order><index>1</index><logical_axis>1</logical_axis>"
                   "<xyz>0 0 1</xyz><type>revolute</type><soft_upper>80</soft_upper><soft_lower>-80</soft_lower>"
                   "</joint><activated>true</activated></mechanical_unit>";
        }
        xml += "<mechanical_unit_group id=\"" + std::to_string(groupId) + "\"><name>G</name><robot_unit>" +
               std::to_string(robotUnit) + "</robot_unit>" +
               (withDevice ? "<device_unit>" + std::to_string(deviceUnit) + "</device_unit>" : std::string()) +
               "</mechanical_unit_group></controller>";
        controllerElement = layouttest::parseStation(xml)->get("controller");
        // Load must come before the group lookup, and the pointer found is not owned here. If it
        // is null, the assertion leaves build before a controller exists.
        vtl::motion::Load(controllerId, taskFrame, controllerElement);
        group = vtl::motion::GetMechanicalUnitGroup(controllerId, groupId);
        ASSERT_TRUE(group);

        controller = std::make_unique<MotionController>(&gate);
        controller->addMechanicalUnitGroup(group);
        placeRobot(start);
        controller->resetMotion(vtl::MotionMode::Program);
    }

    // Sets the robot's joints and waits until the kinematic world has them.
    void placeRobot(const RobJoint& joints)
    {
        controller->setRobJoint(joints);
        simtest::drain();
    }

    RobJoint present()
    {
        // Waits for pending joint commands first; without that the reading could be the position
        // before the last command.
        simtest::drain();
        return controller->getRobJoint();
    }

    // The TCP target (task frame) of these joints with a robot-held tool.
    vtl::rob::RobTarget target(const RobJoint& q, const Pose& tool = Pose()) const
    {
        // The tool is multiplied on the right because it is given in the flange frame. The
        // configuration comes from the same joints, so that q can be picked again among the
        // solutions for this pose.
        vtl::rob::RobTarget t(flange(controller->getConfig(), q) * tool);
        t.confData = vtl::rob::ConfData::FromRobJoint(q, controller->getConfig());
        return t;
    }

    template <typename MoveType>
    MoveType* move(const vtl::rob::RobTarget& to, std::uint32_t id, bool fine = true, const Pose& tool = Pose())
    {
        // Allocated with plain new and not kept here: the caller has to hand it to an owner or
        // delete it.
        auto* m = new MoveType;
        m->target = to;
        m->instructionId = id;
        m->speed = vtl::rob::SpeedData(1000, 500, 1000, 500);
        m->zone = fine ? vtl::rob::ZoneData::fine : vtl::rob::ZoneData::z50;
        m->tool.tframe = tool;
        return m;
    }

    vtl::rob::MoveAbsJ* absj(const RobJoint& q, std::uint32_t id, bool fine = true)
    {
        auto* m = move<vtl::rob::MoveAbsJ>(vtl::rob::RobTarget(), id, fine);
        m->jointTarget = vtl::rob::JointTarget(q);
        return m;
    }

    // The queued segments as "Kind id" or "Error code id".
    std::vector<std::string> queue()
    {
        controller->waitIdle();
        // Indexed by the segment's kind, so the order must follow that enumeration. A fine linear
        // move with id 7 reads FineLinear 7; an error segment with code 50011 and id 4 reads Error
        // 50011 4.
        static const char* names[] = {"Error",  "Joint",        "FineJoint", "Linear",
                                      "FineLinear", "Circular", "FineCircular", "Corner"};
        std::vector<std::string> kinds;
        controller->getRunner().visitQueue([&](const vtl::motion::Segment& s) {
            std::string line = names[s.kind];
            if (s.isError())
                line += " " + static_cast<const vtl::motion::ErrorSegment&>(s).code;
            kinds.push_back(line + " " + std::to_string(s.instId));
        });
        return kinds;
    }

    // The arm of motiontest::arm() as a station manipulator at the task frame.
    std::string armXml(unsigned id) const
    {
        const Limits limits;
        // All links sit at the identity pose, so the axis points can be given in the arm's base
        // frame. The last three joints share one point, the wrist centre.
        const std::vector<std::string> points{"0 0 0", "150 0 450", "150 0 1050", "800 0 1250", "800 0 1250",
                                              "800 0 1250"};
        const std::vector<std::string> axes{"0 0 1", "0 1 0", "0 1 0", "1 0 0", "0 1 0", "1 0 0"};
        std::vector<physicstest::JointSpec> joints;
        for (unsigned i = 0; i < 6; ++i) {
            physicstest::JointSpec joint;
            joint.index = i + 1;
            joint.parentLink = id + 1 + i;
            joint.childLink = id + 2 + i;
            joint.pose = points[i] + " 1 0 0 0";
            joint.axis = axes[i];
            joint.lower = limits.lower[i];
            joint.upper = limits.upper[i];
            joints.push_back(joint);
        }
        // Joint 6 has id + 7 as its child link, so the wrist hangs on the last link. It lies 100
        // mm beyond the wrist centre, and its quarter turn about y points its z axis along axis 6.
        const std::string extra = "<kinematic_configuration>RRRRRR</kinematic_configuration><wrist id=\"" +
                                  std::to_string(id + 40) + "\"><name>Wrist</name><parent>" + std::to_string(id + 7) +
                                  "</parent><pose>900 0 1250 0.7071067811865476 0 0.7071067811865476 0</pose></wrist>";
        return physicstest::mechanismXml("manipulator", id, std::vector<std::string>(7, "0 0 0 1 0 0 0"), joints, extra,
                                         physicstest::poseText(taskFrame));
    }

    Pose taskFrame = physicstest::turned(1000, -500, 200, 30, vtl::rob::Dir(0, 0, 1));
    RecordingGate gate;
    MotionEvents events;
    std::unique_ptr<MotionController> controller;
    vtl::motion::MechanicalUnitGroup* group = nullptr;
    std::shared_ptr<sdf::Element> controllerElement;
    unsigned base = 0;
    unsigned controllerId = 0;
};

} // namespace motiontest
