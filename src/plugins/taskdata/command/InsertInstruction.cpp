#include "plugins/taskdata/command/InsertInstruction.h"

#include "task/ActionInst.h"
#include "task/MoveInst.h"
#include "task/Path.h"

#include <stdexcept>

namespace plugin::taskdata {

vtl::task::MoveInst* InsertMove(vtl::task::Path* path, sdf::ObjectType kind, unsigned index, unsigned id,
                                std::optional<bool> userTaught, const std::vector<unsigned>& argumentIds)
{
    if (!path)
        throw std::logic_error("no path to insert a move into");
    // The path's factory knows the kinds by their classes.
    for (const auto& [type, meta] : vtl::task::Instruction::GetAllTypeMetas()) {
        if (meta.objectType != kind)
            continue;
        const std::vector<vtl::task::Path::ArgValue> values(argumentIds.begin(), argumentIds.end());
        auto* move = dynamic_cast<vtl::task::MoveInst*>(path->insertInstruction(type, index, id, userTaught, values));
        if (!move)
            throw std::logic_error(meta.name + " is no move");
        return move;
    }
    throw std::logic_error("no instruction kind of type " + std::to_string(int(kind)) + " is registered");
}

vtl::task::ActionInst* InsertAction(vtl::task::Path* path, unsigned index, unsigned id, const std::string& display,
                                    const std::string& content)
{
    if (!path)
        throw std::logic_error("no path to insert an action instruction into");
    return path->insertInstruction<vtl::task::ActionInst>(index, id, std::nullopt, display, content);
}

}  // namespace plugin::taskdata
