// Mesh files come with imported parts and library models: parsing must
// build a triangle list or throw, and what it built is whole, finite
// triangles with one normal per corner.
#include "FuzzSupport.h"

#include "visual/Mesh.h"
#include "visual/STLLoader.h"

#include <cmath>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vtl::visual::Mesh mesh;
    try {
        vtl::visual::parseStl(reinterpret_cast<const char*>(data), size, mesh, "fuzz input");
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::size_t vertices = mesh.getVertexCount();
    if (vertices % 3 != 0)
        fuzz::violated("a mesh holds a partial triangle", std::to_string(vertices) + " vertices");
    for (unsigned i = 0; i < vertices; ++i) {
        const auto& p = mesh.getVertex(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            fuzz::violated("a mesh holds a non-finite vertex", std::to_string(i));
        const auto& n = mesh.getNormal(i);
        if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]))
            fuzz::violated("a mesh holds a non-finite normal", std::to_string(i));
    }
    return 0;
}
