#include "cadcam/ToolCaster.h"

#include "cadcam/Tool.h"

#include <stdexcept>

namespace cadcam {

namespace {

[[noreturn]] void ThrowIllegalCasting()
{
    throw std::logic_error("Casting2RevolvedChecker: Illegal casting");
}

} // namespace

void ToolCaster::Casting2RevolvedChecker::OnVisitNotImplemented()
{
    illegal = true;
    if (throwOnIllegal)
        ThrowIllegalCasting();
}

std::shared_ptr<RevolvedTool> ToolCaster::CastToRevolvedTool(const std::shared_ptr<Tool>& tool)
{
    if (!tool)
        ThrowIllegalCasting();
    Casting2RevolvedChecker checker(1);
    tool->AcceptVirtual(static_cast<ToolBranchVisitor&>(checker));
    return std::static_pointer_cast<RevolvedTool>(tool);
}

} // namespace cadcam
