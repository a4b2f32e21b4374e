#pragma once

namespace cadcam {

class RevolvedTool;
class SphereMill;

// One entry per concrete tool class. A derived visitor overrides the entries
// of the kinds it handles; every other kind ends in OnVisitNotImplemented.
class ToolVisitor
{
public:
    virtual ~ToolVisitor() = default;

    virtual void Visit(const SphereMill& tool);
    // Revolved tools that do not dispatch on their own, typed ones included.
    virtual void Visit(const RevolvedTool& tool);

    // Throws std::logic_error "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED".
    virtual void OnVisitNotImplemented();
};

// One entry per family of tools.
class ToolBranchVisitor
{
public:
    virtual ~ToolBranchVisitor() = default;

    // The revolved family: every RevolvedTool and its subclasses.
    virtual void Visit(const RevolvedTool& tool);

    // Throws std::logic_error "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED".
    virtual void OnVisitNotImplemented();
};

} // namespace cadcam
