#pragma once

namespace cadcam {

class RevolvedTool;
class SphereMill;

// Tool classes and tool families that the visitor interfaces name by their
// position but that no part of the system models yet.
template <int Position>
struct PlaceholderTool
{
};
template <int Position>
struct PlaceholderToolBranch
{
};

// The class that visit number Position of ToolVisitor takes.
template <int Position>
struct ToolOfVisitT
{
    using type = PlaceholderTool<Position>;
};
template <>
struct ToolOfVisitT<27>
{
    using type = SphereMill;
};
// Revolved tools that do not dispatch on their own, typed ones included.
template <>
struct ToolOfVisitT<42>
{
    using type = RevolvedTool;
};
template <int Position>
using ToolOfVisit = typename ToolOfVisitT<Position>::type;

// The family that branch visit number Position of ToolBranchVisitor takes.
template <int Position>
struct ToolOfBranchT
{
    using type = PlaceholderToolBranch<Position>;
};
// The revolved family: every RevolvedTool and its subclasses.
template <>
struct ToolOfBranchT<7>
{
    using type = RevolvedTool;
};
template <int Position>
using ToolOfBranch = typename ToolOfBranchT<Position>::type;

// Expands F(n) for the positions of the 42 tool visits, in order.
#define KORVELLE_FOR_EACH_TOOL_VISIT(F)                                                                       \
    F(1) F(2) F(3) F(4) F(5) F(6) F(7) F(8) F(9) F(10) F(11) F(12) F(13) F(14) F(15) F(16) F(17) F(18) F(19)   \
    F(20) F(21) F(22) F(23) F(24) F(25) F(26) F(27) F(28) F(29) F(30) F(31) F(32) F(33) F(34) F(35) F(36)     \
    F(37) F(38) F(39) F(40) F(41) F(42)

// One visit per concrete tool class. A derived visitor overrides the visits
// of the kinds it handles; every other kind ends in OnVisitNotImplemented.
class ToolVisitor
{
public:
    virtual ~ToolVisitor() = default;

#define KORVELLE_TOOL_VISIT(N) virtual void Visit(const ToolOfVisit<N>& tool);
    KORVELLE_FOR_EACH_TOOL_VISIT(KORVELLE_TOOL_VISIT)
#undef KORVELLE_TOOL_VISIT

    // Throws std::logic_error "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED".
    virtual void OnVisitNotImplemented();
};

// One visit per family of tools.
class ToolBranchVisitor
{
public:
    virtual ~ToolBranchVisitor() = default;

    virtual void Visit(const ToolOfBranch<1>& tool);
    virtual void Visit(const ToolOfBranch<2>& tool);
    virtual void Visit(const ToolOfBranch<3>& tool);
    virtual void Visit(const ToolOfBranch<4>& tool);
    virtual void Visit(const ToolOfBranch<5>& tool);
    virtual void Visit(const ToolOfBranch<6>& tool);
    virtual void Visit(const ToolOfBranch<7>& tool);
    virtual void Visit(const ToolOfBranch<8>& tool);

    // Throws std::logic_error "TOOL_VISITOR_METHOD_VISIT_IS_NOT_IMPLEMENTED".
    virtual void OnVisitNotImplemented();
};

} // namespace cadcam
