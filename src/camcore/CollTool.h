#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/ToolVisitor.h"
#include "camcore/PrimitiveVector.h"

#include <array>
#include <cstdint>

namespace cadcam {
class Tool;
}

namespace cc {

struct CollToolPartInfo
{
    double tolerance = 0;
    double offset[3] = {0, 0, 0};
    bool active = false;
};

// Per tool part: the tolerance, offset and activity a collision tool is
// built with.
class CollToolInfo
{
public:
    CollToolInfo() = default;
    CollToolInfo(const CollToolPartInfo& holder, const CollToolPartInfo& arbor, const CollToolPartInfo& shoulder,
                 const CollToolPartInfo& flute, const CollToolPartInfo& extender, double extenderLength,
                 bool cuttingPartActive);

    const CollToolPartInfo& GetHolder() const { return holder; }
    const CollToolPartInfo& GetArbor() const { return arbor; }
    const CollToolPartInfo& GetFlute() const { return flute; }
    const CollToolPartInfo& GetShoulder() const { return shoulder; }
    const CollToolPartInfo& GetExtender() const { return extender; }
    double GetExtenderLength() const { return extenderLength; }
    bool GetCuttingPartActive() const { return cuttingPartActive; }
    void SetHolder(const CollToolPartInfo& value) { holder = value; }
    void SetArbor(const CollToolPartInfo& value) { arbor = value; }
    void SetFlute(const CollToolPartInfo& value) { flute = value; }
    void SetShoulder(const CollToolPartInfo& value) { shoulder = value; }
    void SetExtender(const CollToolPartInfo& value) { extender = value; }
    void SetExtenderLength(double value) { extenderLength = value; }
    void SetCuttingPartActive(bool value) { cuttingPartActive = value; }

    // Lowers the offsets of the active parts by x in every component.
    void ShiftOffsets(double x);

private:
    CollToolPartInfo holder;
    CollToolPartInfo arbor;
    CollToolPartInfo flute; // also the cutting ball's tolerance
    CollToolPartInfo shoulder;
    CollToolPartInfo extender;
    double extenderLength = 0;
    bool cuttingPartActive = false;
};

// Whether any of the three values exceeds 1e-16 in magnitude.
bool IsNotNearZero(const double values[3]);

// The collision model of a cutting tool: holder, arbor, shoulder, flute
// (with the cutting ball) and an infinite extender above, stacked along the
// tool axis without gaps. Only active parts take part in the box.
class CollTool
{
public:
    // Throws what the conversion throws (std::logic_error), and
    // std::runtime_error "todo" for a true mode.
    CollTool(const cadcam::Tool& tool, const CollToolInfo& info, bool mode);

    // Of the active holder, arbor, shoulder and flute; empty without any
    // primitive.
    cadcam::G3dBoundingBox<double> GetBoundingBox(const AxisPlacement& placement) const;
    static cadcam::G3dBoundingBox<double> GetPartBoundingBox(const ToolPartPrimitives& part,
                                                             const AxisPlacement& placement);
    // Active parts only; the others keep their placement.
    void SetPlacement(const AxisPlacement& placement);
    double ComputeBoundingDiagonal(const AxisPlacement& placement) const;

    const ToolPartPrimitives& GetHolder() const { return holder; }
    const ToolPartPrimitives& GetArbor() const { return arbor; }
    const ToolPartPrimitives& GetShoulder() const { return shoulder; }
    const ToolPartPrimitives& GetFlute() const { return flute; }
    const ToolPartPrimitives& GetExtender() const { return extender; }
    double GetBoundingDiagonal() const { return boundingDiagonal; }
    double GetToolRadius() const { return toolRadius; }

private:
    void ConnectParts();
    // Continues the vector's topmost cylinder upward by the extender length.
    static void MakeInfiniteExtender(const PrimitiveVector& vector, const CollToolInfo& info,
                                     ToolPartPrimitives& target);

    ToolPartPrimitives holder;
    ToolPartPrimitives arbor;
    ToolPartPrimitives shoulder;
    ToolPartPrimitives flute;
    ToolPartPrimitives extender;
    double boundingDiagonal = 0;
    double toolRadius = 0;
};

// Copies the converted parts into the collision tool; offsetting a part is
// not supported, so a part with primitives and an offset fails "todo".
class CollisionToolOffsetter : public cadcam::ToolVisitor
{
public:
    // Both in the order flute, shoulder, arbor, holder.
    CollisionToolOffsetter(const CollToolInfo& info, const std::array<const ToolPartPrimitives*, 4>& inputs,
                           const std::array<ToolPartPrimitives*, 4>& outputs)
        : inputs(inputs), outputs(outputs), info(info)
    {
    }

    using cadcam::ToolVisitor::Visit;
    void Visit(const cadcam::SphereMill&) override { CopyParts(); }

    void CopyParts();

private:
    std::array<const ToolPartPrimitives*, 4> inputs;
    std::array<ToolPartPrimitives*, 4> outputs;
    CollToolInfo info;
};

} // namespace cc
