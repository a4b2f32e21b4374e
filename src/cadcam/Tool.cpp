#include "cadcam/Tool.h"

#include "cadcam/ToolVisitor.h"

#include <stdexcept>

namespace cadcam {


double Tool::GetToolPartLength(ToolPartFlags selection) const
{
    const G3dBoundingBox<double> box = GetToolPartBoundingBox(selection);
    return box.IsInitialized() ? box.GetMaxZ() - box.GetMinZ() : 0.0;
}

G3dBoundingBox<double> Tool::StackUpToolPart(G3dBoundingBox<double>& stack, const G3dBoundingBox<double>& part)
{
    if (!part.IsInitialized())
        return part;
    if (!stack.IsInitialized()) {
        stack = part;
        return part;
    }
    const double top = stack.GetMaxZ();
    // Set corner by corner: a part box given upside down stays so.
    G3dBoundingBox<double> placed;
    placed.GetMin() = Point3d(part.GetMinX(), part.GetMinY(), part.GetMinZ() + top);
    placed.GetMax() = Point3d(part.GetMaxX(), part.GetMaxY(), part.GetMaxZ() + top);
    stack.Merge(placed);
    return placed;
}

G3dBoundingBox<double> Tool::StackUpToolPart(G3dBoundingBox<double>& stack, const ToolPartDefinition<double>& part)
{
    return StackUpToolPart(stack, part.GetBoundingBox3d());
}

void Tool::StackUpAndOrEnlargeBasedOnMatchingSelection(G3dBoundingBox<double>& stack, G3dBoundingBox<double>& result, ToolPartFlags selection,
                                                       const G3dBoundingBox<double>& part, ToolPartFlags partFlag)
{
    if (static_cast<std::int32_t>(selection) < static_cast<std::int32_t>(partFlag))
        return;
    const G3dBoundingBox<double> placed = StackUpToolPart(stack, part);
    if ((selection & partFlag) != 0 && placed.IsInitialized())
        result.Merge(placed);
}

void Tool::StackUpAndOrEnlargeBasedOnMatchingSelection(G3dBoundingBox<double>& stack, G3dBoundingBox<double>& result, ToolPartFlags selection,
                                                       const ToolPartDefinition<double>& part,
                                                       ToolPartFlags partFlag)
{
    StackUpAndOrEnlargeBasedOnMatchingSelection(stack, result, selection, part.GetBoundingBox3d(), partFlag);
}

RevolvedTool::RevolvedTool(const HolderDefinition<double>& holder_, const ArborDefinition<double>& arbor_)
    : arbor(arbor_), holder(holder_)
{
    // Called here, these run the base versions; restricting kinds check in
    // their own constructors.
    RevolvedTool::ValidateHolder(holder);
    RevolvedTool::ValidateArbor(arbor);
}

void RevolvedTool::AcceptVirtual(ToolBranchVisitor& visitor) const
{
    visitor.Visit(*this);
}

void RevolvedTool::AcceptVirtual(ToolVisitor& visitor) const
{
    visitor.Visit(*this);
}

void RevolvedTool::ValidateHolder(const HolderDefinition<double>&) {}

void RevolvedTool::ValidateArbor(const ArborDefinition<double>&) {}

TypedRevolvedTool::TypedRevolvedTool(const double& toolDiameter_, const HolderDefinition<double>& holder_,
                                     const double& fluteLength_, const ArborDefinition<double>& arbor_,
                                     const double& shoulderLength_)
    : RevolvedTool(holder_, arbor_)
{
    InternalConstructor(toolDiameter_, fluteLength_, shoulderLength_);
    shoulderDefinition.SetHeight(fluteLength);
    shoulderDefinition.SetDiameter(toolDiameter);
    ValidateShoulderDefinition();
}

void TypedRevolvedTool::InternalConstructor(double toolDiameter_, double fluteLength_, double shoulderLength_)
{
    toolDiameter = toolDiameter_;
    fluteLength = fluteLength_;
    shoulderLength = shoulderLength_;
    ValidateToolDiameter(toolDiameter);
    ValidateFluteLength(fluteLength);
    ValidateShoulderLength(shoulderLength);
}

void TypedRevolvedTool::ValidateToolDiameter(double value) const
{
    // Written so that NaN fails too.
    if (!(value >= 0))
        throw std::logic_error("INVALID_TOOL_DIAMETER");
}

void TypedRevolvedTool::ValidateFluteLength(double value) const
{
    if (!(value > 0) || shoulderLength < value - 1e-6)
        throw std::logic_error("INVALID_FLUTE_LENGTH");
}

void TypedRevolvedTool::ValidateShoulderLength(double value) const
{
    if (!(value >= fluteLength - 1e-6))
        throw std::logic_error("INVALID_SHOULDER_LENGTH");
}

void TypedRevolvedTool::SetShoulderDefinition(const ShoulderDefinitionExtender& value)
{
    const ShoulderDefinitionExtender previous = shoulderDefinition;
    shoulderDefinition = value;
    try {
        ValidateShoulderDefinition();
    } catch (...) {
        shoulderDefinition = previous;
        throw;
    }
}

void TypedRevolvedTool::ValidateShoulderDefinition() const
{
    const double height = shoulderDefinition.GetHeight();
    if (!(height >= fluteLength - 1e-12 && height <= shoulderLength + 1e-12))
        throw std::logic_error("SHOULDER_DEFINITION_PROPERTY");
}

G3dBoundingBox<double> TypedRevolvedTool::GetToolPartBoundingBox(ToolPartFlags selection) const
{
    G3dBoundingBox<double> stack;
    G3dBoundingBox<double> result;
    const double r = toolDiameter / 2;
    StackUpAndOrEnlargeBasedOnMatchingSelection(stack, result, selection,
                                                G3dBoundingBox<double>::FromPoints(Point3d(-r, -r, 0), Point3d(r, r, fluteLength)),
                                                CuttingPart);
    const double s = shoulderDefinition.GetDiameter() / 2;
    StackUpAndOrEnlargeBasedOnMatchingSelection(
        stack, result, selection, G3dBoundingBox<double>::FromPoints(Point3d(-s, -s, 0), Point3d(s, s, shoulderLength - fluteLength)),
        NonCuttingPart);
    StackUpAndOrEnlargeBasedOnMatchingSelection(stack, result, selection, GetArbor(), Arbor);
    StackUpAndOrEnlargeBasedOnMatchingSelection(stack, result, selection, GetHolder(), Holder);
    return result;
}

SphereMill::SphereMill(const double& toolDiameter_, const HolderDefinition<double>& holder_,
                       const double& shoulderLength_, const double& fluteLength_,
                       const ArborDefinition<double>& arbor_)
    : TypedRevolvedTool(toolDiameter_, holder_, fluteLength_, arbor_, shoulderLength_)
{
}

void SphereMill::AcceptVirtual(ToolVisitor& visitor) const
{
    visitor.Visit(*this);
}

double GetRevolvedToolDiameter(const std::shared_ptr<Tool>& tool)
{
    const auto revolved = std::dynamic_pointer_cast<RevolvedTool>(tool);
    if (!revolved)
        throw std::logic_error("not rev tool");
    return revolved->GetToolDiameter();
}

} // namespace cadcam
