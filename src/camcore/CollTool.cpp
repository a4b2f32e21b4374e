/*
 * Builds the collision model of a tool and answers box and placement queries on it. The
 * constructor does nearly all the work in a fixed order: a conversion visitor fills temporary
 * parts, an offsetter copies them into the members, gaps between the stacked vectors are bridged,
 * and the extender goes on top. Only then are the parts made contiguous and the bounding diagonal
 * measured, since both need the final geometry.
 */
#include "camcore/CollTool.h"

#include "cadcam/Tool.h"
#include "cadcam/ToolCaster.h"
#include "cadcam/ToolFinder.h"
#include "camcore/Tool2PrimitiveConversion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace cc {

// The parameters take shoulder before flute, while the members are declared flute first. All five
// parts share one type, so swapped arguments still compile.
CollToolInfo::CollToolInfo(const CollToolPartInfo& holder, const CollToolPartInfo& arbor,
                           const CollToolPartInfo& shoulder, const CollToolPartInfo& flute,
                           const CollToolPartInfo& extender, double extenderLength, bool cuttingPartActive)
    : holder(holder)
    , arbor(arbor)
    , flute(flute)
    , shoulder(shoulder)
    , extender(extender)
    , extenderLength(extenderLength)
    , cuttingPartActive(cuttingPartActive)
{
}

// With x = 1 an offset of (1, 1, 3) becomes (0, 0, 2), which still counts as an offset for
// IsNotNearZero.
void CollToolInfo::ShiftOffsets(double x)
{
    for (CollToolPartInfo* part : {&holder, &arbor, &flute, &shoulder, &extender})
        if (part->active)
            for (double& value : part->offset)
                value -= x;
}

bool IsNotNearZero(const double values[3])
{
    // The limit is absolute, whatever the size of the tool: a rounding residue of 1e-15 already
    // counts as an offset.
    return std::fabs(values[0]) > 1e-16 || std::fabs(values[1]) > 1e-16 || std::fabs(values[2]) > 1e-16;
}

namespace {

ToolPartPrimitives MakePart(const CollToolPartInfo& info)
{
    return ToolPartPrimitives(info.tolerance, info.active);
}

bool IsPresent(const ToolPartPrimitives& part)
{
    // An active part may still have no vectors, and callers go on to ask for its highest one, so
    // both conditions are needed.
    return part.IsActive() && !part.GetVectors().empty();
}

// The part's own copy of the vector GetHighestVector names.
PrimitiveVector& HighestVector(ToolPartPrimitives& part)
{
    // The returned reference points into the part's own vector storage, so its distance from
    // data() is the index of the writable element. The part must not be empty.
    const PrimitiveVector& highest = part.GetHighestVector();
    return part.GetVectors()[&highest - part.GetVectors().data()];
}

} // namespace

CollTool::CollTool(const cadcam::Tool& tool, const CollToolInfo& info, bool mode)
    : holder(MakePart(info.GetHolder()))
    , arbor(MakePart(info.GetArbor()))
    , shoulder(MakePart(info.GetShoulder()))
    , flute(MakePart(info.GetFlute()))
    , extender(MakePart(info.GetExtender()))
{
    // The tool services take shared handles; this one does not own.
    const std::shared_ptr<cadcam::Tool> handle(std::shared_ptr<cadcam::Tool>(), const_cast<cadcam::Tool*>(&tool));
    // Tools outside this category keep a radius of 0.
    if (cadcam::IsCategoryZeroTool(handle))
        toolRadius = cadcam::ToolCaster::CastToRevolvedTool(handle)->GetToolDiameter() / 2;

    ToolPartPrimitives holderTarget = MakePart(info.GetHolder());
    ToolPartPrimitives arborTarget = MakePart(info.GetArbor());
    // The ball borrows the flute's tolerance but has its own activity flag, so it can be active
    // while the flute is not.
    ToolPartPrimitives ballTarget(info.GetFlute().tolerance, info.GetCuttingPartActive());
    ToolPartPrimitives fluteTarget = MakePart(info.GetFlute());
    ToolPartPrimitives shoulderTarget = MakePart(info.GetShoulder());
    ToolPartPrimitives extenderTarget = MakePart(info.GetExtender());

    Tool2PrimitiveConversionFactory factory(&holderTarget, &arborTarget, &ballTarget, &fluteTarget, &shoulderTarget);
    tool.AcceptVirtual(factory);
    const ToolPartPrimitives merged = GetActiveVectorsSum(fluteTarget, ballTarget);

    // The offsetter holds pointers to these parts, and entry i of the first list is copied to
    // entry i of the second, so both lists must keep the same order.
    CollisionToolOffsetter offsetter(info, {&merged, &shoulderTarget, &arborTarget, &holderTarget},
                                     {&flute, &shoulder, &arbor, &holder});
    tool.AcceptVirtual(offsetter);
    if (mode)
        throw std::runtime_error("todo");

    ConnectParts();

    if (info.GetExtender().active) {
        // The extender continues the topmost cylinder of the first present
        // part as it came from the conversion, before the bridging.
        const std::array<std::pair<ToolPartPrimitives*, const ToolPartPrimitives*>, 4> parts = {
            {{&holder, &holderTarget}, {&arbor, &arborTarget}, {&shoulder, &shoulderTarget}, {&flute, &merged}}};
        // The search runs from the holder down and stops at the first present part: without a
        // holder, the arbor carries the extender.
        for (const auto& [part, converted] : parts) {
            if (!IsPresent(*part))
                continue;
            MakeInfiniteExtender(converted->GetHighestVector(), info, extenderTarget);
            // With an offset the member is not replaced, and the emptiness test below then skips
            // the bridging.
            if (!IsNotNearZero(info.GetExtender().offset))
                extender = extenderTarget;
            if (!extender.GetVectors().empty())
                PrimitiveVector::BridgeGap(HighestVector(*part), extender.GetVectors().front());
            break;
        }
    }

    for (ToolPartPrimitives* part : {&flute, &shoulder, &arbor, &holder, &extender})
        part->MakeContiguous();
    // GetBoundingBox leaves the extender out, so its length does not enlarge the diagonal.
    boundingDiagonal = ComputeBoundingDiagonal(defaultPlacement);
}

void CollTool::ConnectParts()
{
    // The pointers refer to elements inside the parts, so BridgeGap changes the members
    // themselves. No vector may be added to a part while they are in use.
    std::vector<PrimitiveVector*> vectors;
    for (ToolPartPrimitives* part : {&flute, &shoulder, &arbor, &holder})
        for (PrimitiveVector& v : part->GetVectors())
            vectors.push_back(&v);
    if (vectors.empty())
        return;
    // Sorting by bottom makes neighbours in the list neighbours on the axis: bottoms 40, 0, 10 are
    // bridged as 0 to 10, then 10 to 40. Each vector needs at least one primitive.
    std::sort(vectors.begin(), vectors.end(), [](const PrimitiveVector* a, const PrimitiveVector* b) {
        return a->GetLowestPrimitive()->GetBottom() < b->GetLowestPrimitive()->GetBottom();
    });
    for (std::size_t i = 1; i < vectors.size(); ++i)
        PrimitiveVector::BridgeGap(*vectors[i - 1], *vectors[i]);
}

void CollTool::MakeInfiniteExtender(const PrimitiveVector& vector, const CollToolInfo& info,
                                    ToolPartPrimitives& target)
{
    const CollPrimitiveGeo* top = vector.GetHighestPrimitive();
    if (!top)
        throw std::logic_error("CollTool::MakeInfiniteExtender exception");
    CollPrimitiveTypeTeller teller;
    top->Accept(teller);
    // The static_cast below relies on this test; a top primitive of another type cannot be
    // continued.
    if (teller.type != 2)
        throw std::logic_error("todo");
    PrimitiveVector cylinder(target.GetTolerance());
    cylinder.AddCylinder(static_cast<const CollCylinder*>(top)->GetRadius(), info.GetExtenderLength(),
                         top->GetTop());
    target.Add(cylinder);
}

cadcam::G3dBoundingBox<double> CollTool::GetPartBoundingBox(const ToolPartPrimitives& part,
                                                            const AxisPlacement& placement)
{
    // Activity is not checked here; a part without primitives yields an uninitialised box.
    cadcam::G3dBoundingBox<double> box;
    for (const PrimitiveVector& v : part.GetVectors())
        for (const CollPrimitiveGeo* primitive : v.GetPrimitives())
            box.Merge(GetPrimitiveBoundingBox(*primitive, placement));
    return box;
}

cadcam::G3dBoundingBox<double> CollTool::GetBoundingBox(const AxisPlacement& placement) const
{
    cadcam::G3dBoundingBox<double> box;
    for (const ToolPartPrimitives* part : {&holder, &arbor, &shoulder, &flute})
        if (part->IsActive())
            box.Merge(GetPartBoundingBox(*part, placement));
    return box;
}

void CollTool::SetPlacement(const AxisPlacement& placement)
{
    // Unlike the box, the placement also reaches the extender.
    for (ToolPartPrimitives* part : {&holder, &arbor, &shoulder, &flute, &extender})
        if (part->IsActive())
            part->SetPlacement(placement);
}

double CollTool::ComputeBoundingDiagonal(const AxisPlacement& placement) const
{
    const cadcam::G3dBoundingBox<double> box = GetBoundingBox(placement);
    return box.IsInitialized() ? box.GetDiagonal() : 0;
}

void CollisionToolOffsetter::CopyParts()
{
    // In the order holder, arbor, shoulder, flute.
    const CollToolPartInfo* infos[4] = {&info.GetFlute(), &info.GetShoulder(), &info.GetArbor(), &info.GetHolder()};
    // A part with an offset passes as long as it is empty. On a throw, the parts handled earlier
    // have already been copied.
    for (int i = 3; i >= 0; --i) {
        if (!inputs[i]->GetVectors().empty() && IsNotNearZero(infos[i]->offset))
            throw std::logic_error("todo");
        *outputs[i] = *inputs[i];
    }
}

} // namespace cc
