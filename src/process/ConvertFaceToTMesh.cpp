/*
 * Copies the triangulation stored on a face into a kernel mesh. Convert first gathers the usable
 * nodes at their placed positions, then feeds the triangles to a builder whose result fills the
 * mesh. ConvertFaceToTMesh wraps it so that callers see standard exceptions instead of OpenCASCADE
 * ones.
 */
#include "process/ConvertFaceToTMesh.h"

#include "cadcam/TMeshBuilder.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vtl::process {

namespace {

std::shared_ptr<cadcam::TMesh<double>> Convert(const TopoDS_Face& face)
{
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) {
        std::cerr << "Failed to triangulate face" << std::endl;
        return nullptr;
    }
    // Every orientation other than forward counts as reversed here, including internal and
    // external.
    const bool reversed = face.Orientation() != TopAbs_FORWARD;
    // Faces of located sub-shapes store their nodes in the shape's own
    // frame: the location puts them where the face is.
    const gp_Trsf placement = location.Transformation();
    const int nodeCount = triangulation->NbNodes();
    // Triangulation nodes are numbered from 1, so one extra entry lets the node number serve as
    // index; entry 0 stays unused.
    std::vector<cadcam::TPoint3d<double>> nodes(std::size_t(nodeCount) + 1);
    std::vector<bool> valid(std::size_t(nodeCount) + 1, false);
    for (int i = 1; i <= nodeCount; ++i) {
        gp_Pnt p = triangulation->Node(i);
        // A skipped node keeps valid at false, which later drops each triangle that refers to it.
        if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()))
            continue;
        p.Transform(placement);
        nodes[std::size_t(i)] = cadcam::TPoint3d<double>(p.X(), p.Y(), p.Z());
        valid[std::size_t(i)] = true;
    }
    cadcam::TMeshBuilder<double> builder;
    for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
        int first = 0, second = 0, third = 0;
        triangulation->Triangle(t).Get(first, second, third);
        const auto known = [&](int n) { return n >= 1 && n <= nodeCount && valid[std::size_t(n)]; };
        if (!known(first) || !known(second) || !known(third))
            continue;
        // Swapping two corners turns the winding round: 1, 2, 3 becomes 2, 1, 3, so the triangle's
        // normal points the other way.
        if (reversed)
            std::swap(first, second);
        builder.AddTriangle(nodes[std::size_t(first)], nodes[std::size_t(second)], nodes[std::size_t(third)]);
    }
    auto mesh = std::make_shared<cadcam::TMesh<double>>();
    mesh->AssignFromBuilder(builder);
    return mesh;
}

} // namespace

std::shared_ptr<cadcam::TMesh<double>> ConvertFaceToTMesh(const TopoDS_Face& face)
{
    try {
        return Convert(face);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("Converting a face to a mesh failed: ")
                                 + failure.GetMessageString());
    }
}

} // namespace vtl::process
