#pragma once

#include "sdformat/SdfContainer.h"

namespace vtl::layout {
class Manipulator;
}
namespace vtl::task {
class Task;
}

namespace sdf {

// The wrist of a robot. It only hands out the robot and the task; it never
// calls them.
class WristInterface : public SdfContainer
{
public:
    WristInterface(std::shared_ptr<Element> element, vtl::layout::Manipulator* manipulator, unsigned robotId);
    WristInterface(const WristInterface&) = default;
    WristInterface(WristInterface&&) = default;
    WristInterface& operator=(const WristInterface&) = default;
    WristInterface& operator=(WristInterface&&) = default;
    ~WristInterface() override;

    vtl::layout::Manipulator* getManipulator() const { return manipulator; }
    unsigned getRobotId() const { return robotId; }
    vtl::task::Task* getTask() const { return task; }
    void setTask(vtl::task::Task* newTask) { task = newTask; }

private:
    vtl::layout::Manipulator* manipulator = nullptr;
    unsigned robotId = 0;
    vtl::task::Task* task = nullptr;
};

} // namespace sdf
