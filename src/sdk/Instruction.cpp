/*
 * Looks the instruction up through its stored reference at each call; getName returns the display
 * string.
 */
#include "sdk/Instruction.h"

#include "sdk/Roads.h"

#include "task/Instruction.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(Instruction);

unsigned Instruction::getId() const { return sdk::Resolve<task::Instruction>(ref, "Instruction")->getId(); }

std::string Instruction::getName()
{
    return sdk::Resolve<task::Instruction>(ref, "Instruction")->getDisplayString();
}

} // namespace vtl
