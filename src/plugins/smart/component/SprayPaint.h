#pragma once

// The paint a spray lays on a mesh in one pass, apart from the scene so that
// it can be measured and checked on a bare mesh.

#include "visual/Box.h"
#include "visual/Mesh.h"

#include "rob/Pose.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vtl::selection {
class SensitiveTriangleSet;
}

namespace plugin::smart {

using PoseF = vtl::rob::PoseTemplate<float>;
using PosF = vtl::rob::PosTemplate<float>;

// The spray cone in the spray's frame: the nozzle at the origin, the axis
// along +Z, radius `nozzleRadius` there and `endRadius` at `range`.
struct SprayCone {
    double nozzleRadius = 5;
    double endRadius = 25;
    double range = 50;

    // Whether a world point lies inside, the cone placed at `conePose`.
    bool contains(const PoseF& conePose, const PosF& point) const;
    // The cone's axis-aligned bounds in the world.
    vtl::visual::Box worldBox(const PoseF& conePose) const;
};

// Hands each candidate triangle number to the visitor; it may call it from
// several threads at once.
using TriangleQuery = std::function<void(const std::function<void(std::uint32_t)>&)>;

// The triangle numbers of the set whose boxes meet the box (in the set's
// owner's frame), one after the other on the calling thread: a pass meets a
// few hundred triangles, too few to be worth waking a thread team.
void VisitTrianglesInBox(const vtl::selection::SensitiveTriangleSet& set, const vtl::visual::Box& box,
                         const std::function<void(std::uint32_t)>& visit);

// Colours with `paint` every vertex of the candidate triangles that lies in
// the cone box, faces the nozzle and lies inside the cone; a triangle's
// remaining vertices are skipped at its first vertex outside the box or
// facing away. Writes go through `writes`. Returns the vertices newly given
// that colour.
std::size_t PaintStep(vtl::visual::PaintMesh& mesh, const vtl::visual::Color& paint, const PoseF& paintPose,
                      const PoseF& conePose, const SprayCone& cone, const vtl::visual::Box& coneBox,
                      const TriangleQuery& candidates, std::mutex& writes);

// The same test over every vertex of the mesh, with no hierarchy and no
// early stop: the reference a pass is measured and checked against.
std::size_t PaintEveryVertex(vtl::visual::PaintMesh& mesh, const vtl::visual::Color& paint, const PoseF& paintPose,
                             const PoseF& conePose, const SprayCone& cone);

} // namespace plugin::smart
