#pragma once

#include "Mesh.h"

#include <string>
#include <vector>

namespace modellib {

struct ColouredMesh
{
    Mesh mesh; // world coordinates
    std::array<int, 3> rgb;
};

// A size×size PNG of the meshes seen from the front right above, fitted to
// the picture: a depth buffer over the triangles, Lambert shading with one
// light from the viewer's side. No graphics driver is involved, so the build
// can draw it anywhere and every run gives the same bytes.
std::string PreviewPng(const std::vector<ColouredMesh>& meshes, int size = 600);

} // namespace modellib
