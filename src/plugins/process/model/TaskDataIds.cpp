/*
 * Resolves data item ids by searching a task's item list afresh on each call, so no result
 * outlives a change to the task. Each function starts from taskOf, whose null for an unknown id
 * becomes false or 0 for the caller.
 */
#include "plugins/process/model/TaskDataIds.h"

#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

namespace plugin::process {

namespace {

// Tells the kind by the item's dynamic type; a null item is of no kind, which lets the callers
// test the kind before they touch the item.
bool isOfKind(const vtl::task::DataItem* item, DataKind kind)
{
    switch (kind) {
    case DataKind::Speed:
        return dynamic_cast<const vtl::task::SpeedDataItem*>(item) != nullptr;
    case DataKind::Zone:
        return dynamic_cast<const vtl::task::ZoneDataItem*>(item) != nullptr;
    case DataKind::Workobject:
        return dynamic_cast<const vtl::task::WObjDataItem*>(item) != nullptr;
    case DataKind::Tooldata:
        return dynamic_cast<const vtl::task::ToolDataItem*>(item) != nullptr;
    }
    return false;
}

const vtl::task::Task* taskOf(unsigned taskId)
{
    // The registry is asked whether the id is a task before it is fetched as one.
    return taskId != 0 && sdf::Contains<vtl::task::Task>(taskId) ? sdf::Get<vtl::task::Task>(taskId) : nullptr;
}

}  // namespace

bool IsTask(unsigned taskId)
{
    return taskOf(taskId) != nullptr;
}

unsigned DataIdNamed(unsigned taskId, DataKind kind, const std::string& name)
{
    const vtl::task::Task* task = taskOf(taskId);
    if (!task)
        return 0;
    for (const vtl::task::DataItem* item : task->getDataItems()) {
        if (isOfKind(item, kind) && item->getDisplayString() == name)
            return item->getId();
    }
    return 0;
}

unsigned DataIdOrDefault(unsigned taskId, DataKind kind, unsigned id, const std::string& defaultName)
{
    const vtl::task::Task* task = taskOf(taskId);
    if (id == 0 || !task)
        return 0;
    for (const vtl::task::DataItem* item : task->getDataItems()) {
        if (isOfKind(item, kind) && item->getId() == id)
            return id;
    }
    // Reached when the id matches no item of the wanted kind, even if an item of another kind has
    // it.
    return DataIdNamed(taskId, kind, defaultName);
}

}  // namespace plugin::process
