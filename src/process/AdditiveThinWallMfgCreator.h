#pragma once

#include <TopoDS_Face.hxx>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vtl::task {
class MfgShape;
}

namespace vtl::process {

// The thin-wall additive operation: a wall given by a bottom guide face and
// two side faces of one body. It previews the wall's mid-surface; its path
// generation gives no shapes.
class AdditiveThinWallMfgCreator
{
public:
    AdditiveThinWallMfgCreator(const TopoDS_Face& bottomGuideFace, const std::array<TopoDS_Face, 2>& sideGuideFaces,
                               double layerThickness, bool alternateLayerDirections, unsigned int bodyId);

    // Shows the larger side face moved half the wall thickness (measured from
    // side face 0) against its normal, under the body. An offset that cannot
    // be built reports event "60002" and shows the face unmoved. OpenCASCADE
    // errors leave as std::runtime_error.
    void preview();
    std::vector<std::shared_ptr<vtl::task::MfgShape>> generateMfgShapes();

private:
    // No face is known that the kernel refuses to offset, so the tests reach
    // the offset's failure path directly.
    friend struct AdditiveThinWallOffsetProbe;

    static TopoDS_Face faceOffset(TopoDS_Face face, double thickness);
    static double evaluateThickness(const TopoDS_Face& first, const TopoDS_Face& second);
    static double faceArea(const TopoDS_Face& face);

    TopoDS_Face bottomGuideFace;
    std::array<TopoDS_Face, 2> sideGuideFaces;
    double layerThickness;
    bool alternateLayerDirections;
    std::uint32_t bodyId;
};

} // namespace vtl::process
