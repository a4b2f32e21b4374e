#pragma once

#include "cadcam/TMesh.h"

#include <memory>

class TopoDS_Face;

namespace vtl::process {

// The triangulation a face already carries as a CAM-kernel mesh, at the
// face's place (its location applied) and with the face's orientation: a
// reversed face swaps the first two corners of every triangle. Triangles
// at an infinite or undefined node and those of zero area are left out;
// coinciding points are merged. Without a triangulation: "Failed to
// triangulate face" on standard error and an empty handle. OpenCASCADE
// errors leave as std::runtime_error.
std::shared_ptr<cadcam::TMesh<double>> ConvertFaceToTMesh(const TopoDS_Face& face);

} // namespace vtl::process
