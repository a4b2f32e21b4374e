#pragma once

// What the tests of moving objects share: pose helpers, a robot with a fake
// controller, and a stand-in for the controller plug-in's task-frame action.

#include "HomeTestSupport.h"

#include "rob/Pose.h"
#include "sdformat/SdfObject.h"
#include "support/ControllerStub.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace vtl::layout {
class Manipulator;
}
namespace vtl::task {
class Task;
}

namespace movetest {

using Pose = vtl::rob::PoseTemplate<double>;

Pose turned(double x, double y, double z, double degreesAboutZ);
// Same position within 1e-6 mm and same orientation (either quaternion sign).
::testing::AssertionResult samePose(const Pose& a, const Pose& b, double tolerance = 1e-6);

// A robot's controller as the layout sees it; its task frame is what the
// task-frame action below changes.
class FakeController : public sdf::SdfObject, public testsupport::ControllerStub {
public:
    explicit FakeController(unsigned id);
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return SdfObject::getName(); }
    void jogLinear(unsigned taskId, const Pose& pose) override { jogs.emplace_back(taskId, pose); }

    std::vector<std::pair<unsigned, Pose>> jogs;
};

// "vtl.modifyTaskFrame" as the controller plug-in has it, on fakes: records
// each call and pushes an undoable change of the fake's task frame.
class TaskFrameAction : public QObject {
public:
    struct Call {
        unsigned controllerId;
        Pose taskFrame;
        bool moveData;
        bool moveBase;
    };
    TaskFrameAction();
    ~TaskFrameAction() override;
    void add(FakeController* controller) { controllers.push_back(controller); }

    std::vector<Call> calls;

private:
    std::vector<FakeController*> controllers;
};

// A station with the home plug-in's actions, one robot at a non-identity
// pose with a non-identity task frame, and the task-frame stand-in.
class RobotStationTest : public hometest::ImportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh assembly at that world pose, taken out again at the end.
    unsigned makeAssembly(const std::string& name, const Pose& pose);

    vtl::layout::Manipulator* robot = nullptr;
    FakeController* controller = nullptr;
    vtl::task::Task* task = nullptr;
    TaskFrameAction* taskFrames = nullptr;
    unsigned robotId = 0;
    std::vector<unsigned> made;
};

} // namespace movetest
