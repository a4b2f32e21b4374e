#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/ToolPartDefinition.h"

#include <cstdint>
#include <memory>

namespace cadcam {

class ToolBranchVisitor;
class ToolVisitor;

// A cutting tool: parts stacked along the tool axis (local +z) from the tip
// at z = 0 upward: cutting part, non-cutting part (shoulder), arbor, holder.
class Tool
{
public:
    // One bit per part, OR-ed into a selection; the stacking order is the
    // numeric order.
    enum ToolPartFlags : std::int32_t
    {
        CuttingPart = 1,
        NonCuttingPart = 2,
        Arbor = 4,
        Holder = 8,
    };

    Tool() = default;
    Tool(const Tool&) = default;
    Tool(Tool&&) = default;
    Tool& operator=(const Tool&) = default;
    Tool& operator=(Tool&&) = default;
    // Virtual, so that a tool held through any base is destroyed whole.
    virtual ~Tool() = default;

    virtual const HolderDefinition<double>& GetHolder() const = 0;
    virtual const ArborDefinition<double>& GetArbor() const = 0;
    virtual void AcceptVirtual(ToolBranchVisitor& visitor) const = 0;
    virtual void AcceptVirtual(ToolVisitor& visitor) const = 0;
    // The box of the selected parts in the tool frame; empty when none of
    // them has a box.
    virtual G3dBoundingBox<double> GetToolPartBoundingBox(ToolPartFlags selection) const = 0;

    // The z size of the selection's box; 0 when it is empty.
    double GetToolPartLength(ToolPartFlags selection) const;

protected:
    // Places the part on every part below it up to the highest selected
    // flag, and adds it to the result when it is selected.
    static void StackUpAndOrEnlargeBasedOnMatchingSelection(G3dBoundingBox<double>& stack,
                                                            G3dBoundingBox<double>& result,
                                                            ToolPartFlags selection,
                                                            const G3dBoundingBox<double>& part,
                                                            ToolPartFlags partFlag);
    static void StackUpAndOrEnlargeBasedOnMatchingSelection(G3dBoundingBox<double>& stack,
                                                            G3dBoundingBox<double>& result,
                                                            ToolPartFlags selection,
                                                            const ToolPartDefinition<double>& part,
                                                            ToolPartFlags partFlag);

private:
    // The part box lifted onto the top of the stack, which grows by it. An
    // empty part takes no room; the first part is not moved.
    static G3dBoundingBox<double> StackUpToolPart(G3dBoundingBox<double>& stack, const G3dBoundingBox<double>& part);
    static G3dBoundingBox<double> StackUpToolPart(G3dBoundingBox<double>& stack,
                                                  const ToolPartDefinition<double>& part);
};

inline Tool::ToolPartFlags operator|(Tool::ToolPartFlags a, Tool::ToolPartFlags b)
{
    return static_cast<Tool::ToolPartFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// A tool turned about its axis, with an arbor and a holder above the parts
// its subclasses define.
class RevolvedTool : public Tool
{
public:
    RevolvedTool(const HolderDefinition<double>& holder_, const ArborDefinition<double>& arbor_);

    const HolderDefinition<double>& GetHolder() const override { return holder; }
    const ArborDefinition<double>& GetArbor() const override { return arbor; }
    void AcceptVirtual(ToolBranchVisitor& visitor) const override;
    void AcceptVirtual(ToolVisitor& visitor) const override;

    virtual double GetToolDiameter() const = 0;
    // Hooks for kinds that restrict their holders or arbors; these accept all.
    virtual void ValidateHolder(const HolderDefinition<double>& holder_);
    virtual void ValidateArbor(const ArborDefinition<double>& arbor_);

private:
    ArborDefinition<double> arbor;
    HolderDefinition<double> holder;
};

// A revolved tool given by its diameter, flute length and shoulder length.
class TypedRevolvedTool : public RevolvedTool
{
public:
    class ShoulderDefinitionExtender
    {
    public:
        double GetDiameter() const { return diameter; }
        double GetHeight() const { return height; }
        void SetDiameter(double value) { diameter = value; }
        void SetHeight(double value) { height = value; }

    private:
        double diameter = 1.0;
        double height = 1.0;
    };

    // Throws std::logic_error "INVALID_TOOL_DIAMETER", "INVALID_FLUTE_LENGTH",
    // "INVALID_SHOULDER_LENGTH" or "SHOULDER_DEFINITION_PROPERTY", in that
    // order of checking; a NaN length fails its check.
    TypedRevolvedTool(const double& toolDiameter_, const HolderDefinition<double>& holder_,
                      const double& fluteLength_, const ArborDefinition<double>& arbor_,
                      const double& shoulderLength_);

    G3dBoundingBox<double> GetToolPartBoundingBox(ToolPartFlags selection) const override;
    double GetToolDiameter() const override { return toolDiameter; }
    double GetFluteLength() const { return fluteLength; }
    double GetShoulderLength() const { return shoulderLength; }
    const ShoulderDefinitionExtender& GetShoulderDefinition() const { return shoulderDefinition; }
    // Throws std::logic_error "SHOULDER_DEFINITION_PROPERTY" for a height
    // outside the flute and shoulder lengths; the old definition stays.
    void SetShoulderDefinition(const ShoulderDefinitionExtender& value);

    // Stores all three values first, so the flute check sees the new
    // shoulder length, then validates them in order.
    void InternalConstructor(double toolDiameter_, double fluteLength_, double shoulderLength_);
    void ValidateToolDiameter(double value) const;
    void ValidateFluteLength(double value) const;
    void ValidateShoulderLength(double value) const;
    void ValidateShoulderDefinition() const;

private:
    double toolDiameter = 0;
    double fluteLength = 0;
    double shoulderLength = 0;
    ShoulderDefinitionExtender shoulderDefinition;
};

// A ball-nose mill; its box model is that of the typed tool.
class SphereMill : public TypedRevolvedTool
{
public:
    // Note the order: shoulder length before flute length.
    SphereMill(const double& toolDiameter_, const HolderDefinition<double>& holder_, const double& shoulderLength_,
               const double& fluteLength_, const ArborDefinition<double>& arbor_);

    using RevolvedTool::AcceptVirtual;
    void AcceptVirtual(ToolVisitor& visitor) const override;
};

// The diameter of a revolved tool; throws std::logic_error "not rev tool"
// for any other tool or an empty pointer.
double GetRevolvedToolDiameter(const std::shared_ptr<Tool>& tool);

} // namespace cadcam
