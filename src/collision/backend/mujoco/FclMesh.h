#pragma once

#include <cstddef>
#include <cstdint>

namespace vtl::collision::fcl_mesh {

// The triangle-against-triangle test on FCL, in a module of its own
// ("libvtlcol_fcl.so", beside the collision library) opened when the first
// mesh is made: FCL's relocations would otherwise be paid by every start of
// the program. Internal to the library.
struct Functions {
    // A bounding-volume tree over the triangles; points are x, y, z triples
    // (metres), triangles three point indices each.
    void *(*build)(const double *points, std::size_t pointCount, const std::uint32_t *triangles,
                   std::size_t triangleCount);
    void (*release)(void *model);
    // Whether a triangle of one model at its pose (metres, scalar-first
    // quaternion) crosses one of the other.
    bool (*cross)(const void *a, const double posA[3], const double quatA[4], const void *b, const double posB[3],
                  const double quatB[4]);
};

// Loads the module on the first call; throws std::runtime_error saying why
// when it cannot be loaded.
__attribute__((visibility("hidden"))) const Functions &Get();

} // namespace vtl::collision::fcl_mesh

// The module's one entry point.
extern "C" const vtl::collision::fcl_mesh::Functions *vtlcol_fcl_functions();
