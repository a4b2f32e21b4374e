/*
 * Supplies the default body of each visit declared by the two visitor classes. The macros stamp
 * out one overload per position, and each default forwards to the virtual OnVisitNotImplemented of
 * its own class, so a derived visitor can change the answer for all unhandled kinds by overriding
 * that one function.
 */
#include "cadcam/ToolVisitor.h"

#include <stdexcept>

namespace cadcam {

// Two positions mapped to the same class would define the same overload twice and fail to compile,
// which is why unmodelled positions get distinct placeholder types.
#define KORVELLE_TOOL_VISIT(N)                                                                                \
    void ToolVisitor::Visit(const ToolOfVisit<N>&)                                                            \
    {                                                                                                          \
        OnVisitNotImplemented();                                                                               \
    }
KORVELLE_FOR_EACH_TOOL_VISIT(KORVELLE_TOOL_VISIT)
#undef KORVELLE_TOOL_VISIT

void ToolVisitor::OnVisitNotImplemented()
{
    throw std::logic_error("TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
}

#define KORVELLE_BRANCH_VISIT(N)                                                                              \
    void ToolBranchVisitor::Visit(const ToolOfBranch<N>&)                                                     \
    {                                                                                                          \
        OnVisitNotImplemented();                                                                               \
    }
KORVELLE_BRANCH_VISIT(1)
KORVELLE_BRANCH_VISIT(2)
KORVELLE_BRANCH_VISIT(3)
KORVELLE_BRANCH_VISIT(4)
KORVELLE_BRANCH_VISIT(5)
KORVELLE_BRANCH_VISIT(6)
KORVELLE_BRANCH_VISIT(7)
KORVELLE_BRANCH_VISIT(8)
#undef KORVELLE_BRANCH_VISIT

void ToolBranchVisitor::OnVisitNotImplemented()
{
    throw std::logic_error("TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED");
}

} // namespace cadcam
