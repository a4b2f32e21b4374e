/*
 * Holds the two texts of an action instruction both as stored arguments and as member copies that
 * the getters read.
 */
#include "task/ActionInst.h"

#include <stdexcept>

namespace vtl::task {

const std::array<std::string_view, 2> ActionInst::ArgNames{"display", "content"};

ActionInst::ActionInst(std::shared_ptr<sdf::Element> element_)
    : Instruction(std::move(element_), GetObjectType())
    , InstructionN<2>(this)
{
    // The indices follow ArgNames, 0 for display and 1 for content, and setArgValue relies on the
    // same order.
    display = args[0]->asString();
    content = args[1]->asString();
}

std::string_view ActionInst::GetArgName(unsigned index)
{
    if (index >= ArgNames.size())
        throw std::out_of_range("invalid array<T, N> subscript");
    return ArgNames[index];
}

std::string ActionInst::getDisplayString() const
{
    return display;
}

void ActionInst::setArgValue(const std::string& argName, const std::string& value)
{
    if (argName == "display") {
        // Stored first, so if this throws, the member copy keeps its old text.
        args[0]->setValueFromString(value);
        display = value;
    } else if (argName == "content") {
        args[1]->setValueFromString(value);
        content = value;
    } else {
        throw std::logic_error("an action instruction has no argument \"" + argName + "\"");
    }
}

} // namespace vtl::task
