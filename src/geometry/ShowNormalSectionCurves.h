#pragma once

#include <TopoDS_Face.hxx>

#include <cstdint>

namespace vtl::geometry {

// Shows how a face curves: the sections of the face with a row of planes that
// contain the surface normal, taken along the parameter-plane diagonal and
// announced as one preview under the object id.
class ShowNormalSectionCurves
{
public:
    ShowNormalSectionCurves(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face);

    // std::logic_error "unhandled" for a section part that is neither an edge
    // nor a vertex; a failed section is reported on the standard error stream
    // and nothing is announced.
    void perform();
    // Diagnostic variant: prints two surface points and meshes one normal plane; shows nothing.
    void perform2();

private:
    std::uint32_t objectId;
    std::uint32_t faceIndex;
    TopoDS_Face face;
};

void ShowSectionPlane(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face);

} // namespace vtl::geometry
