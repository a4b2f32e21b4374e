#pragma once

#include "PathTestSupport.h"

#include "task/FeatureOperation.h"
#include "task/Operation.h"
#include "task/PathGenParams.h"
#include "task/ProcessParams.h"

#include "sdformat/SdfManager.h"

#include <string>
#include <vector>

namespace tasktest {

inline std::vector<unsigned> childElementIds(const sdf::SdfObject& object)
{
    std::vector<unsigned> ids;
    for (const auto& child : object.getElement()->children("child"))
        ids.push_back(child->asUInt());
    return ids;
}

inline std::vector<std::string> childLabels(const ElementPtr& element)
{
    std::vector<std::string> labels;
    for (const auto& child : element->elements())
        labels.push_back(child->label());
    return labels;
}

// A task with its items, and builders of operations; station-level
// operations left at the end are removed with their subtrees.
class OperationFixture : public TaskWithItems
{
public:
    ~OperationFixture()
    {
        for (const unsigned id : stationOperations) {
            if (sdf::Contains<vtl::task::Operation>(id))
                vtl::task::RemoveOperation(id);
        }
    }

    // An "operation" element of the given type, appended to holder (the
    // station element or the task element).
    ElementPtr operationElement(const ElementPtr& holder, const std::string& type, unsigned parentId = 0,
                                unsigned id = 0)
    {
        if (id == 0)
            id = next();
        auto element = holder->appendObject("operation", id, type + "_" + std::to_string(id));
        element->set("type", type);
        element->set("parent", parentId);
        if (holder == s.station)
            stationOperations.push_back(id);
        return element;
    }

    vtl::task::Operation* create(const ElementPtr& holder, const std::string& type, unsigned parentId = 0)
    {
        return vtl::task::Operation::Create(operationElement(holder, type, parentId));
    }

    vtl::task::ProcessOperation* buildProcess(unsigned taskId, unsigned parentId = 0, unsigned index = 0,
                                              const std::string& name = "Process")
    {
        const unsigned id = next();
        if (taskId == 0)
            stationOperations.push_back(id);
        return vtl::task::ProcessOperation::Build(id, taskId, name, parentId, index, nullptr, {}, {}, {});
    }

    // A path of the task owned by the path operation.
    vtl::task::Path* givePath(vtl::task::PathOperation* operation)
    {
        auto element = task->getElement()->appendObject("path", next(), "Path");
        element->set("parent", operation->getId());
        return operation->createPath(element);
    }

    // A path owned by a new path operation of the task, as machining
    // operations hold their moves.
    vtl::task::Path* newOperationPath()
    {
        return givePath(dynamic_cast<vtl::task::PathOperation*>(create(task->getElement(), "Generic")));
    }

    std::vector<unsigned> stationOperations;
};

} // namespace tasktest

// Reaches the private element writers of process operations.
namespace vtl::task {
struct ProcessOperationWriters
{
    static void pathGen(const std::shared_ptr<sdf::Element>& element, const vtl::process::PathGenParams& params)
    {
        ProcessOperation::savePathGenParams(element, params);
    }
    static void entryExit(const std::shared_ptr<sdf::Element>& element,
                          const vtl::process::EntryAndExitParams& params)
    {
        ProcessOperation::saveEntryAndExitParams(element, params);
    }
    static void approachRetract(const std::shared_ptr<sdf::Element>& element,
                                const vtl::process::ApproachRetractParams& params)
    {
        ProcessOperation::saveApproachRetractParams(element, params);
    }
    static void process(const std::shared_ptr<sdf::Element>& element, const ProcessParams* params)
    {
        ProcessOperation::saveProcessParams(element, params);
    }
};
} // namespace vtl::task
