/*
 * Breaks a sphere mill into collision primitives, with heights measured along the axis from the
 * tip. Visiting the tool first validates holder and arbor, then fills the caller's targets in the
 * order holder, arbor, shoulder, ball, flute. Two visitors work on the solid definitions: one only
 * accepts or refuses, the other builds primitives. Failures are reported by exceptions, so the
 * order of the steps decides which targets are already filled when one occurs.
 */
#include "camcore/Tool2PrimitiveConversion.h"

#include "cadcam/GeometryUtils.h"
#include "cadcam/ProfileValidation.h"
#include "cadcam/RevolvedSolidDefinition.h"
#include "cadcam/Tool.h"
#include "camcore/PrimitiveVector.h"

#include <cmath>
#include <stdexcept>

namespace cc {

namespace {

[[noreturn]] void NotImplemented()
{
    throw std::logic_error("not implemented");
}

} // namespace

// This and the refusals below throw out of ValidateToolPart, which the sphere mill visit runs
// before it touches a target.
void Tool2PrimitiveConversionFactory::ToolPartValidator::Visit(const cadcam::WireSolidDefinition<double>&)
{
    NotImplemented();
}
void Tool2PrimitiveConversionFactory::ToolPartValidator::Visit(const cadcam::ContourTurningSolidDefinition<double>&)
{
    NotImplemented();
}
void Tool2PrimitiveConversionFactory::ToolPartValidator::Visit(const cadcam::TurningSolidDefinition<double>&)
{
    NotImplemented();
}
void Tool2PrimitiveConversionFactory::ToolPartValidator::Visit(const cadcam::ExtrudedSolidDefinition<double>&)
{
    NotImplemented();
}

// The extractor is visited directly to obtain the definition whose profile is checked. No result
// of ValidateProfile is read, so a bad profile can stop the run only by an exception.
void Tool2PrimitiveConversionFactory::ToolPartValidator::Visit(const cadcam::RevolvedSolidDefinition<double>& solid)
{
    cadcam::RevolvedSolidExtractor<double> extractor;
    extractor.Visit(solid);
    cadcam::ToolPartProfileValidation validation;
    validation.ValidateProfile(extractor.GetDefinition().GetProfileAsContour());
}

// Reached only when a definition dispatches as the base type instead of its concrete one.
void Tool2PrimitiveConversionFactory::ToolPartValidator::Visit(const cadcam::SolidDefinition<double>&)
{
    throw std::logic_error("Visit called for base class");
}

Tool2PrimitiveConversionFactory::Tool2PrimitiveConversionFactory(ToolPartPrimitives* holder,
                                                                 ToolPartPrimitives* arbor,
                                                                 ToolPartPrimitives* cuttingBall,
                                                                 ToolPartPrimitives* flute,
                                                                 ToolPartPrimitives* shoulder)
    : holder(holder), arbor(arbor), cuttingBall(cuttingBall), flute(flute), shoulder(shoulder)
{
    // Ball and flute are dereferenced here, so neither may be null, even if the caller has no use
    // for them.
    if (cuttingBall->IsActive() && !flute->IsActive())
        throw std::logic_error("TOOL_PRIMITIVE_CONSTRUCTION_ERROR");
}

void Tool2PrimitiveConversionFactory::ValidateToolPart(const std::shared_ptr<cadcam::SolidDefinition<double>>& solid)
{
    // A part without a solid takes no room and needs no check.
    if (!solid)
        return;
    ToolPartValidator validator;
    solid->AcceptVisitor(validator);
}

// Both parts are validated before the first conversion, so a refused arbor cannot leave the holder
// target already filled.
void Tool2PrimitiveConversionFactory::Visit(const cadcam::SphereMill& tool)
{
    ValidateToolPart(tool.GetHolder().GetSolid());
    ValidateToolPart(tool.GetArbor().GetSolid());
    ConvertTypedRevolvedTool(tool);
}

void Tool2PrimitiveConversionFactory::ConvertTypedRevolvedTool(const cadcam::TypedRevolvedTool& tool)
{
    using Flags = cadcam::Tool::ToolPartFlags;
    const double r = tool.GetToolDiameter() * 0.5;
    const double fluteLength = tool.GetToolPartLength(Flags::CuttingPart);
    ConvertHolderAndArbor(tool);
    // The first length runs from the tip to the top of the shoulder and so includes the flute;
    // ConvertShoulder subtracts it again.
    ConvertShoulder(tool.GetToolPartLength(Flags::CuttingPart | Flags::NonCuttingPart), fluteLength, r, tool);
    if (r > 0) {
        PrimitiveVector ball(cuttingBall->GetTolerance());
        ball.AddSphere(r, 0);
        cuttingBall->Add(ball);
    }
    // From the ball's centre to the end of the flute.
    const double h = fluteLength - r;
    // With diameter 10 and flute length 25, r is 5 and h is 20, so the cylinder spans heights 5 to
    // 25. A flute that rises above the ball's centre by no more than the tolerance adds no
    // cylinder.
    if (flute->GetTolerance() < h) {
        PrimitiveVector cylinder(flute->GetTolerance());
        cylinder.AddCylinder(r, h, r);
        flute->Add(cylinder);
    }
}

void Tool2PrimitiveConversionFactory::ConvertHolderAndArbor(const cadcam::TypedRevolvedTool& tool)
{
    using Flags = cadcam::Tool::ToolPartFlags;
    // The holder sits on top of the arbor, so its offset is the sum of all three lengths: 25
    // cutting, 15 non-cutting and 30 arbor give 70. The flute's tolerance serves for holder and
    // arbor too.
    Solid2PrimitiveConverter converter(flute->GetTolerance(),
                                       tool.GetToolPartLength(Flags::CuttingPart | Flags::NonCuttingPart | Flags::Arbor));
    auto convert = [&](const std::shared_ptr<cadcam::SolidDefinition<double>>& solid, ToolPartPrimitives* target) {
        // Returning before GetPrimitive matters: the converter is shared, and a missing arbor
        // would otherwise pick up the holder's result.
        if (!solid)
            return;
        solid->AcceptVisitor(converter);
        if (const std::shared_ptr<PrimitiveVector> vector = converter.GetPrimitive())
            target->Add(*vector);
    };
    convert(tool.GetHolder().GetSolid(), holder);
    // The arbor starts where the non-cutting part ends, 40 in the same example. This must be set
    // between the two conversions.
    converter.SetZOffset(tool.GetToolPartLength(Flags::CuttingPart | Flags::NonCuttingPart));
    convert(tool.GetArbor().GetSolid(), arbor);
}

void Tool2PrimitiveConversionFactory::ConvertShoulder(double shoulderLength, double fluteLength, double radius,
                                                      const cadcam::TypedRevolvedTool& tool)
{
    const double T = shoulder->GetTolerance();
    const double rs = tool.GetShoulderDefinition().GetDiameter() * 0.5;
    const double hs = tool.GetShoulderDefinition().GetHeight();
    PrimitiveVector vector(T);
    if (hs - fluteLength > T + 1e-12 && std::fabs(radius - rs) > 1e-12)
        throw std::logic_error("todo");
    // Only the part above the flute becomes a cylinder: a length of 40 with a flute of 25 gives
    // 15, starting at height 25. The tiny margin keeps rounding from turning a difference equal to
    // the tolerance into a sliver.
    const double h = shoulderLength - fluteLength;
    if (h > T + 1e-12)
        vector.AddCylinder(rs, h, fluteLength);
    // Added even when no cylinder was made, so the target then receives an empty vector.
    shoulder->Add(vector);
}

// A refusal while converting the holder leaves the targets untouched, but one for the arbor comes
// after the holder has been added.
void Solid2PrimitiveConverter::Visit(const cadcam::WireSolidDefinition<double>&)
{
    NotImplemented();
}
void Solid2PrimitiveConverter::Visit(const cadcam::ContourTurningSolidDefinition<double>&)
{
    NotImplemented();
}
void Solid2PrimitiveConverter::Visit(const cadcam::TurningSolidDefinition<double>&)
{
    NotImplemented();
}
void Solid2PrimitiveConverter::Visit(const cadcam::MeshSolidDefinition<double>&)
{
    NotImplemented();
}
void Solid2PrimitiveConverter::Visit(const cadcam::ExtrudedSolidDefinition<double>&)
{
    NotImplemented();
}

void Solid2PrimitiveConverter::Visit(const cadcam::RevolvedSolidDefinition<double>& solid)
{
    // A fresh vector for each visit, so nothing from an earlier solid carries over. For an empty
    // profile it stays empty but not null, and the caller still adds it.
    result = std::make_shared<PrimitiveVector>(tolerance);
    cadcam::RevolvedSolidExtractor<double> extractor;
    extractor.Visit(solid);
    const cadcam::RevolvedSolidDefinition<double>& definition = extractor.GetDefinition();
    if (cadcam::GeometryUtils::ContainsArc(definition.GetProfileAsContour()))
        throw std::logic_error("todo");
    // Profiles with points are not converted yet; an empty one gives no
    // primitives.
    if (!definition.GetProfile().IsEmpty())
        throw std::logic_error("todo");
}

void Solid2PrimitiveConverter::Visit(const cadcam::SolidDefinition<double>&)
{
    throw std::logic_error("base class");
}

} // namespace cc
