#pragma once

#include "TaskTestSupport.h"

#include "task/ActionInst.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <string>
#include <utility>
#include <vector>

namespace tasktest {

using ArgList = std::vector<std::pair<std::string, unsigned>>;

// Appends an "instruction" element with numeric arguments (registered ids
// drawn here) to holder.
inline ElementPtr appendInstruction(const ElementPtr& holder, unsigned id, const std::string& kind,
                                    const ArgList& args)
{
    auto element = holder->appendObject("instruction", id, kind);
    for (const auto& [name, value] : args)
        element->appendObject("argument", sdf::SdfManager::GenerateNextId(), name)->set("value", value);
    return element;
}

inline ElementPtr appendAction(const ElementPtr& holder, unsigned id, const std::string& display,
                               const std::string& content)
{
    auto element = holder->appendObject("instruction", id, "ActionInst");
    element->appendObject("argument", sdf::SdfManager::GenerateNextId(), "display")->set("value", display);
    element->appendObject("argument", sdf::SdfManager::GenerateNextId(), "content")->set("value", content);
    return element;
}

// An element not yet in any path, as callers hand them to createInstruction.
inline ElementPtr detached(ElementPtr element)
{
    element->removeFromParent();
    return element;
}

inline std::vector<unsigned> elementOrder(const vtl::task::Path& path)
{
    std::vector<unsigned> ids;
    for (const auto& child : path.getElement()->children("instruction"))
        ids.push_back(child->getId());
    return ids;
}

// A built task with the items that moves refer to, and builders of moves.
class TaskWithItems
{
public:
    TaskWithItems()
    {
        vtl::task::Init();
        task = s.buildTask();
        tool0 = task->getTool0()->getId();
        wobj0 = task->getWobj0()->getId();
        speed = task->getSpeedId("v100");
        zone = itemNamed<vtl::task::DataItem>(*task, "z10")->getId();
    }

    unsigned next() const { return sdf::SdfManager::GenerateNextId(); }

    unsigned robTarget(const std::string& name)
    {
        return vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(), name)->getId();
    }
    unsigned jointTarget(const std::string& name)
    {
        return vtl::task::JointTargetDataItem::Build(task, next(), vtl::rob::JointTargetA(), name, {})->getId();
    }

    // The arguments of a move kind in their order; circle only for MoveC.
    ArgList moveArgs(const std::string& kind, unsigned target, unsigned circle = 0, unsigned wobj = 0) const
    {
        ArgList args;
        if (kind == "MoveC")
            args.emplace_back("cirpoint", circle);
        args.emplace_back("topoint", target);
        args.emplace_back("speed", speed);
        args.emplace_back("zone", zone);
        args.emplace_back("tool", tool0);
        args.emplace_back("wobj", wobj ? wobj : wobj0);
        return args;
    }

    vtl::task::Path* newPath() { return vtl::task::Path::Build(task, next(), 0); }

    // A move to a new robot target named target (MoveAbsJ: a joint target).
    vtl::task::MoveInst* addMove(vtl::task::Path* path, const std::string& kind, const std::string& target,
                                 unsigned wobj = 0)
    {
        const unsigned targetId = kind == "MoveAbsJ" ? jointTarget(target) : robTarget(target);
        const unsigned circleId = kind == "MoveC" ? robTarget(target + "_via") : 0;
        auto element = detached(appendInstruction(path->getElement(), next(), kind,
                                                  moveArgs(kind, targetId, circleId, wobj)));
        return dynamic_cast<vtl::task::MoveInst*>(
            path->createInstruction(static_cast<unsigned>(path->size()), element));
    }
    vtl::task::ActionInst* addAction(vtl::task::Path* path, const std::string& display)
    {
        auto element = detached(appendAction(path->getElement(), next(), display, "! " + display));
        return dynamic_cast<vtl::task::ActionInst*>(
            path->createInstruction(static_cast<unsigned>(path->size()), element));
    }

    Station s;
    vtl::task::Task* task = nullptr;
    unsigned tool0 = 0;
    unsigned wobj0 = 0;
    unsigned speed = 0;
    unsigned zone = 0;
};

} // namespace tasktest
