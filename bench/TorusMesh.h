/*
 * Builds an indexed triangle mesh in two passes that have to agree on one numbering: the first
 * adds vertex (i, j) as number i * tube + j, the second refers to it by that formula, so changing
 * either loop order means changing both.
 */
#pragma once

// A torus of ring x tube quads (two triangles each), not convex, in
// millimetres, around the z axis.
#include "visual/Mesh.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

inline std::shared_ptr<vtl::visual::Mesh> TorusMesh(const std::string& name, int ring, int tube, float major,
                                                    float minor)
{
    auto mesh = std::make_shared<vtl::visual::Mesh>(name);
    for (int i = 0; i < ring; ++i)
        for (int j = 0; j < tube; ++j) {
            const float u = float(2 * M_PI * i / ring), v = float(2 * M_PI * j / tube);
            mesh->addVertex((major + minor * std::cos(v)) * std::cos(u), (major + minor * std::cos(v)) * std::sin(u),
                            minor * std::sin(v));
        }
    for (int i = 0; i < ring; ++i)
        for (int j = 0; j < tube; ++j) {
            // The remainders close both circles on existing vertices: with ring 4 and tube 3, quad
            // (3, 2) gets a = 11, b = 2, c = 0, d = 9.
            const auto a = std::uint32_t(i * tube + j), b = std::uint32_t(((i + 1) % ring) * tube + j);
            const auto c = std::uint32_t(((i + 1) % ring) * tube + (j + 1) % tube),
                       d = std::uint32_t(i * tube + (j + 1) % tube);
            for (std::uint32_t k : {a, b, c, a, c, d})
                mesh->addIndex(k);
        }
    return mesh;
}
