#pragma once

// What the task-data views share (internal): the item behind a view and the
// controller of its task.

#include "sdk/Roads.h"

#include "controller/ControllerInterface.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <string>

namespace vtl::sdk {

// The controller of the task that owns the item, or of the task `taskId`;
// std::runtime_error when the task has none.
inline ControllerInterface* ControllerOf(unsigned taskId)
{
    auto* task = sdf::SdfManager::ExistsAs<task::Task>(taskId) ? sdf::SdfManager::Get<task::Task>(taskId) : nullptr;
    if (!task)
        throw std::runtime_error("Task " + std::to_string(taskId) + " does not exist");
    const unsigned controllerId = task->getControllerId();
    ControllerInterface* controller =
        sdf::SdfManager::Exists(controllerId) ? task->getController() : nullptr;
    if (!controller)
        throw std::runtime_error("Task " + std::to_string(taskId) + " has no controller");
    return controller;
}

} // namespace vtl::sdk
