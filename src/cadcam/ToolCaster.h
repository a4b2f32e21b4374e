#pragma once

#include "cadcam/ToolVisitor.h"

#include <memory>

namespace cadcam {

class Tool;

class ToolCaster
{
public:
    // Accepts the revolved family only; any other family sets `illegal`.
    class Casting2RevolvedChecker : public ToolBranchVisitor
    {
    public:
        explicit Casting2RevolvedChecker(int throwOnIllegal_) : throwOnIllegal(throwOnIllegal_ != 0) {}

        using ToolBranchVisitor::Visit;
        void Visit(const RevolvedTool&) override {}
        // Throws std::logic_error "Casting2RevolvedChecker: Illegal casting"
        // when built to throw.
        void OnVisitNotImplemented() override;

        bool IsIllegal() const { return illegal; }

    private:
        bool illegal = false;
        bool throwOnIllegal;
    };

    // The same tool as a revolved tool, sharing ownership with the argument;
    // throws std::logic_error "Casting2RevolvedChecker: Illegal casting" for
    // a tool of another family or an empty pointer.
    static std::shared_ptr<RevolvedTool> CastToRevolvedTool(const std::shared_ptr<Tool>& tool);
};

} // namespace cadcam
