#pragma once

#include <TopoDS_Face.hxx>

#include <cstdint>

namespace vtl::geometry {

// Shows how a face is parametrised: up to 21 constant-V and 21 constant-U
// curves over the face's parameter range, spaced evenly by arc length along
// its Umin and Vmin lines, announced as one preview under the object id.
// Prints the face's parameter ranges to the standard output.
class ShowParametricCurves
{
public:
    ShowParametricCurves(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face);

    void perform();

private:
    std::uint32_t objectId;
    std::uint32_t faceIndex;
    TopoDS_Face face;
};

void ShowFaceParametricCurves(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face);

} // namespace vtl::geometry
