#include "plugins/taskdata/command/InsertInstruction.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/ActionInst.h"
#include "task/MoveInst.h"
#include "task/Path.h"

#include <stdexcept>

namespace plugin::taskdata {

namespace {

const vtl::task::InstMeta& metaOf(sdf::ObjectType kind)
{
    for (const auto& [type, meta] : vtl::task::Instruction::GetAllTypeMetas()) {
        if (meta.objectType == kind)
            return meta;
    }
    throw std::logic_error("no instruction kind of type " + std::to_string(int(kind)) + " is registered");
}

template <typename Value>
vtl::task::Instruction* insert(vtl::task::Path* path, const vtl::task::InstMeta& meta, unsigned index, unsigned id,
                               std::optional<bool> userTaught, const std::vector<Value>& values)
{
    if (!path)
        throw std::logic_error("no path to insert an instruction into");
    if (values.size() != meta.argCount)
        throw std::logic_error("a " + meta.name + " takes " + std::to_string(meta.argCount) + " arguments");
    auto element = path->getElement()->appendObject("instruction", id, vtl::task::Instruction::ToLower(meta.name));
    element->removeFromParent();
    if (userTaught)
        element->set("source", std::string(*userTaught ? "user" : "process"));
    for (unsigned i = 0; i < meta.argCount; ++i)
        element->appendObject("argument", sdf::SdfManager::GenerateNextId(), meta.argName(i))->set("value", values[i]);
    return path->createInstruction(index, element);
}

}  // namespace

vtl::task::MoveInst* InsertMove(vtl::task::Path* path, sdf::ObjectType kind, unsigned index, unsigned id,
                                std::optional<bool> userTaught, const std::vector<unsigned>& argumentIds)
{
    const auto& meta = metaOf(kind);
    auto* move = dynamic_cast<vtl::task::MoveInst*>(insert(path, meta, index, id, userTaught, argumentIds));
    if (!move)
        throw std::logic_error(meta.name + " is no move");
    return move;
}

vtl::task::ActionInst* InsertAction(vtl::task::Path* path, unsigned index, unsigned id, const std::string& display,
                                    const std::string& content)
{
    const auto& meta = metaOf(sdf::ObjectType::ActionInst);
    return static_cast<vtl::task::ActionInst*>(
        insert(path, meta, index, id, std::nullopt, std::vector<std::string>{display, content}));
}

}  // namespace plugin::taskdata
