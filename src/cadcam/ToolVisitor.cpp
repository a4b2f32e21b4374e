#include "cadcam/ToolVisitor.h"

#include <stdexcept>

namespace cadcam {

void ToolVisitor::Visit(const SphereMill&)
{
    OnVisitNotImplemented();
}

void ToolVisitor::Visit(const RevolvedTool&)
{
    OnVisitNotImplemented();
}

void ToolVisitor::OnVisitNotImplemented()
{
    throw std::logic_error("TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
}

void ToolBranchVisitor::Visit(const RevolvedTool&)
{
    OnVisitNotImplemented();
}

void ToolBranchVisitor::OnVisitNotImplemented()
{
    throw std::logic_error("TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
}

} // namespace cadcam
