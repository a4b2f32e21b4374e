#pragma once

#include "cadcam/SolidDefinition.h"
#include "cadcam/ToolVisitor.h"

#include <memory>

namespace cadcam {
class TypedRevolvedTool;
}

namespace cc {

class PrimitiveVector;
class ToolPartPrimitives;

// Turns a cutting tool into collision primitives part by part: the cutting
// ball, the flute above it, the shoulder, and arbor and holder from their
// solid definitions. Only the sphere mill can be converted; every other
// tool ends in the visitor's default failure. Targets already filled when a
// later step fails are left as they are.
class Tool2PrimitiveConversionFactory : public cadcam::ToolVisitor
{
public:
    // Accepts holders and arbors that are meshes or revolved profiles.
    class ToolPartValidator : public cadcam::SolidDefinitionVisitorGetter<double>
    {
    public:
        void Visit(const cadcam::WireSolidDefinition<double>&) override;
        void Visit(const cadcam::ContourTurningSolidDefinition<double>&) override;
        void Visit(const cadcam::TurningSolidDefinition<double>&) override;
        void Visit(const cadcam::MeshSolidDefinition<double>&) override {}
        void Visit(const cadcam::ExtrudedSolidDefinition<double>&) override;
        void Visit(const cadcam::RevolvedSolidDefinition<double>& solid) override;
        void Visit(const cadcam::SolidDefinition<double>&) override;
    };

    // The targets are the caller's. Throws std::logic_error
    // "TOOL_PRIMITIVE_CONSTRUCTION_ERROR" when the ball is active and the
    // flute is not: the ball is merged into the flute, which keeps its own
    // activity.
    Tool2PrimitiveConversionFactory(ToolPartPrimitives* holder, ToolPartPrimitives* arbor,
                                    ToolPartPrimitives* cuttingBall, ToolPartPrimitives* flute,
                                    ToolPartPrimitives* shoulder);

    using cadcam::ToolVisitor::Visit;
    void Visit(const cadcam::SphereMill& tool) override;

    virtual void ConvertTypedRevolvedTool(const cadcam::TypedRevolvedTool& tool);

    static void ValidateToolPart(const std::shared_ptr<cadcam::SolidDefinition<double>>& solid);

private:
    void ConvertHolderAndArbor(const cadcam::TypedRevolvedTool& tool);
    // Throws std::logic_error "todo" where tool and shoulder diameters would
    // need a cone between them.
    void ConvertShoulder(double shoulderLength, double fluteLength, double radius,
                         const cadcam::TypedRevolvedTool& tool);

    ToolPartPrimitives* holder;
    ToolPartPrimitives* arbor;
    ToolPartPrimitives* cuttingBall;
    ToolPartPrimitives* flute;
    ToolPartPrimitives* shoulder;
};

// Converts a holder or arbor definition. Only an empty revolved profile is
// supported (it gives no primitives); anything else fails.
class Solid2PrimitiveConverter : public cadcam::SolidDefinitionVisitorGetter<double>
{
public:
    Solid2PrimitiveConverter(double tolerance, double zOffset) : tolerance(tolerance), zOffset(zOffset) {}

    void SetZOffset(double value) { zOffset = value; }
    std::shared_ptr<PrimitiveVector> GetPrimitive() const { return result; }

    void Visit(const cadcam::WireSolidDefinition<double>&) override;
    void Visit(const cadcam::ContourTurningSolidDefinition<double>&) override;
    void Visit(const cadcam::TurningSolidDefinition<double>&) override;
    void Visit(const cadcam::MeshSolidDefinition<double>&) override;
    void Visit(const cadcam::ExtrudedSolidDefinition<double>&) override;
    // Throws std::logic_error "todo" for a profile with an arc or points.
    void Visit(const cadcam::RevolvedSolidDefinition<double>& solid) override;
    void Visit(const cadcam::SolidDefinition<double>&) override;

private:
    std::shared_ptr<PrimitiveVector> result;
    double tolerance;
    double zOffset;
};

} // namespace cc
